#include "game/menu/paint_end.h"

#include "engine/core/reflect.h"
#include "game/sequence/object_color.h"

namespace StudioWorbel::WorbelColors {

void PaintEnd::SwitchToCamera() {
    ObjectColor* current = ObjectColor::Current();
    if (current && current->WasActivated()) current->Finish();
}

ENGINE_REGISTER(PaintEnd) {
    type.Method("SwitchToCamera", &PaintEnd::SwitchToCamera);
}

}  // namespace StudioWorbel::WorbelColors
