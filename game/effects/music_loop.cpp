/*
 * Keeps one looping source in step with the game state. OnStart sets volume and mute before
 * playing; Update then mutes, fades and watches for the change into End, with lastState_ carrying
 * the previous frame's state.
 */
#include "game/effects/music_loop.h"

#include <algorithm>
#include <cmath>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/reflect.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "engine/platform/settings.h"

namespace StudioWorbel::WorbelColors {
namespace {

GameMode::States CurrentState() {
    auto mode = GameMode::Existing();
    // Without a game mode the loop plays at the main menu's level, `volume`.
    return mode ? mode->currentState() : GameMode::States::MainMenu;
}

}  // namespace

bool MusicLoop::MusicOn() {
    return Engine::StoredSettings::GetInt(MUSIC_KEY, 1) != 0;
}

float MusicLoop::TargetVolume(GameMode::States state) const {
    const bool quiet = state == GameMode::States::Paint || state == GameMode::States::End;
    return quiet ? paintVolume : volume;
}

void MusicLoop::OnStart() {
    source_ = gameObject()->GetComponent<Engine::AudioSource>();
    // Taken here so that a scene starting in End plays no fanfare.
    lastState_ = CurrentState();
    if (!source_) {
        Engine::Log::Error("MusicLoop without an AudioSource on " + gameObject()->name());
        return;
    }
    source_->loop = true;
    source_->volume = TargetVolume(lastState_);
    source_->mute = !MusicOn();
    source_->Play();
}

void MusicLoop::Update() {
    if (!source_) return;
    const GameMode::States state = CurrentState();
    if (state == GameMode::States::End && lastState_ != GameMode::States::End)
        fanfare.Play(transform()->position(), gameObject());
    lastState_ = state;

    source_->mute = !MusicOn();
    const float target = TargetVolume(state);
    const float span = std::max(std::fabs(volume - paintVolume), 1e-3f);
    // Sized for a whole fade: volumes 0.45 and 0.2 with fadeTime 1 give 0.025 per 0.1 s frame, so
    // ten frames. A fadeTime of 0 covers the span in one.
    const float step = fadeTime > 0.0f ? span * Engine::Time::unscaledDeltaTime() / fadeTime : span;
    const float now = source_->volume;
    source_->volume = now < target ? std::min(target, now + step) : std::max(target, now - step);
}

ENGINE_REGISTER(MusicLoop) {}

}  // namespace StudioWorbel::WorbelColors
