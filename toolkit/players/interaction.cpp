/*
 * Plays interactions: a container starts its triggers and events, then makes a player that fires
 * the container's selectors and merges their lifetimes into its own. The player finds the
 * selectors through a weak controller handle and an index, resolved anew at each use, so a lost
 * controller yields nullptr and not a stale pointer.
 */
#include "toolkit/players/interaction.h"

#include <algorithm>

#include "engine/core/log.h"
#include "engine/core/reflect.h"
#include "engine/core/time.h"
#include "toolkit/players/interactable_template.h"

namespace StudioWorbel::Tools {

// Starting from 0, the values 2, 0.5 and 3 leave 3; once a -1 is in, later values are ignored.
void InteractionPlayer::SetLifetime(float value) {
    if (lifetime == -1.0f) return;
    if (value == -1.0f || value > lifetime) lifetime = value;
}

std::vector<Selector>* SelectorList::Get() const {
    InteractionController* owner = controller.Get();
    if (!owner || index >= owner->resources.size()) return nullptr;
    return &owner->resources[index].selectors;
}

void InteractionPlayer::Hold() {
    loop = false;
    lifetime = 0.0f;
    // By index, never by reference: a selector's play may change the list it belongs to.
    for (size_t i = 0; elements.Get() && i < elements.Get()->size(); ++i) {
        Selector& s = (*elements.Get())[i];
        s.Fire();
        if (!dynamic_cast<InteractionController*>(s.GetController())) SetLifetime(s.GetLifetime());
        // The larger of the two counts, not their sum: a lifetime of 1.5 with a delay of 4 gives
        // 4.
        SetLifetime(s.GetDelay());
    }
    // The -1 becomes the loop flag because ReleaseCondition would otherwise read a negative
    // lifetime as run out.
    if (lifetime == -1.0f) {
        lifetime = 0.0f;
        loop = true;
    }
    Player::Hold();
}

void InteractionPlayer::Updating() {
    if (!pause && !loop) lifetime -= Engine::Time::deltaTime();
}

namespace {
template <class Op>
void EachSelector(const SelectorList& list, Op op) {
    // Get() runs again on each pass, so an `op` that shrinks the list or removes the controller
    // ends the walk.
    for (size_t i = 0; list.Get() && i < list.Get()->size(); ++i) op((*list.Get())[i]);
}

// The containers whose player is starting now, innermost last.
std::vector<const InteractionContainer*>& Starting() {
    static std::vector<const InteractionContainer*> starting;
    return starting;
}

// The interaction controller on `obj` whose resources hold `container`, and its index there.
InteractionController* OwnerOf(Engine::GameObject* obj, const InteractionContainer* container,
                               size_t& index) {
    // Matches by address, not by id. Without a match the player gets an empty handle, and
    // ElementsAlive then reports false.
    if (!obj) return nullptr;
    for (InteractionController* c : obj->GetComponents<InteractionController>())
        for (size_t i = 0; i < c->resources.size(); ++i)
            if (&c->resources[i] == container) {
                index = i;
                return c;
            }
    return nullptr;
}
}  // namespace

void InteractionPlayer::Releasing() {
    // A player whose time ran out leaves its selectors alone; only an abort is passed on.
    if (!abort) return;
    EachSelector(elements, [](Selector& s) { s.Abort(); });
}

void InteractionPlayer::Pausing() {
    EachSelector(elements, [](Selector& s) { s.Pause(); });
}

void InteractionPlayer::Resuming() {
    EachSelector(elements, [](Selector& s) { s.Resume(); });
}

bool InteractionPlayer::ElementsAlive() const {
    return elements.Get() != nullptr;
}

std::shared_ptr<InteractionPlayer> InteractionContainer::Play(Engine::GameObject* obj) {
    auto& starting = Starting();
    if (std::find(starting.begin(), starting.end(), this) != starting.end()) {
        Engine::Log::Error("Interaction \"" + (name.empty() ? Id() : name) + "\" on \"" +
                           (obj ? obj->name() : std::string()) +
                           "\" plays itself while it starts: the inner play is refused");
        return nullptr;
    }
    if (fireEnabled)
        if (Controller* ref = reference.Get(); ref && !ref->gameObject()->activeInHierarchy()) return nullptr;
    // Only this address is kept: the container itself may be gone when its triggers, events and
    // selectors return.
    struct Mark {
        const InteractionContainer* self;
        explicit Mark(const InteractionContainer* c) : self(c) { Starting().push_back(c); }
        // Runs on every exit, exceptions included; a mark left behind would make each later play
        // of this container refused.
        ~Mark() {
            auto& list = Starting();
            list.erase(std::find(list.begin(), list.end(), self));
        }
    } mark(this);
    AnimationTrigger_Extensions::Play(triggers);
    events.Invoke();
    auto player = MakePlayer<InteractionPlayer>();
    size_t index = 0;
    // Looked up after the triggers and events, which may have changed the resources; `this` is
    // only compared, never dereferenced.
    InteractionController* owner = OwnerOf(obj, this, index);
    player->elements = {Engine::Ref<InteractionController>(owner), index};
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
