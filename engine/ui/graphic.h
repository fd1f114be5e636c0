// Graphics: the visible, hittable parts of a UI (images, raw images, text; see text.h).
//
// A Graphic needs a RectTransform on its object and a Canvas above it. It draws its rectangle tinted by
// `color` (times the alpha of any CanvasGroup above it) and, while `raycastTarget` is set, takes UI ray
// casts: EventSystem::RaycastAll returns the graphics under a point, topmost first.
//
// Hit testing: a point hits a graphic inside its rectangle (and inside every RectMask2D above it) for which
// IsRaycastLocationValid also answers true. Subclasses override that hook for round or diamond buttons:
//
//     class RoundImage : public Image {
//         bool IsRaycastLocationValid(Vec2 screen) const override { ... }
//     };
//
// Image: a sprite (a texture rectangle) or, without one, a plain colour rectangle; preserveAspect fits
// the sprite inside the rectangle. RawImage: a texture with a uvRect; it shows nothing once its texture
// has been destroyed. RectMask2D clips the graphics below it to its rectangle (scroll view viewports).
#pragma once

#include <vector>

#include "engine/core/component.h"
#include "engine/math/math.h"
#include "engine/render/texture.h"

namespace Engine {

class Canvas;
class RectTransform;

// One textured quad in screen pixels, ready for the UI renderer.
struct UIQuad {
    Vec2 corners[4];      // bottom-left, top-left, top-right, bottom-right
    Vec4 uv{0, 0, 1, 1};  // min corner (x, y), max corner (z, w)
    Rgba color = Rgba::White;
    Texture* texture = nullptr;  // nullptr: plain colour
    bool alphaTexture = false;   // the texture's alpha is a coverage mask (text)
    Rect clip;                   // screen clip rectangle; width < 0 means none
};

class Graphic : public Component {
    ENGINE_OBJECT(Graphic, Component)
public:
    Rgba color = Rgba::White;
    bool raycastTarget = true;

    Graphic() { SetWantsUpdates(false); }

    RectTransform* rectTransform() const;
    Canvas* canvas() const;
    // The custom hit-test hook; called only for points inside the rectangle.
    virtual bool IsRaycastLocationValid(Vec2 screenPoint) const;
    // Inside the rectangle, inside the masks above, and the hook agrees.
    bool HitTest(Vec2 screenPoint) const;
    // Appends this graphic's quads (screen pixels).
    virtual void Populate(std::vector<UIQuad>& out) const;
    // Natural size in UI units, for layouts (0 when none).
    virtual float preferredWidth() const { return 0.0f; }
    virtual float preferredHeight() const { return 0.0f; }

    template <class V>
    void Fields(V& v) {
        Base::Fields(v);
        v("color", color);
        v("raycastTarget", raycastTarget);
    }

protected:
    void OnCreate() override;
    // color times the CanvasGroup alpha.
    Rgba EffectiveColor() const;
    void EmitRect(std::vector<UIQuad>& out, Vec2 localMin, Vec2 localMax, Vec4 uv, Texture* texture,
                  Rgba tint, bool alphaTexture = false) const;
};

class Image : public Graphic {
    ENGINE_OBJECT(Image, Graphic)
public:
    Ref<Sprite> sprite;
    bool preserveAspect = false;

    void Populate(std::vector<UIQuad>& out) const override;
    float preferredWidth() const override;
    float preferredHeight() const override;
    // Sets sizeDelta to the sprite's pixel size.
    void SetNativeSize();

    template <class V>
    void Fields(V& v) {
        Base::Fields(v);
        v("sprite", sprite);
        v("preserveAspect", preserveAspect);
    }
};

class RawImage : public Graphic {
    ENGINE_OBJECT(RawImage, Graphic)
public:
    Ref<Texture> texture;
    Rect uvRect{0, 0, 1, 1};  // set from code

    void Populate(std::vector<UIQuad>& out) const override;

    template <class V>
    void Fields(V& v) {
        Base::Fields(v);
        v("texture", texture);
    }
};

class RectMask2D : public Component {
    ENGINE_OBJECT(RectMask2D, Component)
public:
    RectMask2D() { SetWantsUpdates(false); }
    // Intersection of the screen rectangles of the enabled masks above `component` (itself included);
    // width < 0 when there is none.
    static Rect ClipOf(const Component* component);
};

}  // namespace Engine
