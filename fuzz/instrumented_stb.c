// The fuzz build compiles stb's image decoder itself, instrumented, in place of the system library's copy,
// so that coverage guides the fuzzer through it as well as through our own code.
#define STB_IMAGE_IMPLEMENTATION
#include <stb_image.h>
