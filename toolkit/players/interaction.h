// Interactions: containers that chain selectors, and the controller that plays them.
//
// Playing an InteractionContainer plays its animation triggers, invokes its `events`, then makes an
// InteractionPlayer that fires every selector of `selectors` and lives as long as the longest of them:
// the lifetime of what each selector plays (not counted for selectors that address other interaction
// controllers, which would chain lifetimes round a loop) and its longest pending delay. A selector whose
// players run until stopped makes the interaction loop: it then ends only when aborted, and aborting it
// aborts every selector. Pausing and resuming it pause and resume its selectors.
//
//     { "type": "InteractionController", "_name": "Bounce", "resources": [
//         { "guid": { "value": "bounce" }, "triggers": [ ... ], "selectors": [ ... ], "events": [ ... ] } ] }
//
// A container whose `reference` controller is inactive in the hierarchy does not play while `fireEnabled`
// is set. Interaction controllers register with the default InteractableTemplate while they exist, so a
// selector with `useGlobal` reaches every live copy of the same template.
//
// A container is played through the controller that holds it; its player reaches the selectors through
// that controller's weak handle, so removing the controller (alone or with its object) ends the player
// quietly at its next update, and pausing, resuming or aborting it before then does nothing. A container
// that plays itself again while its player starts (a Default selector naming it, directly or round a
// loop of interactions) would never return: that inner play is refused and logged as an error naming the
// interaction and its object. Delayed selectors may loop an interaction freely.
#pragma once

#include <string>
#include <vector>

#include "engine/core/events.h"
#include "toolkit/misc/animation_records.h"
#include "toolkit/players/controller.h"
#include "toolkit/players/selector.h"

namespace StudioWorbel::Tools {

class InteractionController;

// The selectors an interaction player fires: those of container `index` of `controller`, while both exist.
struct SelectorList {
    Engine::Ref<InteractionController> controller;
    size_t index = 0;

    std::vector<Selector>* Get() const;
};

class InteractionPlayer : public PlayerOf<SelectorList> {
public:
    bool loop = false;

    void Hold() override;
    float Lifetime() const override { return loop ? -1.0f : lifetime; }
    // Merges: -1 wins and stays; otherwise the larger value.
    void SetLifetime(float value) override;
    void Updating() override;
    bool ReleaseCondition() override { return !loop && lifetime <= 0.0f; }
    void Releasing() override;
    void Pausing() override;
    void Resuming() override;
    bool ElementsAlive() const override;
};

class InteractionContainer : public ContainerOf<InteractionPlayer> {
public:
    bool fireEnabled = false;
    std::vector<AnimationTrigger> triggers;
    std::vector<Selector> selectors;
    Engine::EventList events;

    std::shared_ptr<InteractionPlayer> Play(Engine::GameObject* obj) override;

    template <class V>
    void Fields(V& v) {
        Container::Fields(v);
        v("fireEnabled", fireEnabled);
        v("triggers", triggers);
        v("selectors", selectors);
        v("events", events);
    }
};

using InteractionControllerBase = ControllerOf<InteractionContainer, InteractionPlayer>;

class InteractionController : public InteractionControllerBase {
    ENGINE_OBJECT(InteractionController, InteractionControllerBase)
public:
    std::string _name;

    // `_name`, or, when it is empty, the scene object's name (then kept in `_name`).
    const std::string& name();

    template <class V>
    void Fields(V& v) {
        Base::Fields(v);
        v("_name", _name);
    }

protected:
    void OnCreate() override;
    void OnDestroy() override;
};

}  // namespace StudioWorbel::Tools
