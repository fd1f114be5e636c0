#include "engine/gpu/screen.h"

#include <algorithm>

#include "engine/core/runtime.h"
#include "engine/gpu/display.h"

namespace Engine {

namespace {
int gWidth = 0, gHeight = 0;

[[maybe_unused]] const bool kHooks = [] {
    Runtime::RegisterLifetimeHooks(
        [] {
            // A new runtime starts from its configured size unless an open display fixes it.
            if (Runtime* r = Runtime::TryCurrent(); r && !Display::isOpen()) {
                gWidth = r->options().screenWidth;
                gHeight = r->options().screenHeight;
            }
        },
        {});
    return true;
}();
}  // namespace

int Screen::width() {
    return gWidth > 0 ? gWidth : 1280;
}
int Screen::height() {
    return gHeight > 0 ? gHeight : 720;
}
void Screen::SetSize(int width, int height) {
    gWidth = std::max(1, width);
    gHeight = std::max(1, height);
}

}  // namespace Engine
