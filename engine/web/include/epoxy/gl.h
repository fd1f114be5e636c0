// The browser build's stand-in for libepoxy: WebGL2 is OpenGL ES 3.0, whose entry points emscripten
// links directly, so the engine's GL code includes this instead of the real loader.
#pragma once

#include <GLES3/gl3.h>
