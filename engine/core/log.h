// Logging lives in engine/platform, the layer below core (platform code logs too); this header keeps
// the include path that the rest of the code uses.
#pragma once

#include "engine/platform/log.h"
