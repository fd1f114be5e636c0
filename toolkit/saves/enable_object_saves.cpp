/*
 * Turns the save hook's answer into the object's active state.
 */
#include "toolkit/saves/enable_object_saves.h"

#include "engine/core/game_object.h"
#include "engine/core/reflect.h"
#include "toolkit/saves/delete_save.h"

namespace StudioWorbel::Tools {

ENGINE_REGISTER(Enable_Object_Saves) {
    type.Method("DoTarget", &Enable_Object_Saves::DoTarget);
}

void Enable_Object_Saves::OnEnable() {
    DoTarget(DeleteSave::Instance()->CanDeleteSave());
}

void Enable_Object_Saves::DoTarget(bool active) {
    // Hiding switches off this component's own object, so the hook is asked again only after
    // something else activates it.
    gameObject()->SetActive(active != reverse);
}

}  // namespace StudioWorbel::Tools
