#include "game/layout/box_framing.h"

#include <algorithm>
#include <cmath>

#include "engine/core/reflect.h"
#include "engine/core/transform.h"
#include "engine/render/camera.h"
#include "engine/gpu/screen.h"

namespace StudioWorbel::WorbelColors {

namespace {
constexpr float kDegrees = 180.0f / static_cast<float>(M_PI);

// 0 at the portrait end, 1 at the landscape end.
float Blend(float aspect, float portrait, float landscape) {
    if (landscape <= portrait) return 1.0f;
    return std::clamp((aspect - portrait) / (landscape - portrait), 0.0f, 1.0f);
}
}  // namespace

float BoxFraming::PitchFor(float aspect) const {
    const float t = Blend(aspect, portraitAspect, landscapeAspect);
    return portraitPitch + (landscapePitch - portraitPitch) * t;
}

void BoxFraming::Fit() {
    auto* camera = GetComponent<Engine::Camera>();
    if (!camera) return;
    const float aspect = static_cast<float>(std::max(Engine::Screen::width(), 1)) /
                         static_cast<float>(std::max(Engine::Screen::height(), 1));
    const Engine::Quat rotation = Engine::Quat::Euler(PitchFor(aspect), 0.0f, 0.0f);
    const Engine::Quat inverse = rotation.Inverse();
    const float keep = std::clamp(1.0f - 2.0f * margin, 0.1f, 1.0f);
    const float tanV = std::tan(camera->fieldOfView * 0.5f / kDegrees) * keep;
    const float tanH = tanV * aspect;

    // The view looks at a point `down` below the centre (the lift), down = 2 L tanV d. Each corner r (in the
    // camera's axes, from the centre) is then in view at distance d when |r.x| <= (d + r.z) tanH and
    // -(d + r.z) tanV <= r.y + down <= (d + r.z) tanV; each bound gives a least d.
    const float t = Blend(aspect, portraitAspect, landscapeAspect);
    const float lifted = std::clamp(lift + (landscapeLift - lift) * t, 0.0f, 0.45f);
    const bool ownPortrait = portraitExtents.x > 0.0f || portraitExtents.y > 0.0f || portraitExtents.z > 0.0f;
    const Engine::Vec3 tall = ownPortrait ? portraitExtents : extents;
    const Engine::Vec3 box = tall + (extents - tall) * t;
    float distance = 0.0f;
    for (int corner = 0; corner < 8; ++corner) {
        const Engine::Vec3 offset{(corner & 1 ? 1.0f : -1.0f) * box.x, (corner & 2 ? 1.0f : -1.0f) * box.y,
                                  (corner & 4 ? 1.0f : -1.0f) * box.z};
        const Engine::Vec3 r = inverse * offset;
        distance =
            std::max({distance, std::fabs(r.x) / tanH - r.z, (r.y / tanV - r.z) / (1.0f - 2.0f * lifted),
                      (-r.y / tanV - r.z) / (1.0f + 2.0f * lifted)});
    }
    const float down = 2.0f * lifted * tanV * distance;
    const Engine::Vec3 aim = center - rotation * Engine::Vec3{0.0f, down, 0.0f};
    transform()->SetRotation(rotation);
    transform()->SetPosition(aim - rotation * Engine::Vec3{0.0f, 0.0f, distance});
}

ENGINE_REGISTER(BoxFraming) {}

}  // namespace StudioWorbel::WorbelColors
