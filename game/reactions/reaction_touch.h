// ReactionTouch: a final-view object that reacts to a touch and to a thrown ball.
//
// It takes part only in `EndStatic` (it registers with GameMode before its first frame); its touch
// contract is on (`active`) only there. In mode `Touch` (Reactions), a press followed by a release plays,
// through the feedback component on its own object, each sound of `onTouchSounds` at the object, each
// motion of `onTouchEffect`, and each particle of `onTouchParticle` as a child of the object; in the other
// modes the touch is consumed without effect. A cancelled press (a camera drag, a mode button) never
// reacts. A ball's hit plays `onHit`.
//
//     { "type": "ReactionTouch", "onTouchSounds": [0], "onTouchEffect": [0], "onTouchParticle": [0],
//       "onHit": { "item": "#tree", "trigger": "Hit", "type": 9 } }
//
// A failing reaction (no feedback component, an index out of range) ends quietly.
#pragma once

#include <vector>

#include "engine/core/object.h"
#include "game/flow/game_state.h"
#include "game/reactions/i_reactions.h"
#include "game/shared_copy/data_records.h"
#include "game/shared_copy/touch/touchable.h"

namespace StudioWorbel::WorbelColors {

class TouchCovfefe;

class ReactionTouch : public GameState, public ITouchableAndRelease, public IReactions {
    ENGINE_OBJECT(ReactionTouch, GameState)
public:
    // ---- settings ----
    std::vector<int> onTouchSounds;
    std::vector<int> onTouchEffect;
    std::vector<int> onTouchParticle;
    DataEnum_Animation onHit;

    // ---- runtime ----
    Engine::Ref<TouchCovfefe> cofee;
    int idInterraction = PointerData::NO_POINTER;  // the tracked pointer, NO_POINTER while none
    bool active = false;

    ReactionTouch() { SetWantsUpdates(false); }

    template <class V>
    void Fields(V& v) {
        Base::Fields(v);
        v("onTouchSounds", onTouchSounds);
        v("onTouchEffect", onTouchEffect);
        v("onTouchParticle", onTouchParticle);
        v("onHit", onHit);
    }

    int IdInterraction() const override { return idInterraction; }
    bool Enabled() const override { return active; }
    void Enabled(bool value) override { active = value; }
    void OnPress(const PointerData& pe) override;
    void OnRelease(const PointerData& pe) override;
    void Hit() override;

    void OnStateEnable(GameMode::States previousState) override;
    void OnStateDisable(GameMode::States nextState) override;

protected:
    void OnStart() override;

private:
    void React();
};

}  // namespace StudioWorbel::WorbelColors
