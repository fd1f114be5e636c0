/*
 * Drives a menu decoration from setup to tap. Setup gathers renderers and colliders and ends in
 * Unfold, which picks the colour; OnRelease turns a valid tap into feedback plus a new or hurried
 * fill. Fold and PageOpen decide whether presses are accepted.
 */
#include "game/painting/object_menu.h"

#include "engine/core/game_object.h"
#include "engine/core/reflect.h"
#include "engine/physics/mesh_collider.h"
#include "game/painting/colors_menu.h"

namespace StudioWorbel::WorbelColors {

void ObjectMenu::Setup() {
    if (started_) return;
    // Set before Unfold is called below; otherwise Unfold would call Setup again without end.
    started_ = true;
    CollectRenderers();
    c_.clear();
    if (isTouchable) {
        ChangeColliders();
        // Gathered after the swap, so the simple colliders it disabled stay out of the list.
        for (Engine::Collider* col : gameObject()->GetComponentsInChildren<Engine::Collider>(true))
            if (col->enabled() || dynamic_cast<Engine::MeshCollider*>(col)) c_.push_back(col);
    }
    CreateBlocks();
    Unfold();
}

void ObjectMenu::Fold() {
    folded_ = true;
    StopTracking();
}

void ObjectMenu::SetPage(Engine::Animator* page, const std::string& openState) {
    page_ = page;
    openState_ = openState;
}

bool ObjectMenu::PageOpen() const {
    // Without a page or a state name there is nothing to wait for.
    if (page_.IsEmpty() || openState_.empty()) return true;
    const Engine::Animator* page = page_.Get();
    if (!page || !page->isActiveAndEnabled() || page->IsInTransition(0)) return false;
    const Engine::AnimatorStateInfo state = page->GetCurrentAnimatorStateInfo(0);
    // At a normalizedTime of 0.6 the page is still opening and presses are refused.
    return state.IsName(openState_) && state.normalizedTime >= 1.0f;
}

void ObjectMenu::Unfold() {
    folded_ = false;
    if (!started_) {
        Setup();  // ends with the recolouring
        return;
    }
    SetColor(ColorsMenu::Instance()->GetColor());
}

void ObjectMenu::SetColor(Engine::Rgba newColor) {
    WriteColor("_Color", newColor);
}

void ObjectMenu::LaunchFilling(const Engine::RaycastHit& hit) {
    // Kept in a field because ApplyFinalColor reads it when the fill ends.
    actual = ColorsMenu::Instance()->GetColor();
    WriteColor("_FillColor", actual);
    WriteColor("_FinalColor", actual);
    StartFill(hit);
}

void ObjectMenu::OnRelease(const PointerData& pe) {
    const bool cancelled = pe.type == PointerData::TypeEvent::Cancel;
    // Recast comes last, so a cancelled press or another pointer leaves lastHit_ alone. Three taps
    // during one fill each move lastHit_, but lead to a single follow-up fill from the last.
    if (!cancelled && pe.idPointer == idTouch && Recast()) {
        ColorsMenu::Instance()->PaintHere(lastHit_.point);
        if (running_)
            fastForward_ = true;
        else
            LaunchFilling(lastHit_);
    }
    StopTracking();
}

ENGINE_REGISTER(ObjectMenu) {
    type.Method("Unfold", &ObjectMenu::Unfold);
}

}  // namespace StudioWorbel::WorbelColors
