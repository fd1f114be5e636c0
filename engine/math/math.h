// The whole math module in one include: scalars, vectors, quaternions, matrices, colours, shapes,
// curves and random numbers. Prefer the single headers in engine code to keep rebuilds small.
#pragma once

#include "engine/math/color.h"
#include "engine/math/curve.h"
#include "engine/math/geometry.h"
#include "engine/math/mathf.h"
#include "engine/math/matrix.h"
#include "engine/math/quat.h"
#include "engine/math/random.h"
#include "engine/math/vector.h"
