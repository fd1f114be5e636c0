// The two steps every sound emitter takes around its pool: setting a source up for a sound, and the
// release task that gives the source back when the sound is over.
//
//     PrepareSource(source, clip, position, pitch, loop, parent);
//     CoroutineHolder::HoldCoroutine(ReleaseWhenOver(source, emitter, loop, condition, whenStop,
//                                                    [emitter](AudioSource* s) { ... back to the pool ...
//                                                    }));
//
// PrepareSource sets clip, pitch and looping and places the source: as a child of `parent` at the local
// `position`, or, without a live parent, at the world `position` under its current parent.
// ReleaseWhenOver starts the source and waits as WaitSoundEnd does (sound_release.h); then, when the
// source and `owner` (the emitter, which may belong to a scene) both still exist, it calls `release` and
// then `whenSoundStop` with the clip's identifier. A source without a clip plays nothing and is released
// at once, so it does not stay out of its pool.
#pragma once

#include <functional>

#include "engine/audio/audio_source.h"
#include "engine/core/game_object.h"
#include "engine/core/task.h"
#include "toolkit/sound/sound_release.h"

namespace StudioWorbel::Tools {

void PrepareSource(Engine::AudioSource* source, Engine::AudioClip* clip, Engine::Vec3 position, float pitch,
                   bool loop, Engine::GameObject* parent);

Engine::Task ReleaseWhenOver(Engine::Ref<Engine::AudioSource> source, Engine::Ref<Engine::Object> owner,
                             bool loop, ReleaseCondition condition, SoundStopCallback whenSoundStop,
                             std::function<void(Engine::AudioSource*)> release);

}  // namespace StudioWorbel::Tools
