// PaintEnd: the level's finish button. SwitchToCamera() finishes the object being coloured, once it has
// been offered for painting; the colouring sequence then moves on to the next object or the final view.
// With no current object, or one not yet activated, nothing happens.
#pragma once

#include "engine/core/component.h"

namespace StudioWorbel::WorbelColors {

class PaintEnd : public Engine::Component {
    ENGINE_OBJECT(PaintEnd, Engine::Component)
public:
    void SwitchToCamera();
};

}  // namespace StudioWorbel::WorbelColors
