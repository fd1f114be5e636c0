// Screen: the size in pixels of the frame the cameras draw into by default.
//
// The window backend sets it when a window opens or is resized; headless runs and tests set it with
// SetSize. Before any display opens it holds the runtime's configured size (1280 x 720 by default).
#pragma once

namespace Engine {

class Screen {
public:
    static int width();
    static int height();
    // Clamped to at least 1 x 1. The frame buffer follows at the next render.
    static void SetSize(int width, int height);
};

}  // namespace Engine
