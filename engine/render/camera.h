// Camera: draws the objects of its culling mask, seen from its transform, into the frame or a target.
//
// The render system draws every enabled camera on an active object once per frame, in increasing `depth`;
// a camera with a target texture draws only there. Render() draws this camera now, once, into its target
// (or the frame), whether enabled or not; it opens a headless GL context if none is open yet.
//
// Conventions: screen points are pixels with the origin at the bottom-left of the camera's target;
// viewport points are 0..1 across it. The z of a point given to ScreenToWorldPoint/ViewportToWorldPoint is
// the distance in front of the camera; WorldToScreenPoint/WorldToViewportPoint return that distance as z.
// ScreenPointToRay starts on the near plane and has a unit direction.
#pragma once

#include <cstdint>

#include "engine/core/component.h"
#include "engine/math/color.h"
#include "engine/math/geometry.h"
#include "engine/math/matrix.h"
#include "engine/render/texture.h"

namespace Engine {

enum class CameraClearFlags { SolidColor, Depth, Nothing };

class Camera : public Component {
    ENGINE_OBJECT(Camera, Component)
public:
    float fieldOfView = 60.0f;  // vertical, degrees
    bool orthographic = false;
    float orthographicSize = 5.0f;  // half the view height in world units
    float nearClipPlane = 0.3f;
    float farClipPlane = 1000.0f;
    uint32_t cullingMask = 0xFFFFFFFFu;
    CameraClearFlags clearFlags = CameraClearFlags::SolidColor;
    Rgba clearColor{0.19f, 0.30f, 0.47f, 1.0f};
    float depth = 0.0f;
    Rect rect{0.0f, 0.0f, 1.0f, 1.0f};  // normalised viewport within the target
    Ref<RenderTexture> targetTexture;

    template <class V>
    void Fields(V& v) {
        Base::Fields(v);
        v("fieldOfView", fieldOfView);
        v("orthographic", orthographic);
        v("orthographicSize", orthographicSize);
        v("nearClipPlane", nearClipPlane);
        v("farClipPlane", farClipPlane);
        v("cullingMask", cullingMask);
        v("clearFlags", clearFlags);
        v("clearColor", clearColor);
        v("depth", depth);
        v("targetTexture", targetTexture);
    }

    // The first enabled camera on an active object tagged "MainCamera" (creation order), else nullptr.
    static Camera* main();
    // Enabled cameras on active objects, by increasing depth (creation order among equals).
    static std::vector<Camera*> allCameras();

    void Render();

    int pixelWidth() const;
    int pixelHeight() const;
    float aspect() const;
    Mat4 viewMatrix() const;        // world -> view (left-handed, +Z forward)
    Mat4 projectionMatrix() const;  // view -> GL clip space

    Ray ScreenPointToRay(Vec3 screen) const;
    Ray ViewportPointToRay(Vec3 viewport) const;
    Vec3 WorldToScreenPoint(Vec3 world) const;
    Vec3 WorldToViewportPoint(Vec3 world) const;
    Vec3 ScreenToWorldPoint(Vec3 screen) const;
    Vec3 ViewportToWorldPoint(Vec3 viewport) const;
    Vec3 ScreenToViewportPoint(Vec3 screen) const;
    Vec3 ViewportToScreenPoint(Vec3 viewport) const;

protected:
    void OnCreate() override { SetWantsUpdates(false); }
};

}  // namespace Engine
