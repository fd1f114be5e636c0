// PointerData (toolkit): one pointer's event of one frame, a value record.
//
// Unlike the game's copy, a record keeps the identifier it was made with: the finger id for touches,
// -1, -2 and -3 for the left, right and middle mouse buttons. The manager's ReleaseAll sends a Cancel
// with id -1.
//
//     void Handle::OnRelease(const PointerData& pe) {
//         if (pe.type == PointerData::TypeEvent::Cancel || pe.idPointer == pressedId) Drop();
//     }
#pragma once

#include <cstdint>

#include "engine/math/math.h"

namespace StudioWorbel::Tools {

struct PointerData {
    enum class TypeEvent : int32_t {
        Release = 0,     // lifted this frame
        Drag = 1,        // down, and moved more than the dead zone since the previous frame
        Stay = 2,        // down, and moved at most the dead zone
        Press = 3,       // went down this frame
        ForcePress = 4,  // a press made by code; delivered like a press
        Cancel = 5,      // cancelled by the system, or by ReleaseAll / ResetAll
    };

    static constexpr int kMouseLeft = -1;
    static constexpr int kMouseRight = -2;
    static constexpr int kMouseMiddle = -3;

    TypeEvent type = TypeEvent::Press;
    Engine::Vec2 pointerPos;  // screen pixels, bottom-left origin
    int idPointer = 0;
    Engine::Vec3 hitPosition;  // world point of the hit being delivered (z = 0 for 2D hits)
    Engine::Vec3 hitNormal;
    Engine::Ray ray;  // from the main camera through pointerPos; zero without a camera

    PointerData() = default;
    PointerData(TypeEvent type_, Engine::Vec2 position, int id)
        : type(type_), pointerPos(position), idPointer(id) {}
};

}  // namespace StudioWorbel::Tools
