#include "engine/window/frame_pacer.h"

#include <epoxy/gl.h>

#include "engine/core/log.h"

namespace Engine {

namespace {
GLsync gPrevious = nullptr;
// A frame the rasteriser cannot finish in this time is stuck; going on beats hanging the game.
constexpr GLuint64 kWaitLimitNs = 10'000'000'000ull;
}  // namespace

void FramePacer::FrameSubmitted() {
#ifdef __EMSCRIPTEN__
    return;  // the browser paces frames itself, and WebGL cannot block on a fence
#endif
    GLsync current = glFenceSync(GL_SYNC_GPU_COMMANDS_COMPLETE, 0);
    glFlush();
    if (gPrevious) {
        if (glClientWaitSync(gPrevious, GL_SYNC_FLUSH_COMMANDS_BIT, kWaitLimitNs) == GL_TIMEOUT_EXPIRED)
            Log::Warning("The previous frame took more than 10 s to draw");
        glDeleteSync(gPrevious);
    }
    gPrevious = current;
}

void FramePacer::Reset() {
    if (gPrevious) glDeleteSync(gPrevious);
    gPrevious = nullptr;
}

}  // namespace Engine
