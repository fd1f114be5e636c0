// PointerData: one pointer's event of one frame, as the touch event manager hands it out.
//
// The manager creates one record per pointer per frame and passes that same record to every receiver of
// the event; before each press delivery it overwrites hitPosition and hitNormal with the hit being
// delivered. Receivers get it for the length of the call: copy what must outlive it.
//
//     void Part::OnPress(const PointerData& pe) { idTouch = pe.idPointer; ray = pe.ray; }
//     void Part::OnRelease(const PointerData& pe) {
//         if (pe.idPointer != idTouch) return;               // -1 means "no pointer tracked"
//         if (pe.type == PointerData::TypeEvent::Cancel) { ... }
//     }
//
// A record carries its pointer's identifier: the finger id for a touch (unique among the fingers down),
// MOUSE_POINTER for the left mouse button. A release therefore matches only the press of its own pointer;
// NO_POINTER is what receivers remember while they track none. The Cancel of ReleaseAll carries 0 and is
// meant for every receiver, so receivers test for Cancel before they compare identifiers.
#pragma once

#include <cstdint>

#include "engine/math/math.h"

namespace StudioWorbel::WorbelColors {

class PointerData {
public:
    enum class TypeEvent : int32_t {
        Release = 0,  // lifted this frame
        Drag = 1,     // down, and moved more than the dead zone from where it went down (ever since)
        Stay = 2,     // down, and still within the dead zone of where it went down
        Press = 3,    // went down this frame
        Cancel = 4,   // cancelled by the system, or by ReleaseAll
    };

    static constexpr int NO_POINTER = -1;
    static constexpr int MOUSE_POINTER = -2;

    TypeEvent type = TypeEvent::Press;
    Engine::Vec2 pointerPos;  // screen pixels, bottom-left origin
    int idPointer = 0;
    Engine::Vec3 hitPosition;  // world point of the hit being delivered (z = 0 for 2D hits)
    Engine::Vec3 hitNormal;    // surface normal there (z = 0 for 2D hits)
    Engine::Ray ray;           // from the main camera through pointerPos; zero without a camera

    PointerData() = default;
    PointerData(TypeEvent type_, Engine::Vec2 position, int id)
        : type(type_), pointerPos(position), idPointer(id) {}
};

}  // namespace StudioWorbel::WorbelColors
