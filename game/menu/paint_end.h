// PaintEnd: the level's finish button. SwitchToCamera() finishes the object being coloured, once it has
// been offered for painting for at least `minPaintTime` seconds; the colouring sequence then moves on to
// the next object or the final view. With no current object, one not yet activated, or one the child has
// had no time to see (a finish button hammered through the flight), nothing happens.
//
//     { "type": "PaintEnd", "minPaintTime": 1 }
#pragma once

#include "engine/core/component.h"

namespace StudioWorbel::WorbelColors {

class PaintEnd : public Engine::Component {
    ENGINE_OBJECT(PaintEnd, Engine::Component)
public:
    float minPaintTime = 1.0f;  // seconds of game time

    template <class V>
    void Fields(V& v) {
        Base::Fields(v);
        v("minPaintTime", minPaintTime);
    }

    PaintEnd() { SetWantsUpdates(false); }

    // Whether a press would finish the current object now.
    bool Ready() const;
    void SwitchToCamera();
};

}  // namespace StudioWorbel::WorbelColors
