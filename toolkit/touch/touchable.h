// The toolkit's touchable contracts, for its own TouchEventManager (see touch_event_manager.h).
//
// The same contract as the game's: a press on the object's collider reaches every touchable of the object
// whose Enabled() is true; the manager subscribes an ITouchableAndRelease to OnRelease (an IDragable also
// to OnDrag) just before calling OnPress, and it stays subscribed until it calls Unsubscribe(this) or
// fails during a delivery. `Enabled` is the contract's own switch, not the component's enabled flag.
#pragma once

#include "toolkit/touch/pointer_data.h"

namespace StudioWorbel::Tools {

class ITouchable {
public:
    virtual ~ITouchable() = default;
    virtual int IdInterraction() const = 0;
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

}  // namespace StudioWorbel::Tools
