#include "game/menu/paint_end.h"

#include "engine/core/reflect.h"
#include "game/sequence/object_color.h"

namespace StudioWorbel::WorbelColors {

namespace {
// The game clock is a float sum of frame times: frames that add up to the guard must pass it.
constexpr float kClockSlack = 1e-4f;
}  // namespace

bool PaintEnd::Ready() const {
    const ObjectColor* current = ObjectColor::Current();
    return current && current->WasActivated() && current->PaintableFor() >= minPaintTime - kClockSlack;
}

void PaintEnd::SwitchToCamera() {
    if (Ready()) ObjectColor::Current()->Finish();
}

ENGINE_REGISTER(PaintEnd) {
    type.Method("SwitchToCamera", &PaintEnd::SwitchToCamera);
}

}  // namespace StudioWorbel::WorbelColors
