// DeleteSaveCaller: put beside a Button; each click asks the save hook (see delete_save.h) to delete.
// Without a Button on its object when it is created, it does nothing.
#pragma once

#include "engine/core/component.h"

namespace StudioWorbel::Tools {

class DeleteSaveCaller : public Engine::Component {
    ENGINE_OBJECT(DeleteSaveCaller, Engine::Component)
public:
    DeleteSaveCaller() { SetWantsUpdates(false); }

    template <class V>
    void Fields(V& v) {
        Base::Fields(v);
    }

protected:
    void OnCreate() override;
};

}  // namespace StudioWorbel::Tools
