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
// Every record the manager creates carries identifier 0, for fingers and the mouse alike, so a release
// by any finger matches the identifier remembered at a press.
#pragma once

#include <cstdint>

#include "engine/math/math.h"

namespace StudioWorbel::WorbelColors {

class PointerData {
public:
    enum class TypeEvent : int32_t {
        Release = 0,  // lifted this frame
        Drag = 1,     // down, and moved more than the dead zone since the previous frame
        Stay = 2,     // down, and moved at most the dead zone
        Press = 3,    // went down this frame
        Cancel = 4,   // cancelled by the system, or by ReleaseAll
    };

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
