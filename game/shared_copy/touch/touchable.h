// The touchable contracts: what a component implements to receive presses from the touch event manager.
//
//     class PartTouch : public Engine::Component, public ITouchableAndRelease {
//         int IdInterraction() const override { return idTouch; }
//         bool Enabled() const override { return active; }
//         void Enabled(bool value) override { active = value; }
//         void OnPress(const PointerData& pe) override { ... }      // already subscribed to OnRelease here
//         void OnRelease(const PointerData& pe) override {
//             TouchEventManager::UnsubscribeRelease(this);          // when the tracked press is over
//         }
//     };
//
// A press on the object's collider reaches every touchable of the object whose Enabled() is true. The
// manager subscribes an ITouchableAndRelease to its OnRelease event, and an IDragable also to OnDrag,
// just before calling OnPress (once: a touchable that is subscribed already is not subscribed again); it
// stays subscribed (and receives every release, drag and cancel of every pointer, each with its pointer's
// id) until it unsubscribes itself or fails during a delivery.
//
// `Enabled` is the touch contract's own switch, not the component's enabled flag, hence the property
// pair Enabled() / Enabled(bool) instead of SetEnabled.
#pragma once

#include "game/shared_copy/touch/pointer_data.h"

namespace StudioWorbel::WorbelColors {

class ITouchable {
public:
    virtual ~ITouchable() = default;
    // An identifier the implementer exposes for its own use; the manager never reads it.
    virtual int IdInterraction() const = 0;
    // A touchable that is not enabled is skipped.
    virtual bool Enabled() const = 0;
    virtual void Enabled(bool value) = 0;
    virtual void OnPress(const PointerData& pe) = 0;
};

class ITouchableAndRelease : public ITouchable {
public:
    virtual void OnRelease(const PointerData& pe) = 0;
};

class IDragable : public ITouchableAndRelease {
public:
    virtual void OnDrag(const PointerData& pe) = 0;
};

}  // namespace StudioWorbel::WorbelColors
