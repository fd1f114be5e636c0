/*
 * Builds the per-frame test that decides when a started sound is over, chosen by looping and by
 * whether a condition was given.
 */
#include "toolkit/sound/sound_release.h"

#include "engine/core/time.h"

namespace StudioWorbel::Tools {

Engine::WaitUntil WaitSoundEnd(Engine::Ref<Engine::AudioSource> source, bool loop,
                               ReleaseCondition condition) {
    if (loop && condition) {
        // The source is tested first, so the condition is never called with a destroyed one.
        auto released = [source, condition] { return !source || condition(source.Get()); };
        return Engine::WaitUntil(released);
    }
    if (loop) {
        auto gone = [source] { return !source; };
        return Engine::WaitUntil(gone);
    }
    // Without a clip the length is 0 and the first check ends the wait. A 2 s clip started at 10 s
    // ends from about 11.99999 s.
    const float length = source && source->clip ? source->clip->length() : 0.0f;
    // Game time, with the tolerance of a seconds wait.
    const float end = Engine::Time::time() + length - 1e-5f;
    if (condition) {
        auto released = [source, condition, end] {
            return !source || condition(source.Get()) || Engine::Time::time() >= end;
        };
        return Engine::WaitUntil(released);
    }
    auto over = [source, end] { return !source || Engine::Time::time() >= end; };
    return Engine::WaitUntil(over);
}

}  // namespace StudioWorbel::Tools
