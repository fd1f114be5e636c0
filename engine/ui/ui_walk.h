// The UI's drawing order, shared by the ray cast and the renderer (private to the UI module).
#pragma once

#include <vector>

namespace Engine {

class Canvas;
class Graphic;

// Active, enabled graphics of every drawing canvas, bottom first: canvases by sortingOrder, then each
// hierarchy depth-first with later siblings above earlier ones.
std::vector<Graphic*> GraphicsInDrawOrder();

}  // namespace Engine
