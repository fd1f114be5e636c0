// The browser build compiles stb's image reader and writer itself; the desktop links Debian's libstb,
// which has no wasm build.
#define STB_IMAGE_IMPLEMENTATION
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb_image.h>
#include <stb_image_write.h>
