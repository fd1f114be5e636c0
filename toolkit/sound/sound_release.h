// The callbacks and the wait shared by the sound emitters' release tasks.
//
// A release condition receives the playing source and returns true when the source is to be released now;
// a sound-stop callback receives the engine identifier (GetInstanceID) of the clip that was playing.
//
//     source->Play();
//     WaitUntil end = WaitSoundEnd(source, loop, condition);  // named, as task.h asks of such waits
//     co_await end;
//     if (!source) co_return;                                 // destroyed with a caller's object: not pooled
//
// The wait, by kind of sound:
// - looping, with a condition: until the condition holds, tested once per frame;
// - looping, without a condition: for ever (the source is never released);
// - one-shot, without a condition: the clip's length in game time, whatever the pitch, so a zero time
//   scale holds it;
// - one-shot, with a condition: until the condition holds or the clip's length has passed.
// Every wait also ends as soon as the source no longer exists. All are checked once per frame, in the
// after-updates task pass, from the frame after the sound started.
#pragma once

#include <functional>

#include "engine/audio/audio_source.h"
#include "engine/core/task.h"

namespace StudioWorbel::Tools {

using ReleaseCondition = std::function<bool(Engine::AudioSource*)>;
using SoundStopCallback = std::function<void(int)>;

// The wait for the sound that `source` has just started (its clip's length is read now).
Engine::WaitUntil WaitSoundEnd(Engine::Ref<Engine::AudioSource> source, bool loop,
                               ReleaseCondition condition);

}  // namespace StudioWorbel::Tools
