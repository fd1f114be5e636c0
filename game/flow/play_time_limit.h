// PlayTimeLimit: the play-time limit a parent sets in the corner ("playLimitMinutes", 0 = none, the
// default). One sits in the menu and in each level; the time played is counted across scenes (unscaled
// time, while a scene with one runs) and kept in the stored settings ("playSeconds", every few seconds),
// so closing the game does not reset it.
//
//     { "type": "PlayTimeLimit", "goodnight": "#goodnight" }     // the menu: the calm picture
//     { "type": "PlayTimeLimit", "homeScene": "Menu" }           // a level
//
// When the time is up the child may finish the object being coloured: a level goes home to the menu as
// soon as it is not in Paint (the object was finished and the camera flies on, or the final view plays),
// never in the middle of a colouring. The menu then shows `goodnight` (a full-screen picture that takes
// every tap, with only the grown-ups' button on it) and keeps it, also after a restart ("goodnight"
// stored 1), until a parent passes the check into the corner (ParentCame), which starts the count again.
#pragma once

#include <string>

#include "engine/core/component.h"

namespace StudioWorbel::WorbelColors {

class PlayTimeLimit : public Engine::Component {
    ENGINE_OBJECT(PlayTimeLimit, Engine::Component)
public:
    static constexpr const char* PLAYED = "playSeconds";
    static constexpr const char* GOODNIGHT = "goodnight";
    static constexpr float kStoreEvery = 5.0f;

    Engine::Ref<Engine::GameObject> goodnight;
    std::string homeScene = "Menu";

    PlayTimeLimit() { SetWantsUpdates(true); }
    template <class V>
    void Fields(V& v) {
        Base::Fields(v);
        v("goodnight", goodnight);
        v("homeScene", homeScene);
    }

    // Seconds played since a parent last came (or since the limit was first set).
    static float Played();
    // Whether the time is up (and goodnight shown or due).
    static bool TimeIsUp();
    // A parent passed the check into the corner: the goodnight ends and the count starts again.
    static void ParentCame();

protected:
    void OnEnable() override;
    void Update() override;

private:
    void ShowGoodnight(bool show);
    bool wentHome_ = false;
};

}  // namespace StudioWorbel::WorbelColors
