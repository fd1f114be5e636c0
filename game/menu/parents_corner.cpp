/*
 * A click or a direct call to Open starts the parental check, whose outcome comes back to Answer;
 * only a pass goes further.
 */
#include "game/menu/parents_corner.h"

#include "engine/core/reflect.h"
#include "engine/ui/selectable.h"
#include "game/flow/play_time_limit.h"
#include "toolkit/popup/parental_request.h"

namespace StudioWorbel::WorbelColors {

void ParentsCorner::OnCreate() {
    if (auto* button = GetComponent<Engine::Button>()) {
        // The listener captures a Ref, so a click after the component is gone does nothing.
        Engine::Ref<ParentsCorner> self(this);
        button->onClick.AddListener([self] {
            if (ParentsCorner* live = self.Get()) live->Open();
        });
    }
}

void ParentsCorner::Open() {
    Tools::AskParentsThen(this, &ParentsCorner::Answer);
}

void ParentsCorner::Answer(bool pass) {
    if (!pass) return;
    PlayTimeLimit::ParentCame();
    Tools::DialogBox::Show(dialog.Get());
}

ENGINE_REGISTER(ParentsCorner) {
    type.Method("Open", &ParentsCorner::Open);
}

}  // namespace StudioWorbel::WorbelColors
