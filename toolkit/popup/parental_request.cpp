/*
 * Holds the shared core that the header's typed HookOwnButton wraps, so button lookup and error
 * logging exist once for every component type.
 */
#include "toolkit/popup/parental_request.h"

#include "engine/core/log.h"
#include "engine/ui/selectable.h"

namespace StudioWorbel::Tools {

bool HookOwnButton(Engine::Component* self, const char* missing, std::function<void()> click) {
    auto* button = self->GetComponent<Engine::Button>();
    if (!button) {
        Engine::Log::Error(missing);
        return false;
    }
    button->onClick.AddListener(std::move(click));
    return true;
}

}  // namespace StudioWorbel::Tools
