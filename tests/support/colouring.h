// The colouring shader's flood, as a CPU function.
//
// The "Colouring" shader spreads "_FillColor" over a surface from the touched texture coordinate
// "_Touch".xy as "_Fill" rises from 0 to 1; fresh paint settles into "_FinalColor" behind the front, the
// rest of the surface shows "_Color", and "_Occlu" scales the darkening by the ambient occlusion term.
// At "_Fill" <= 0 the surface is exactly "_Color"; at >= 1 it is exactly "_FinalColor" everywhere on the
// unit UV square. This function is the same arithmetic as the GLSL, for tests and tools that check a
// fill without a GPU. Test support: the game itself only ever draws the shader.
#pragma once

#include "engine/math/color.h"
#include "engine/math/vector.h"

namespace Engine {

struct ColouringInputs {
    Rgba color = Rgba::White;       // "_Color"
    Rgba fillColor = Rgba::White;   // "_FillColor"
    Rgba finalColor = Rgba::White;  // "_FinalColor"
    Vec2 touch;                     // "_Touch".xy
    float fill = 0.0f;              // "_Fill"
    float occlusion = 1.0f;         // "_Occlu"
};

struct ColouringShape {
    static constexpr float kEdge = 0.02f;  // soft edge of the front, in UV units
    static constexpr float kBand = 0.25f;  // width over which fresh paint settles into the final colour
};

// Colour at texture coordinate `uv` before lighting; `ao` is the occlusion term (1 = none). Alpha is 1.
Rgba EvaluateColouring(const ColouringInputs& in, Vec2 uv, float ao = 1.0f);

}  // namespace Engine
