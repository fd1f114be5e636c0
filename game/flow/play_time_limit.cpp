/*
 * Counts the time played in the stored settings and acts once the limit is reached. Update gathers
 * unscaled seconds in sinceStored and moves them in portions to PLAYED, the value that TimeIsUp
 * compares with the limit. A component with a `goodnight` picture then stores the GOODNIGHT flag
 * and shows the picture; one without it asks the curtain to load homeScene. ParentCame clears the
 * count and the flag together.
 */
#include "game/flow/play_time_limit.h"

#include <cmath>

#include "engine/core/game_object.h"
#include "engine/core/reflect.h"
#include "engine/core/time.h"
#include "engine/platform/settings.h"
#include "game/flow/game_mode.h"
#include "game/flow/corner_settings.h"
#include "game/shared_copy/transition/transition.h"

namespace StudioWorbel::WorbelColors {

namespace {
// Seconds not yet added to PLAYED. Shared by all instances, so a remainder carries over from one
// scene to the next.
float sinceStored = 0.0f;

float StoredPlayed() {
    const float played = Engine::StoredSettings::GetFloat(PlayTimeLimit::PLAYED, 0.0f);
    // A negative, infinite or NaN value reads as 0, so it can't end the play time.
    return std::isfinite(played) && played > 0.0f ? played : 0.0f;
}
}  // namespace

float PlayTimeLimit::Played() {
    return StoredPlayed();
}

bool PlayTimeLimit::TimeIsUp() {
    // The flag is tested before the limit, so goodnight stays even if the limit is set to 0
    // meanwhile.
    if (Engine::StoredSettings::GetInt(GOODNIGHT, 0) != 0) return true;
    const int limit = CornerSettings::PlayLimitMinutes();
    return limit > 0 && StoredPlayed() >= static_cast<float>(limit) * 60.0f;
}

void PlayTimeLimit::ParentCame() {
    Engine::StoredSettings::SetFloat(PLAYED, 0.0f);
    Engine::StoredSettings::SetInt(GOODNIGHT, 0);
    Engine::StoredSettings::Save();
    // Seconds still waiting would otherwise be added to the new count.
    sinceStored = 0.0f;
}

void PlayTimeLimit::OnEnable() {
    wentHome_ = false;
    ShowGoodnight(goodnight && TimeIsUp());
}

void PlayTimeLimit::Update() {
    const bool up = TimeIsUp();
    if (!up && CornerSettings::PlayLimitMinutes() > 0) {
        // Counted in the settings themselves, so menu and levels share one count; written every few
        // seconds, not every frame.
        sinceStored += Engine::Time::unscaledDeltaTime();
        // The second test writes early at the limit, because TimeIsUp sees only stored seconds:
        // with 15 minutes (900 s) and 898 stored, 2 more are enough.
        if (sinceStored >= kStoreEvery ||
            StoredPlayed() + sinceStored >= CornerSettings::PlayLimitMinutes() * 60.0f) {
            Engine::StoredSettings::SetFloat(PLAYED, StoredPlayed() + sinceStored);
            Engine::StoredSettings::Save();
            sinceStored = 0.0f;
        }
    }
    if (goodnight) {
        if (up && Engine::StoredSettings::GetInt(GOODNIGHT, 0) == 0) {
            Engine::StoredSettings::SetInt(GOODNIGHT, 1);
            Engine::StoredSettings::Save();
        }
        ShowGoodnight(up);
        return;
    }
    if (!up || wentHome_) return;
    // A level: only once the object being coloured is finished.
    const auto mode = GameMode::Existing();
    const GameMode::States state = mode ? mode->currentState() : GameMode::States::MainMenu;
    if (state == GameMode::States::Paint || state == GameMode::States::Transition) return;
    Transition* curtain = Transition::Instance();
    if (!curtain || curtain->loading) return;
    Engine::StoredSettings::SetInt(GOODNIGHT, 1);
    curtain->LoadSceneByName_Transition(homeScene);
    // Copied from the curtain rather than set to true, so a load that did not start is tried again
    // on a later frame.
    wentHome_ = curtain->loading;
}

void PlayTimeLimit::ShowGoodnight(bool show) {
    if (Engine::GameObject* picture = goodnight.Get())
        if (picture->activeSelf() != show) picture->SetActive(show);
}

ENGINE_REGISTER(PlayTimeLimit) {}

}  // namespace StudioWorbel::WorbelColors
