/*
 * Turns a sound request into a playing source borrowed from a pool. Both static PlaySound forms
 * check the clip, find the singleton, obtain a source and meet in Start, which prepares the source
 * and hands its release task to the CoroutineHolder; that task puts the source back into the pool
 * later. Init has to run before default sounds can play, because it loads the template they are
 * cloned from.
 */
#include "game/shared_copy/sound/global_sound_emmiter.h"

#include "engine/core/log.h"
#include "engine/core/reflect.h"
#include "engine/core/scene.h"
#include "game/shared_copy/coroutine_holder.h"
#include "toolkit/sound/sound_start.h"

namespace StudioWorbel::WorbelColors {

Engine::Ref<Engine::GameObject> GlobalSoundEmmiter::defaultSource;

namespace {
// Nothing reads this constant: it exists for its initialiser, which registers the hooks during
// static initialisation. The reference is static, so destroying an emitter would not clear it;
// both hooks do.
[[maybe_unused]] const bool g_defaultReset = [] {
    Engine::Runtime::RegisterLifetimeHooks([] { GlobalSoundEmmiter::defaultSource.Reset(); },
                                           [] { GlobalSoundEmmiter::defaultSource.Reset(); });
    return true;
}();
}  // namespace

void GlobalSoundEmmiter::Init() {
    Engine::SceneManager::DontDestroyOnLoad(gameObject());
    _pool = {};
    defaultSource = Engine::Resources::Load<Engine::GameObject>(RESOURCE_PATH);
    Engine::AudioSource* first = Tools::AudioSourcePool::Clone(defaultSource.Get(), gameObject());
    // Covers two cases: the resource did not load, or it loaded but gave no audio source. Only the
    // second is logged here.
    if (!first) {
        // A missing or broken file was already reported by Resources; one line per fault is enough.
        if (defaultSource) Engine::Log::Error("No default audio source : " + RESOURCE_PATH);
        // With the reference empty, GetAudioSource() returns nullptr at once instead of trying a
        // useless template for each sound.
        defaultSource.Reset();
        return;
    }
    // The stack is keyed by the clone's name, while GetAudioSource() asks by the template's name;
    // the two must be equal for the first default sound to find this clone.
    _pool.AddStack(first->gameObject()->name());
    _pool.Push(first);
}

Engine::AudioSource* GlobalSoundEmmiter::GetAudioSource() {
    Engine::GameObject* source = defaultSource.Get();
    if (!source) return nullptr;
    return _pool.Take(source->name(), source, gameObject(), false);
}

Engine::AudioSource* GlobalSoundEmmiter::GetAudioSource(const DataEnum_SourceBank& with) {
    const AudioSourceBank* bank = with.item.Get();
    const Engine::GameObject* source = nullptr;
    // An index outside the bank, such as the -1 that a reference built in code gets for an unknown
    // name, leaves the template null. The pool is still asked, by trigger.
    if (bank && with.index >= 0 && with.index < static_cast<int>(bank->audioSources.size()))
        source = bank->audioSources[static_cast<size_t>(with.index)].Get();
    Engine::AudioSource* taken = _pool.Take(with.trigger, source, gameObject());
    if (!taken) Engine::Log::Error("No audio source template : " + with.trigger);
    return taken;
}

Engine::AudioSource* GlobalSoundEmmiter::PlaySound(const DataEnum_ClipBank& play,
                                                   const DataEnum_SourceBank& with, Engine::Vec3 position,
                                                   float pitch, ReleaseCondition releaseCondition, bool loop,
                                                   SoundStopCallback whenSoundStop,
                                                   Engine::GameObject* parent) {
    const ClipBank* bank = play.item.Get();
    if (!bank) return nullptr;
    if (play.index < 0 || play.index >= static_cast<int>(bank->audioClips.size())) return nullptr;
    Engine::AudioClip* clip = bank->audioClips[static_cast<size_t>(play.index)].Get();
    // Checked before a source is taken: a source given a missing clip would never come back.
    if (!clip) {
        Engine::Log::Error("Empty audio clip : " + bank->name() + " " + std::to_string(play.index));
        return nullptr;
    }
    GlobalSoundEmmiter* emitter = Instance();
    if (!emitter) return nullptr;
    Engine::AudioSource* source = nullptr;
    // The choice depends on which reference names a bank, not on whether a source comes out of it:
    // if `with` has a bank but yields nothing, there is no fallback and Start receives nullptr.
    if (with.item)
        source = emitter->GetAudioSource(with);
    else if (bank->defaultTemplate.item)
        source = emitter->GetAudioSource(bank->defaultTemplate);
    else
        source = emitter->GetAudioSource();
    return emitter->Start(source, clip, position, pitch, std::move(releaseCondition), loop,
                          std::move(whenSoundStop), parent);
}

Engine::AudioSource* GlobalSoundEmmiter::PlaySound(Engine::AudioClip* clip, Engine::Vec3 position,
                                                   float pitch, ReleaseCondition releaseCondition, bool loop,
                                                   SoundStopCallback whenSoundStop,
                                                   Engine::GameObject* parent) {
    if (!Engine::IsAlive(clip)) {
        Engine::Log::Error("Empty audio clip : no clip given");
        return nullptr;
    }
    GlobalSoundEmmiter* emitter = Instance();
    if (!emitter) return nullptr;
    return emitter->Start(emitter->GetAudioSource(), clip, position, pitch, std::move(releaseCondition), loop,
                          std::move(whenSoundStop), parent);
}

Engine::AudioSource* GlobalSoundEmmiter::Start(Engine::AudioSource* source, Engine::AudioClip* clip,
                                               Engine::Vec3 position, float pitch,
                                               ReleaseCondition releaseCondition, bool loop,
                                               SoundStopCallback whenSoundStop, Engine::GameObject* parent) {
    if (!source) return nullptr;
    Tools::PrepareSource(source, clip, position, pitch, loop, parent);
    // The source must be prepared by now, since the task starts it. The pointer returned below
    // stays the pool's: once the sound is over, the same source can serve another request.
    CoroutineHolder::HoldCoroutine(
        AutoRelease(source, loop, std::move(releaseCondition), std::move(whenSoundStop)));
    return source;
}

// Not a coroutine itself; it builds the task that ReleaseWhenOver returns. The callback captures a
// raw `this`, so it may run only while the emitter lives, and the Ref passed alongside gives the
// task a means to tell.
Engine::Task GlobalSoundEmmiter::AutoRelease(Engine::Ref<Engine::AudioSource> source, bool loop,
                                             ReleaseCondition updateCondition,
                                             SoundStopCallback whenSoundStop) {
    return Tools::ReleaseWhenOver(source, Engine::Ref<Engine::Object>(this), loop, std::move(updateCondition),
                                  std::move(whenSoundStop),
                                  [this](Engine::AudioSource* s) { _pool.Release(s, gameObject()); });
}

ENGINE_REGISTER(GlobalSoundEmmiter) {}

}  // namespace StudioWorbel::WorbelColors
