// BoxFraming, on a camera: frames a box of the world (the menu's open book with its pop-up page) as large
// as the screen allows, whatever its shape. The camera looks along +z from above, pitched down by
// `landscapePitch` degrees on a screen as wide as `landscapeAspect` or wider and by `portraitPitch` on one
// as narrow as `portraitAspect` or narrower (in between, in proportion): on a tall phone it looks down on
// the book so the open pages fill the tall screen rather than a thin strip. It stands back exactly as far
// as the box's eight corners need to stay inside the view, `margin` of the view kept free at every edge,
// with the authored vertical field of view. `lift` (at the portrait end) and `landscapeLift` move the
// view down by that share of its height, so the book sits higher and the room below it takes the play
// button. `portraitExtents`, when set, is the box at the portrait end (the sides need less room there).
//
//     { "type": "BoxFraming", "center": [0, 1.5, 0.8], "extents": [4, 1.7, 2.3],
//       "landscapePitch": 17, "portraitPitch": 48 }
//
// It follows the screen after every frame's updates, so a window resize or a turn shows at once.
#pragma once

#include "engine/core/component.h"
#include "engine/math/math.h"

namespace StudioWorbel::WorbelColors {

class BoxFraming : public Engine::Component {
    ENGINE_OBJECT(BoxFraming, Engine::Component)
public:
    Engine::Vec3 center{0.0f, 0.0f, 0.0f};
    Engine::Vec3 extents{1.0f, 1.0f, 1.0f};  // half sizes
    float landscapePitch = 17.0f;
    float portraitPitch = 45.0f;
    float landscapeAspect = 16.0f / 9.0f;
    float portraitAspect = 9.0f / 16.0f;
    float margin = 0.04f;
    float lift = 0.0f;
    float landscapeLift = 0.0f;
    Engine::Vec3 portraitExtents{0.0f, 0.0f, 0.0f};  // zero: `extents`

    template <class V>
    void Fields(V& v) {
        Base::Fields(v);
        v("center", center);
        v("extents", extents);
        v("landscapePitch", landscapePitch);
        v("portraitPitch", portraitPitch);
        v("landscapeAspect", landscapeAspect);
        v("portraitAspect", portraitAspect);
        v("margin", margin);
        v("lift", lift);
        v("landscapeLift", landscapeLift);
        v("portraitExtents", portraitExtents);
    }

    void Fit();
    // The pitch used for a screen of that shape (width / height).
    float PitchFor(float aspect) const;

protected:
    void OnEnable() override { Fit(); }
    void LateUpdate() override { Fit(); }
};

}  // namespace StudioWorbel::WorbelColors
