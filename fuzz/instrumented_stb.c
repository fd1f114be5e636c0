// The fuzz build compiles stb's image and Vorbis decoders itself, instrumented, in place of the system
// library's copies, so that coverage guides the fuzzer through them as well as through our own code.
#define STB_IMAGE_IMPLEMENTATION
#include <stb_image.h>
#include <stb_vorbis.h>
