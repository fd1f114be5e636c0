/*
 * Places and configures an audio source, then runs it as a coroutine that plays it, waits for the
 * sound to end and hands the source to the caller's release function. Both references are tested
 * again after the wait, because either object may be destroyed while the task is suspended.
 */
#include "toolkit/sound/sound_start.h"

namespace StudioWorbel::Tools {

void PrepareSource(Engine::AudioSource* source, Engine::AudioClip* clip, Engine::Vec3 position, float pitch,
                   bool loop, Engine::GameObject* parent) {
    source->clip = clip;
    source->pitch = pitch;
    source->loop = loop;
    if (Engine::IsAlive(parent)) {
        source->transform()->SetParent(parent->transform());
        source->transform()->SetLocalPosition(position);
    } else {
        source->transform()->SetPosition(position);
    }
}

Engine::Task ReleaseWhenOver(Engine::Ref<Engine::AudioSource> source, Engine::Ref<Engine::Object> owner,
                             bool loop, ReleaseCondition condition, SoundStopCallback whenSoundStop,
                             std::function<void(Engine::AudioSource*)> release) {
    if (!source) co_return;
    Engine::AudioClip* clip = source->clip.Get();
    // With no clip there is nothing to wait for: the source is released without being played and
    // whenSoundStop is not called.
    if (!clip) {
        if (owner) release(source.Get());
        co_return;
    }
    // Read before the wait, as the source may hold another clip or none by the time the callback
    // needs the identifier.
    const int clipId = static_cast<int>(clip->GetInstanceID());
    source->Play();
    // Named, not a temporary: g++ 12 mishandles co_await temporaries that own a std::function.
    Engine::WaitUntil end = WaitSoundEnd(source, loop, std::move(condition));
    co_await end;
    if (!source || !owner) co_return;
    release(source.Get());
    if (whenSoundStop) whenSoundStop(clipId);
}

}  // namespace StudioWorbel::Tools
