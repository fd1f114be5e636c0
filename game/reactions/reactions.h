// Reactions: the play modes of the final view, and the ball throwing of mode `Throw`.
//
// A scene singleton that takes part only in `EndStatic`: it is enabled (and plays `onShow`) when the final
// view begins, disabled (and plays `onHide`) when it ends. The mode buttons (ReactionButton) and the
// gallery set its mode:
//
//     Reactions::Instance()->SetCurrentAction(Reactions::Actions::Touch);
//     if (Reactions* r = Reactions::Existing()) r->SetCurrentAction(Reactions::Actions::None);  // never
//     creates
//
// Changing the mode logs "Selected : <mode>", then shows the photo controls (`camera`) for `Camera`, the
// gallery viewer (`viewer`) for `Viewer`, and hides both for the other modes. Hiding the viewer disables
// the gallery, which asks for `None`: a `None` asked for while a change to another mode hides the viewer is
// ignored, so a mode button pressed while the gallery is open selects its mode. (An empty gallery that is
// shown still closes itself and goes back to `None`.)
//
// Throwing: after the frame's updates, a press seen by the touch manager in mode `Throw` waits for the
// next release record of any pointer; a release (not a cancel) clones `ball` at the main camera's position
// + `ballOffset`, scales it by a random factor within `scaleBall`, ejects it along the release ray and
// destroys it 4 seconds later.
#pragma once

#include <cstdint>
#include <string>

#include "engine/core/game_object.h"
#include "engine/math/math.h"
#include "game/flow/i_game_state.h"
#include "game/shared_copy/data_records.h"
#include "game/shared_copy/min_max_slider.h"
#include "game/shared_copy/touch/pointer_data.h"
#include "toolkit/misc/mono_singleton.h"

namespace StudioWorbel::WorbelColors {

class Reactions : public StudioWorbel::Tools::MonoSingleton<Reactions>, public IGameState {
    ENGINE_OBJECT(Reactions, StudioWorbel::Tools::MonoSingleton<Reactions>)
public:
    enum class Actions : int32_t { None = 0, Camera = 1, Touch = 2, Throw = 3, Viewer = 4 };
    static constexpr float BALL_LIFETIME = 4.0f;  // seconds

    // ---- settings ----
    DataEnum_Animation onShow, onHide;
    Engine::Ref<Engine::GameObject> viewer;  // the gallery viewer
    Engine::Ref<Engine::GameObject> camera;  // the photo controls
    Engine::Ref<Engine::GameObject> ball;    // template
    Engine::Vec3 ballOffset{0.0f, -1.0f, 0.0f};
    MinMaxSlider scaleBall{0.5f, 2.0f, 1.0f, 2.0f};

    // ---- runtime ----
    GameMode::States states{};
    bool processed = false;  // a throw waits for its release

    template <class V>
    void Fields(V& v) {
        Base::Fields(v);
        v("onShow", onShow);
        v("onHide", onHide);
        v("viewer", viewer);
        v("camera", camera);
        v("ball", ball);
        v("ballOffset", ballOffset);
        v("scaleBall", scaleBall);
    }

    static std::string ActionName(Actions action);

    Actions CurrentAction() const { return currentAction_; }
    void SetCurrentAction(Actions value);
    // For event lists: the mode by its number.
    void SetCurrentActionNumber(int value) { SetCurrentAction(static_cast<Actions>(value)); }
    void LaunchCamera();
    void LaunchViewer();

    void Init() override;
    void Deinit() override;

    GameMode::States States() const override { return states; }
    void OnStateEnable(GameMode::States previousState) override;
    void OnStateDisable(GameMode::States nextState) override;

    // The release that ends a waiting throw.
    void OnThrowRelease(const PointerData& pe);

protected:
    void LateUpdate() override;

private:
    void Throw(const PointerData& pe);
    static void Show(const Engine::Ref<Engine::GameObject>& object, bool visible);

    Actions currentAction_ = Actions::None;
    bool hidingViewer_ = false;
    bool registered_ = false;
};

}  // namespace StudioWorbel::WorbelColors
