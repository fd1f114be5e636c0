// ParentsCorner: the small menu button that leads adults to their corner. A tap asks the parental check;
// after a right answer it shows `dialog` (rate the game, send us a message, our website, the settings, quit
// the game) and ends a goodnight of the play-time limit (play_time_limit.h). A closed check changes
// nothing. Open() is the same from code (e.g. a kiosk's only way out).
//
//     { "type": "ParentsCorner", "dialog": "@resources/DialogBox/ParentsCorner" }
#pragma once

#include "engine/core/component.h"
#include "toolkit/dialog_box/dialog_box.h"

namespace StudioWorbel::WorbelColors {

class ParentsCorner : public Engine::Component {
    ENGINE_OBJECT(ParentsCorner, Engine::Component)
public:
    Engine::Ref<Tools::DialogBox> dialog;

    ParentsCorner() { SetWantsUpdates(false); }
    template <class V>
    void Fields(V& v) {
        Base::Fields(v);
        v("dialog", dialog);
    }
    void Open();

protected:
    void OnCreate() override;

private:
    void Answer(bool pass);
};

}  // namespace StudioWorbel::WorbelColors
