// SoundContainer: a sound of the toolkit's GlobalSoundEmmiter as an emitter container.
//
// It plays, pauses and ends like a pooled audio player (toolkit/sound/source_player.h), with the
// emitter-container rules: a paused container stays on the update list even when aborted, until it is
// resumed, and its release callbacks receive its id (the source's object name, its pool key) and its
// source.
#pragma once

#include "engine/audio/audio_source.h"
#include "toolkit/players/emitter_container.h"
#include "toolkit/sound/source_player.h"

namespace StudioWorbel::Tools {

class SoundContainer : public SourcePlayer<EmitterContainer<Engine::Ref<Engine::AudioSource>>> {};

}  // namespace StudioWorbel::Tools
