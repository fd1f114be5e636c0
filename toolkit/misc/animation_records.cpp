/*
 * Resolves a record's animator and parameter once, then hands playback to GameActions. Each Play
 * passes *this with its own static type, so overload resolution, not a virtual call, picks the
 * plain, delayed, random or typeClass form.
 */
#include "toolkit/misc/animation_records.h"

#include "toolkit/misc/game_actions.h"
#include "toolkit/misc/is_null.h"

namespace StudioWorbel::Tools {

void DataEnum_Animation::Init() {
    if (init) return;
    // Set before the lookup, so a failed one is not retried: the record then keeps its trigger and
    // type as they were.
    init = true;
    if (!IsNull(item) && IsNull(animator)) animator = item->GetComponent<Engine::Animator>();
    if (IsNull(animator)) return;
    const std::string wanted = GameActions::ToLower(trigger);
    for (const Engine::AnimatorControllerParameter& p : animator->parameters())
        if (GameActions::ToLower(p.name) == wanted) {
            trigger = p.name;
            type = static_cast<int>(p.type);
            return;
        }
}

void DataEnum_Animation::Play() {
    GameActions::PlayAnimations(*this);
}
void DataEnum_Animation_Delayed::Play() {
    GameActions::PlayAnimations(*this);
}
void DataEnum_Animation_RandomDelayed::Play() {
    GameActions::PlayAnimations(*this);
}
void AnimationTrigger::Play() {
    GameActions::PlayAnimations(*this);
}

void AnimationTrigger_Extensions::Play(std::vector<AnimationTrigger>& triggers) {
    for (AnimationTrigger& t : triggers)
        if (!IsNull(t.item)) t.Play();
}

}  // namespace StudioWorbel::Tools
