// ScreenPin, on a UI element of a screen-overlay canvas: keeps the element just below where a point of
// the world shows on the screen, so a control stays next to the thing it belongs to whatever the screen's
// shape (the menu's play button under the open book). The point is `target`'s position + `offset`, seen
// by the main camera; the element's top edge sits `gap` UI units below it, centred on it sideways, and
// the element never leaves the screen (`edge` UI units kept free at the bottom and the sides).
//
//     { "type": "ScreenPin", "target": "#book", "offset": [0, 0, -2.2], "gap": 12, "edge": 24 }
//
// It follows the camera and the screen after every frame's updates. Without a target or a main camera
// it leaves the element where it is.
#pragma once

#include "engine/core/component.h"
#include "engine/core/transform.h"
#include "engine/math/math.h"

namespace StudioWorbel::WorbelColors {

class ScreenPin : public Engine::Component {
    ENGINE_OBJECT(ScreenPin, Engine::Component)
public:
    Engine::Ref<Engine::Transform> target;
    Engine::Vec3 offset{0.0f, 0.0f, 0.0f};
    float gap = 12.0f;
    float edge = 24.0f;

    template <class V>
    void Fields(V& v) {
        Base::Fields(v);
        v("target", target);
        v("offset", offset);
        v("gap", gap);
        v("edge", edge);
    }

    void Pin();

protected:
    void OnEnable() override { Pin(); }
    void LateUpdate() override { Pin(); }
};

}  // namespace StudioWorbel::WorbelColors
