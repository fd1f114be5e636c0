/*
 * Moves a UI element to just below the screen point of a world position. Pin projects the point,
 * works out the element's left and top edges in screen units, clamps them to the screen, and turns
 * the result back into a pivot position.
 */
#include "game/layout/screen_pin.h"

#include <algorithm>

#include "engine/core/reflect.h"
#include "engine/render/camera.h"
#include "engine/gpu/screen.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"

namespace StudioWorbel::WorbelColors {

void ScreenPin::Pin() {
    auto* rt = GetComponent<Engine::RectTransform>();
    Engine::Transform* anchor = target.Get();
    Engine::Camera* camera = Engine::Camera::main();
    Engine::Canvas* canvas = Engine::Canvas::Of(this);
    if (!rt || !anchor || !camera || !canvas) return;
    const Engine::Vec3 screen = camera->WorldToScreenPoint(anchor->position() + offset);
    if (screen.z <= 0.0f) return;  // behind the camera
    const float scale = std::max(canvas->scaleFactor(), 1e-4f);
    const Engine::Rect r = rt->worldRect();
    const float w = static_cast<float>(Engine::Screen::width()),
                h = static_cast<float>(Engine::Screen::height());
    // Top-centre of the element at the point, gap below; then kept on the screen.
    float left = screen.x - r.width * 0.5f;
    // Screen y grows upwards, so below means subtracting; `gap` and `edge` are UI units and need
    // the canvas scale.
    float top = screen.y - gap * scale;
    // The inner max keeps the upper bound from falling under the lower one, which std::clamp
    // requires. With scale 1, edge 24, a 400 wide screen and a 380 wide element, both bounds are
    // 24.
    left = std::clamp(left, edge * scale, std::max(edge * scale, w - edge * scale - r.width));
    top = std::clamp(top, edge * scale + r.height, std::max(edge * scale + r.height, h - edge * scale));
    const Engine::Vec3 now = transform()->position();
    // The pivot keeps its place within the rectangle.
    const Engine::Vec2 pivotOffset{now.x - r.x, now.y - r.y};
    transform()->SetPosition({left + pivotOffset.x, top - r.height + pivotOffset.y, now.z});
}

ENGINE_REGISTER(ScreenPin) {}

}  // namespace StudioWorbel::WorbelColors
