// Enable_Object_Saves: shows its object only when saves can be deleted (or, with `reverse`, only when
// they cannot), decided each time it is enabled. With the base hook, which cannot delete, the object is
// hidden unless `reverse` is set.
#pragma once

#include "engine/core/component.h"

namespace StudioWorbel::Tools {

class Enable_Object_Saves : public Engine::Component {
    ENGINE_OBJECT(Enable_Object_Saves, Engine::Component)
public:
    bool reverse = false;

    template <class V>
    void Fields(V& v) {
        Base::Fields(v);
        v("reverse", reverse);
    }

    // Sets the object active exactly when `active` differs from `reverse`.
    void DoTarget(bool active);

protected:
    void OnEnable() override;
};

}  // namespace StudioWorbel::Tools
