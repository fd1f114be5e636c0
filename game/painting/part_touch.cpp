/*
 * Turns a press on one part into a fill. Init prepares the renderers, colliders and base colour,
 * OnRelease decides whether the press counts, and LaunchFilling mixes the new name and hands the
 * hit to StartFill. `actual` is the shared state: it moves to the new name when the fill starts,
 * and ApplyFinalColor reads it later to write "_Color".
 */
#include "game/painting/part_touch.h"

#include "engine/core/game_object.h"
#include "engine/core/reflect.h"
#include "game/painting/colouring_changes.h"
#include "game/painting/painter.h"

namespace StudioWorbel::WorbelColors {

void PartTouch::Init(bool spawned) {
    idTouch = -1;
    CollectRenderers();
    c_.clear();
    if (!spawned) {
        ChangeColliders();
        // Colliders already disabled at this point are left out, so RevertColliders does not
        // destroy them.
        for (Engine::Collider* col : gameObject()->GetComponentsInChildren<Engine::Collider>(true))
            if (col->enabled()) c_.push_back(col);
    }
    CreateBlocks();
    SetColor(Painter::Instance()->bColor);
}

void PartTouch::SetColor(const std::string& newColor) {
    actual = newColor;
    WriteColor("_Color", Painter::Instance()->GetColor(newColor));
}

void PartTouch::RevertColliders() {
    for (const Engine::Ref<Engine::Collider>& col : c_)
        if (col) Engine::Object::Destroy(col.Get());
}

void PartTouch::LaunchFilling(const Engine::RaycastHit& hit) {
    Painter* painter = Painter::Instance();
    // MixColor needs the old name as its surface, and "_FinalColor" below needs the new one, so
    // this assignment has to stay between the two.
    actual = painter->MixColor(actual);
    WriteColor("_FillColor", painter->GetColor(painter->selectedColor()));
    WriteColor("_FinalColor", painter->GetColor(actual));
    StartFill(hit);
    ColouringChanges::Raise();
}

void PartTouch::OnRelease(const PointerData& pe) {
    // Tested before the pointer id, so a cancel from a different pointer also drops the press.
    if (pe.type == PointerData::TypeEvent::Cancel) {
        StopTracking();
        return;
    }
    if (pe.idPointer != idTouch) return;
    if (Recast()) {
        if (running_)
            fastForward_ = true;
        else
            LaunchFilling(lastHit_);
        Painter::Instance()->PaintHere(lastHit_.point, ray_);
    }
    StopTracking();
}

ENGINE_REGISTER(PartTouch) {
    type.Method("RevertColliders", &PartTouch::RevertColliders);
}

}  // namespace StudioWorbel::WorbelColors
