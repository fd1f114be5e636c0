/*
 * Plays a container by firing its selectors and keeping a player alive for as long as they need.
 * Hold fires them and works out the lifetime, Updating counts it down, and pausing or resuming is
 * passed on to them. Controllers also enter and leave the default registry here.
 */
#include "toolkit/players/interaction.h"

#include "engine/core/reflect.h"
#include "engine/core/time.h"
#include "toolkit/players/interactable_template.h"

namespace StudioWorbel::Tools {

void InteractionPlayer::SetLifetime(float value) {
    // -1 means running until stopped and outranks any length, so once set it stays.
    if (lifetime == -1.0f) return;
    if (value == -1.0f || value > lifetime) lifetime = value;
}

void InteractionPlayer::Hold() {
    loop = false;
    lifetime = 0.0f;
    if (ElementsAlive()) {
        std::vector<Selector>& list = *elements.selectors;
        for (size_t i = 0; i < list.size(); ++i) {
            list[i].Fire();
            // A selector that targets another interaction controller adds only its delay.
            // Otherwise the longest value wins: lifetimes 0.5 and 2 with a delay of 1 give 2.
            if (!dynamic_cast<InteractionController*>(list[i].GetController()))
                SetLifetime(list[i].GetLifetime());
            SetLifetime(list[i].GetDelay());
        }
    }
    if (lifetime == -1.0f) {
        lifetime = 0.0f;
        // The -1 becomes a flag, so Updating leaves the lifetime alone.
        loop = true;
    }
    Player::Hold();
}

void InteractionPlayer::Updating() {
    if (!pause && !loop) lifetime -= Engine::Time::deltaTime();
}

void InteractionPlayer::Releasing() {
    // Selectors are stopped only on an abort; a normal end leaves them as they are.
    if (!abort) return;
    for (Selector& s : *elements.selectors) s.Abort();
}

void InteractionPlayer::Pausing() {
    if (!ElementsAlive()) return;
    for (Selector& s : *elements.selectors) s.Pause();
}

void InteractionPlayer::Resuming() {
    if (!ElementsAlive()) return;
    for (Selector& s : *elements.selectors) s.Resume();
}

bool InteractionPlayer::ElementsAlive() const {
    // An owner that was never set counts as alive, but one that was set and then destroyed does
    // not.
    return elements.selectors && (elements.owner.IsEmpty() || elements.owner);
}

std::shared_ptr<InteractionPlayer> InteractionContainer::Play(Engine::GameObject* obj) {
    if (fireEnabled)
        if (Controller* ref = reference.Get(); ref && !ref->gameObject()->activeInHierarchy()) return nullptr;
    AnimationTrigger_Extensions::Play(triggers);
    events.Invoke();
    auto player = MakePlayer<InteractionPlayer>();
    // The player borrows this container's selector list, so the container must stay in place while
    // the player uses it.
    player->elements = {Engine::Ref<Engine::GameObject>(obj), &selectors};
    player->Hold();
    return player;
}

const std::string& InteractionController::name() {
    if (_name.empty() && gameObject()) _name = gameObject()->name();
    return _name;
}

void InteractionController::OnCreate() {
    if (InteractableTemplate* registry = InteractableTemplate::GetDefaultData()) registry->Register(this);
}

void InteractionController::OnDestroy() {
    if (InteractableTemplate* registry = InteractableTemplate::GetDefaultData()) registry->Unregister(this);
}

ENGINE_REGISTER(InteractionController) {}

}  // namespace StudioWorbel::Tools
