// CustomImage: an image whose touchable area is a square, a diamond or a circle around its centre, of
// radius half its smaller side; Interractable keeps the whole rectangle.
//
//     { "type": "CustomImage", "raycastMode": "Circle" }
#pragma once

#include "engine/ui/graphic.h"

namespace StudioWorbel::Tools {

class CustomImage : public Engine::Image {
    ENGINE_OBJECT(CustomImage, Engine::Image)
public:
    enum class RaycastMode { Interractable = 0, Square = 1, Diamond = 2, Circle = 3 };
    RaycastMode raycastMode = RaycastMode::Interractable;

    template <class V>
    void Fields(V& v) {
        Base::Fields(v);
        v("raycastMode", raycastMode);
    }
    bool IsRaycastLocationValid(Engine::Vec2 screenPoint) const override;
};

}  // namespace StudioWorbel::Tools
