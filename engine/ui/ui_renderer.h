// The UI's GL drawing (private to the UI module): quads in screen pixels over the finished frame.
#pragma once

#include <vector>

#include "engine/ui/graphic.h"

namespace Engine {

// Every drawing canvas's quads, bottom first (no GL needed).
std::vector<UIQuad> CollectUIQuads();
// Draws the quads over the bound frame of that size. Needs a GL context.
void DrawUIQuads(const std::vector<UIQuad>& quads, int width, int height);
// Frees the GL objects (before the context goes away).
void ReleaseUIRenderer();

}  // namespace Engine
