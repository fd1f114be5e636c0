// OnTouch: a touchable of the toolkit's touch manager that fires selectors when pressed and released.
//
// onRelease fires only for a release (not a cancel) of the pointer that pressed: a press by one finger
// released by another fires nothing.
#pragma once

#include <vector>

#include "engine/core/component.h"
#include "toolkit/players/selector.h"
#include "toolkit/touch/touch_event_manager.h"
#include "toolkit/touch/touchable.h"

namespace StudioWorbel::Tools {

class OnTouch : public Engine::Component, public ITouchable {
    ENGINE_OBJECT(OnTouch, Engine::Component)
public:
    std::vector<Selector> onPress;
    std::vector<Selector> onRelease;

    OnTouch() { SetWantsUpdates(false); }
    template <class V>
    void Fields(V& v) {
        Base::Fields(v);
        v("onPress", onPress);
        v("onRelease", onRelease);
    }

    int IdInterraction() const override { return _idInterraction; }
    bool Enabled() const override { return _enabled; }
    void Enabled(bool value) override { _enabled = value; }
    void OnPress(const PointerData& pe) override;
    void Released(const PointerData& pe);

protected:
    void OnCreate() override;

private:
    int _idInterraction = 0;
    bool _enabled = true;
    TouchEventManager::Handler _cachedReleaseAction;
};

}  // namespace StudioWorbel::Tools
