// AudioPlayer: one sound of the pooled audio manager, as a player of the framework (see
// toolkit/sound/source_player.h for how it plays, pauses and ends).
#pragma once

#include <string>

#include "engine/audio/audio_source.h"
#include "toolkit/players/player.h"
#include "toolkit/sound/source_player.h"

namespace StudioWorbel::Tools {

class AudioPlayer : public SourcePlayer<PlayerOf<Engine::Ref<Engine::AudioSource>>> {
public:
    std::string audioId;  // the pool key: the source's object name, its template's name
};

}  // namespace StudioWorbel::Tools
