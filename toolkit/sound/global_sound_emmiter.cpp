/*
 * Plays clips on pooled audio sources kept under the emitter's object. Init loads the default
 * template and the folder's templates and seeds the pool with a clone of each usable one; a
 * PlaySound call then checks its clip, finds the emitter, takes a source and prepares it. Sources
 * return by one of two routes: Start leaves them to an AutoRelease coroutine, while the overload
 * that returns a SoundContainer subscribes a release handler to it. Both routes end in
 * ReleaseSound, which puts the source back in the pool.
 */
#include "toolkit/sound/global_sound_emmiter.h"

#include "engine/core/log.h"
#include "engine/core/reflect.h"
#include "toolkit/misc/coroutine_holder.h"
#include "toolkit/sound/bank_entries.h"
#include "toolkit/sound/sound_start.h"

namespace StudioWorbel::Tools {

// Static, so it can outlive an emitter; each load sets it again.
Engine::Ref<Engine::GameObject> GlobalSoundEmmiter::defaultSource;

namespace {
// This constant exists only so that its initialiser registers the hooks at program start. Both
// hooks drop the static reference, so it does not carry an object from one runtime lifetime into
// another.
[[maybe_unused]] const bool g_defaultReset = [] {
    Engine::Runtime::RegisterLifetimeHooks([] { GlobalSoundEmmiter::defaultSource.Reset(); },
                                           [] { GlobalSoundEmmiter::defaultSource.Reset(); });
    return true;
}();
}  // namespace

// Clears before loading, so the pool, the template map and the default name describe this load
// alone.
void GlobalSoundEmmiter::Init() {
    _pool = {};
    _poolSource.clear();
    defaultSourceName.clear();
    LoadAllAudioSources();
}

void GlobalSoundEmmiter::LoadAllAudioSources() {
    defaultSource = Engine::Resources::Load<Engine::GameObject>(RESOURCE_PATH);
    // Clone gives null both for a missing template and for one that has no audio source on it or
    // below it.
    if (Engine::AudioSource* first = AudioSourcePool::Clone(defaultSource.Get(), gameObject())) {
        defaultSourceName = defaultSource->name();
        _pool.Push(first);
    } else {
        // A missing or broken file was already reported by Resources; one line per fault is enough.
        if (defaultSource) Engine::Log::Error("No default audio source : " + RESOURCE_PATH);
        // Left empty, so GetAudioSource() returns null at once instead of trying the unusable
        // template for every sound.
        defaultSource.Reset();
    }
    for (Engine::GameObject* tpl :
         Engine::Resources::LoadAll<Engine::GameObject>(PoolFolderName(RESOURCE_PATH_FOLDER))) {
        // Stricter than Clone, which also accepts a source on a descendant: a release names, hides
        // and re-parents the object that holds the source, so that object must be the root.
        if (!tpl->GetComponent<Engine::AudioSource>()) continue;
        // When two templates share a name, the later one stays in the map, but both add a clone to
        // the same stack.
        _poolSource[tpl->name()] = tpl;
        _pool.Push(AudioSourcePool::Clone(tpl, gameObject()));
    }
}

bool GlobalSoundEmmiter::IsSourceExisting(const std::string& audioSource) const {
    auto it = _poolSource.find(audioSource);
    // Being in the map is not enough: the reference must still be set, or GetAudioSource would
    // have no template to clone.
    return it != _poolSource.end() && it->second;
}

Engine::AudioSource* GlobalSoundEmmiter::GetAudioSource() {
    Engine::GameObject* source = defaultSource.Get();
    if (!source) return nullptr;
    // No stack needs preparing, hence false: the push on release creates it when it is absent.
    return _pool.Take(source->name(), source, gameObject(), false);
}

Engine::AudioSource* GlobalSoundEmmiter::GetAudioSource(const std::string& audioSource) {
    // An unknown name falls back to the default source without a log line. Past this check the
    // name is in the map, so at() cannot throw.
    if (audioSource.empty() || !IsSourceExisting(audioSource)) return GetAudioSource();
    return _pool.Take(audioSource, _poolSource.at(audioSource).Get(), gameObject(), false);
}

Engine::AudioSource* GlobalSoundEmmiter::GetAudioSource(const DataEnum_SourceBank& with) {
    const SourceBank* bank = with.item.Get();
    const Engine::GameObject* source = nullptr;
    if (bank && with.index >= 0 && with.index < static_cast<int>(bank->audioSources.size()))
        source = bank->audioSources[static_cast<size_t>(with.index)].Get();
    // The pool is searched by trigger, but the template comes from the index. With an index
    // outside the bank, a source already stacked under the trigger is still handed out; only when
    // that stack is empty as well does Take return null.
    Engine::AudioSource* taken = _pool.Take(with.trigger, source, gameObject());
    if (!taken) Engine::Log::Error("No audio source template : " + with.trigger);
    return taken;
}

Engine::AudioClip* GlobalSoundEmmiter::ClipOf(const DataEnum_ClipBank& play) {
    return ClipAtIndex(play.item.Get(), play.index);
}

// Picks the template by precedence: the caller's reference, then the clip bank's own default, then
// the emitter's default. The choice depends only on whether a bank is set, so a reference that
// yields no source returns null and does not fall through to the next.
Engine::AudioSource* GlobalSoundEmmiter::SourceFor(const ClipBank& bank, const DataEnum_SourceBank& with) {
    if (with.item) return GetAudioSource(with);
    if (bank.defaultTemplate.item) return GetAudioSource(bank.defaultTemplate);
    return GetAudioSource();
}

Engine::AudioSource* GlobalSoundEmmiter::PlaySound(const DataEnum_ClipBank& play,
                                                   const DataEnum_SourceBank& with, Engine::Vec3 position,
                                                   float pitch, ReleaseCondition releaseCondition, bool loop,
                                                   SoundStopCallback whenSoundStop,
                                                   Engine::GameObject* parent) {
    Engine::AudioClip* clip = ClipOf(play);
    if (!clip) return nullptr;
    GlobalSoundEmmiter* emitter = Instance();
    if (!emitter) return nullptr;
    // A clip was found, so play.item is set and can be dereferenced. A null source is left for
    // Start to handle.
    return emitter->Start(emitter->SourceFor(*play.item, with), clip, position, pitch,
                          std::move(releaseCondition), loop, std::move(whenSoundStop), parent);
}

std::shared_ptr<SoundContainer> GlobalSoundEmmiter::PlaySound(const DataEnum_ClipBank& play,
                                                              const DataEnum_SourceBank& with,
                                                              Engine::Vec3 position, float pitch, bool loop,
                                                              Engine::GameObject* parent,
                                                              const std::string& speaker) {
    Engine::AudioClip* clip = ClipOf(play);
    if (!clip) return nullptr;
    GlobalSoundEmmiter* emitter = Instance();
    if (!emitter) return nullptr;
    Engine::AudioSource* source = emitter->SourceFor(*play.item, with);
    // This overload bypasses Start, so it has to check the source itself.
    if (!source) return nullptr;
    PrepareSource(source, clip, position, pitch, loop, parent);
    auto container = MakePlayer<SoundContainer>();
    // The object's name is the key its stack uses, so a release under this id files the source
    // where lookups expect it.
    container->id = source->gameObject()->name();
    container->elements = source;
    container->loop = loop;
    if (speaker.empty()) {
        container->onRelease.Add<&GlobalSoundEmmiter::ReleaseContainer>(emitter);
    } else {
        container->onRelease.Add<&GlobalSoundEmmiter::ReleaseSpeaker>(emitter);
        // The reference into the map stays valid while the old sound is aborted, because
        // ReleaseSpeaker empties a slot without erasing its entry.
        std::shared_ptr<SoundContainer>& owner = emitter->_speakers[speaker];
        // The old sound gives up the channel before the new container takes the slot. The new
        // source was taken earlier, while the old one was still out of the pool, so the two
        // differ.
        if (owner) owner->Abort();
        owner = container;
    }
    // Comes last, so that the release handler and the speaker slot are in place when the sound
    // ends.
    container->Hold();
    return container;
}

// Null both for a channel that was never used and for one whose sound was released, since its
// emptied slot stays in the map.
SoundContainer* GlobalSoundEmmiter::SpeakerOf(const std::string& speaker) const {
    auto it = _speakers.find(speaker);
    return it == _speakers.end() ? nullptr : it->second.get();
}

void GlobalSoundEmmiter::ReleaseSpeaker(const std::string& id,
                                        const Engine::Ref<Engine::AudioSource>& source) {
    // Slots are matched by source because the id is an object name that several clones can share.
    // When none matches, the source still goes back to the pool.
    for (auto& [name, owner] : _speakers)
        if (owner && owner->elements == source) {
            owner.reset();
            break;
        }
    ReleaseSound(id, source.Get());
}

void GlobalSoundEmmiter::ReleaseContainer(const std::string& id,
                                          const Engine::Ref<Engine::AudioSource>& source) {
    ReleaseSound(id, source.Get());
}

Engine::AudioSource* GlobalSoundEmmiter::PlaySound(Engine::AudioClip* clip, const DataEnum_SourceBank& with,
                                                   Engine::Vec3 position, float pitch,
                                                   ReleaseCondition releaseCondition, bool loop,
                                                   SoundStopCallback whenSoundStop,
                                                   Engine::GameObject* parent) {
    if (!Engine::IsAlive(clip)) return nullptr;
    GlobalSoundEmmiter* emitter = Instance();
    if (!emitter) return nullptr;
    // A bare clip has no bank and so no default template: the choice is between the given
    // reference and the emitter's default.
    Engine::AudioSource* source = with.item ? emitter->GetAudioSource(with) : emitter->GetAudioSource();
    return emitter->Start(source, clip, position, pitch, std::move(releaseCondition), loop,
                          std::move(whenSoundStop), parent);
}

Engine::AudioSource* GlobalSoundEmmiter::PlaySound(Engine::AudioClip* clip, Engine::Vec3 position,
                                                   float pitch, ReleaseCondition releaseCondition, bool loop,
                                                   SoundStopCallback whenSoundStop,
                                                   Engine::GameObject* parent) {
    // Passing no name makes GetAudioSource choose the default source.
    return PlaySound(clip, std::string(), position, pitch, std::move(releaseCondition), loop,
                     std::move(whenSoundStop), parent);
}

Engine::AudioSource* GlobalSoundEmmiter::PlaySound(Engine::AudioClip* clip, const std::string& audioSource,
                                                   Engine::Vec3 position, float pitch,
                                                   ReleaseCondition releaseCondition, bool loop,
                                                   SoundStopCallback whenSoundStop,
                                                   Engine::GameObject* parent) {
    if (!Engine::IsAlive(clip)) {
        Engine::Log::Error("Empty audio clip : no clip given");
        return nullptr;
    }
    GlobalSoundEmmiter* emitter = Instance();
    if (!emitter) return nullptr;
    return emitter->Start(emitter->GetAudioSource(audioSource), clip, position, pitch,
                          std::move(releaseCondition), loop, std::move(whenSoundStop), parent);
}

// Common last step of the overloads that return a source. With a null source nothing is started,
// and whenSoundStop is dropped without being called.
Engine::AudioSource* GlobalSoundEmmiter::Start(Engine::AudioSource* source, Engine::AudioClip* clip,
                                               Engine::Vec3 position, float pitch,
                                               ReleaseCondition releaseCondition, bool loop,
                                               SoundStopCallback whenSoundStop, Engine::GameObject* parent) {
    if (!source) return nullptr;
    PrepareSource(source, clip, position, pitch, loop, parent);
    CoroutineHolder::HoldCoroutine(
        AutoRelease(source, loop, std::move(releaseCondition), std::move(whenSoundStop)));
    return source;
}

Engine::Task GlobalSoundEmmiter::AutoRelease(Engine::Ref<Engine::AudioSource> source, bool loop,
                                             ReleaseCondition updateCondition,
                                             SoundStopCallback whenSoundStop) {
    // The coroutine is held by CoroutineHolder, not by this emitter, and its callback captures a
    // bare `this`. The emitter is therefore passed as a reference too, whose target can be
    // checked. The stack name is read from the object at the time of release.
    return ReleaseWhenOver(source, Engine::Ref<Engine::Object>(this), loop, std::move(updateCondition),
                           std::move(whenSoundStop),
                           [this](Engine::AudioSource* s) { ReleaseSound(s->gameObject()->name(), s); });
}

// A source destroyed while playing is dropped here and not pooled. The others go back under the
// emitter, since an idle source left under a caller's parent would be destroyed along with it.
void GlobalSoundEmmiter::ReleaseSound(const std::string& id, Engine::AudioSource* source) {
    if (!Engine::IsAlive(source)) return;
    source->gameObject()->SetActive(false);
    source->transform()->SetParent(transform());
    _pool.Push(source, id);
}

// The prefix keeps this class apart from the game's own emitter of the same short name.
ENGINE_REGISTER_AS(GlobalSoundEmmiter, "Tools.GlobalSoundEmmiter") {}

}  // namespace StudioWorbel::Tools
