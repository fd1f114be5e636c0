/*
 * Registers Light and holds two process-wide settings, an ambient colour and a sample count, which
 * a lifetime hook returns to their starting values.
 */
#include "engine/render/light.h"

#include <algorithm>

#include "engine/core/reflect.h"
#include "engine/core/runtime.h"

namespace Engine {

ENGINE_REGISTER(Light) {
    type.Tracked();
}

namespace {
Rgba gAmbient{0.35f, 0.35f, 0.4f, 1.0f};
int gAntiAliasing = 1;

[[maybe_unused]] const bool kHooks = [] {
    Runtime::RegisterLifetimeHooks({}, [] {
        gAmbient = {0.35f, 0.35f, 0.4f, 1.0f};
        gAntiAliasing = 1;
    });
    return true;
}();
}  // namespace

Rgba RenderSettings::ambientLight() {
    return gAmbient;
}
void RenderSettings::SetAmbientLight(Rgba c) {
    gAmbient = c;
}
int QualitySettings::antiAliasing() {
    return gAntiAliasing;
}
void QualitySettings::SetAntiAliasing(int samples) {
    // Values between the bounds pass unrounded: 3 stays 3, while 0 becomes 1 and 16 becomes 8.
    gAntiAliasing = std::clamp(samples, 1, 8);
}

}  // namespace Engine
