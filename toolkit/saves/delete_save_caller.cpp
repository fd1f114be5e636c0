/*
 * Connects a click on the Button beside it to the save hook.
 */
#include "toolkit/saves/delete_save_caller.h"

#include "engine/core/reflect.h"
#include "engine/ui/selectable.h"
#include "toolkit/saves/delete_save.h"

namespace StudioWorbel::Tools {

ENGINE_REGISTER(DeleteSaveCaller) {}

void DeleteSaveCaller::OnCreate() {
    // Instance() runs at each click, not here, so creating the button does not fetch the hook.
    if (auto* button = GetComponent<Engine::Button>())
        button->onClick.AddListener([] { DeleteSave::Instance()->Delete(); });
}

}  // namespace StudioWorbel::Tools
