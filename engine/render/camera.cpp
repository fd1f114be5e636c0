/*
 * Finds and orders the cameras of the current runtime, and converts points between screen pixels,
 * viewport fractions and world space. The conversions come in layers: the screen functions divide
 * or multiply by the pixel size and leave the rest to the viewport ones, which go through the
 * projection matrix and the transform's pose. Matrices are computed anew on each call from the
 * fields and the transform, so a changed field takes effect at once. Drawing itself is left to the
 * render system.
 */
#include "engine/render/camera.h"

#include <algorithm>

#include "engine/core/game_object.h"
#include "engine/core/reflect.h"
#include "engine/core/runtime.h"
#include "engine/core/transform.h"
#include "engine/gpu/display.h"
#include "engine/gpu/screen.h"
#include "engine/render/render_system.h"

namespace Engine {

template <>
struct EnumNames<CameraClearFlags> {
    static constexpr std::array<const char*, 3> names{"SolidColor", "Depth", "Nothing"};
};

ENGINE_REGISTER(Camera) {
    type.Tracked();
    type.Method("Render", &Camera::Render);
}

std::vector<Camera*> Camera::allCameras() {
    Runtime* rt = Runtime::TryCurrent();
    if (!rt) return {};
    std::vector<Camera*> out = rt->Enabled<Camera>();
    // A stable sort keeps cameras of equal depth in the order the runtime lists them.
    std::stable_sort(out.begin(), out.end(), [](Camera* a, Camera* b) { return a->depth < b->depth; });
    return out;
}

Camera* Camera::main() {
    Runtime* rt = Runtime::TryCurrent();
    if (!rt) return nullptr;
    for (Component* c : rt->Registry(StaticType()).Items())
        if (c->CompareTag("MainCamera")) return static_cast<Camera*>(c);
    return nullptr;
}

void Camera::Render() {
    Runtime* rt = Runtime::TryCurrent();
    if (!rt || !Display::EnsureContext()) return;
    if (auto* rs = rt->GetSystem<RenderSystem>()) rs->RenderCamera(*this);
}

int Camera::pixelWidth() const {
    const int w = targetTexture ? targetTexture->width() : Screen::width();
    // Rounds to the nearest pixel: 1281 wide at a rect width of 0.5 gives 641. The minimum of 1
    // keeps aspect() and the screen conversions from dividing by zero.
    return std::max(1, static_cast<int>(static_cast<float>(w) * rect.width + 0.5f));
}
int Camera::pixelHeight() const {
    const int h = targetTexture ? targetTexture->height() : Screen::height();
    return std::max(1, static_cast<int>(static_cast<float>(h) * rect.height + 0.5f));
}
float Camera::aspect() const {
    return static_cast<float>(pixelWidth()) / static_cast<float>(pixelHeight());
}

Mat4 Camera::viewMatrix() const {
    // Scale is left out so that view distances stay in world units when the object is scaled.
    const Transform* t = transform();
    // The inverse of the camera's pose without scale.
    return Mat4::TRS(t->position(), t->rotation(), Vec3::One).Inverse();
}

Mat4 Camera::projectionMatrix() const {
    // Keeps the near plane in front of the eye and the far plane beyond it: near = far = 5 gives f
    // = 5.001.
    const float n = std::max(nearClipPlane, 1e-4f), f = std::max(farClipPlane, n + 1e-3f);
    if (orthographic) {
        // Half extents: size 5 at aspect 2 shows 20 units across and 10 up.
        const float h = orthographicSize, w = h * aspect();
        return Mat4::Ortho(-w, w, -h, h, n, f);
    }
    return Mat4::Perspective(fieldOfView, aspect(), n, f);
}

Vec3 Camera::ScreenToViewportPoint(Vec3 s) const {
    return {s.x / static_cast<float>(pixelWidth()), s.y / static_cast<float>(pixelHeight()), s.z};
}
Vec3 Camera::ViewportToScreenPoint(Vec3 v) const {
    return {v.x * static_cast<float>(pixelWidth()), v.y * static_cast<float>(pixelHeight()), v.z};
}

Vec3 Camera::ViewportToWorldPoint(Vec3 v) const {
    // The point at view depth v.z on the line through the viewport point.
    const Mat4 invProj = projectionMatrix().Inverse();
    // Viewport 0..1 becomes clip -1..1, so 0.75 gives 0.5.
    const float nx = v.x * 2.0f - 1.0f, ny = v.y * 2.0f - 1.0f;
    Vec3 viewPoint;
    if (orthographic) {
        Vec3 p = invProj.MultiplyPoint({nx, ny, -1.0f});
        viewPoint = {p.x, p.y, v.z};
    } else {
        Vec3 p = invProj.MultiplyPoint({nx, ny, -1.0f});  // on the near plane
        // Moves the near-plane point along its line from the eye: with p.z = 0.3 and v.z = 3, ten
        // times as far out.
        viewPoint = p * (v.z / p.z);
    }
    const Transform* t = transform();
    return Mat4::TRS(t->position(), t->rotation(), Vec3::One).MultiplyPoint3x4(viewPoint);
}

Vec3 Camera::ScreenToWorldPoint(Vec3 s) const {
    return ViewportToWorldPoint(ScreenToViewportPoint(s));
}

Vec3 Camera::WorldToViewportPoint(Vec3 world) const {
    const Vec3 view = viewMatrix().MultiplyPoint3x4(world);
    const Vec4 clip = projectionMatrix() * Vec4{view.x, view.y, view.z, 1.0f};
    const float w = std::fabs(clip.w) > 1e-12f ? clip.w : 1e-12f;
    return {(clip.x / w + 1.0f) * 0.5f, (clip.y / w + 1.0f) * 0.5f, view.z};
}

Vec3 Camera::WorldToScreenPoint(Vec3 world) const {
    return ViewportToScreenPoint(WorldToViewportPoint(world));
}

Ray Camera::ViewportPointToRay(Vec3 v) const {
    const Mat4 invProj = projectionMatrix().Inverse();
    const float nx = v.x * 2.0f - 1.0f, ny = v.y * 2.0f - 1.0f;
    const Vec3 nearView = invProj.MultiplyPoint({nx, ny, -1.0f});
    // Clip z runs from -1 on the near plane to 1 on the far plane; two points give the direction
    // in both projections, and v.z plays no part.
    const Vec3 farView = invProj.MultiplyPoint({nx, ny, 1.0f});
    const Transform* t = transform();
    const Mat4 toWorld = Mat4::TRS(t->position(), t->rotation(), Vec3::One);
    const Vec3 a = toWorld.MultiplyPoint3x4(nearView), b = toWorld.MultiplyPoint3x4(farView);
    return Ray(a, b - a);
}

Ray Camera::ScreenPointToRay(Vec3 s) const {
    return ViewportPointToRay(ScreenToViewportPoint(s));
}

}  // namespace Engine
