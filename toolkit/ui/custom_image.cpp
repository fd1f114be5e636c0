/*
 * Accepts or rejects a screen point by its offset from the centre of the image's world rectangle,
 * measured in the way raycastMode selects.
 */
#include "toolkit/ui/custom_image.h"

#include <algorithm>
#include <cmath>

#include "engine/core/reflect.h"
#include "engine/ui/rect_transform.h"

template <>
struct Engine::EnumNames<StudioWorbel::Tools::CustomImage::RaycastMode> {
    // The names stand in the order of the enum values 0 to 3, so a new mode needs its name at the
    // matching index.
    static constexpr std::array<const char*, 4> names{"Interractable", "Square", "Diamond", "Circle"};
};

namespace StudioWorbel::Tools {

bool CustomImage::IsRaycastLocationValid(Engine::Vec2 screenPoint) const {
    if (raycastMode == RaycastMode::Interractable) return Base::IsRaycastLocationValid(screenPoint);
    Engine::RectTransform* rt = rectTransform();
    if (!rt) return false;
    // Screen-overlay UI: world space is screen pixels.
    const Engine::Rect world = rt->worldRect();
    // A 200 by 100 image gives radius 50. An offset of (40, 30) then passes Square, fails Diamond
    // (70 > 50) and just passes Circle (2500 <= 2500).
    const float radius = std::min(world.width, world.height) * 0.5f;
    const float dx = screenPoint.x - (world.x + world.width * 0.5f);
    const float dy = screenPoint.y - (world.y + world.height * 0.5f);
    switch (raycastMode) {
        case RaycastMode::Square:
            return std::abs(dx) <= radius && std::abs(dy) <= radius;
        case RaycastMode::Diamond:
            return std::abs(dx) + std::abs(dy) <= radius;
        case RaycastMode::Circle:
            return dx * dx + dy * dy <= radius * radius;
        case RaycastMode::Interractable:
            break;
    }
    return true;
}

ENGINE_REGISTER(CustomImage) {}

}  // namespace StudioWorbel::Tools
