/*
 * Hands out audio sources from stacks keyed by template name, starts sounds on them and takes them
 * back afterwards. Init() fills the pool and the template table; a play call then picks a source,
 * prepares it and either wraps it in a held player, whose release callback returns it, or starts a
 * task that does so. Speakers are tracked in two maps that must change together, one from name to
 * player and one back. The pool and maps belong to the instance, while the default template and
 * its name are static and need a separate reset.
 */
#include "toolkit/audio/pooled_audio_manager.h"

#include "engine/core/log.h"
#include "engine/core/reflect.h"
#include "toolkit/misc/coroutine_holder.h"
#include "toolkit/misc/game_actions.h"
#include "toolkit/sound/bank_entries.h"
#include "toolkit/sound/sound_start.h"

namespace StudioWorbel::Tools {

Engine::Ref<Engine::GameObject> PooledAudioManager::defaultSource;
std::string PooledAudioManager::defaultSourceName;

namespace {
// The lambda runs when this variable is initialised, which registers the reset without a call from
// elsewhere. The statics outlive a manager instance, so both lifetime hooks clear them.
[[maybe_unused]] const bool g_defaultReset = [] {
    auto reset = [] {
        PooledAudioManager::defaultSource.Reset();
        PooledAudioManager::defaultSourceName.clear();
    };
    Engine::Runtime::RegisterLifetimeHooks(reset, reset);
    return true;
}();

Engine::AudioClip* ClipOf(const DataEnum_AudioClipBank& play) {
    return ClipAtIndex(play.Item(), play.Index());
}
}  // namespace

void PooledAudioManager::Init() {
    _pool = {};
    _poolSource.clear();
    _speakers.clear();
    _speakerReverseLookup.clear();
    defaultSource = Engine::Resources::Load<Engine::GameObject>(RESOURCE_PATH);
    defaultSourceName = defaultSource ? defaultSource->name() : std::string();
    if (Engine::AudioSource* first = AudioSourcePool::Clone(defaultSource.Get(), gameObject())) {
        // The spare clone is switched off and filed under the default name, the same key
        // GetAudioSource() takes from.
        first->gameObject()->SetActive(false);
        _pool.Push(first, defaultSourceName);
    } else {
        // A missing or broken file was already reported by Resources; one line per fault is enough.
        if (defaultSource) Engine::Log::Error("No default audio source : " + RESOURCE_PATH);
        // With the reference dropped, GetAudioSource() returns nullptr at once and does not try to
        // clone a template that has no audio source.
        defaultSource.Reset();
    }
    for (Engine::GameObject* tpl :
         Engine::Resources::LoadAll<Engine::GameObject>(PoolFolderName(RESOURCE_PATH_FOLDER))) {
        // The first template of a name wins. One named like the pooled default is skipped as well
        // and stays out of `_poolSource`, so asking for it by name falls back to the default
        // source, which is the same stack.
        if (!tpl->GetComponent<Engine::AudioSource>() || _pool.HasStack(tpl->name())) continue;
        _poolSource[tpl->name()] = tpl;
        _pool.Push(AudioSourcePool::Clone(tpl, gameObject()));
    }
}

// An entry whose template has since been destroyed counts as missing.
bool PooledAudioManager::IsSourceExisting(const std::string& audioSourceLookingFor) const {
    auto it = _poolSource.find(audioSourceLookingFor);
    return it != _poolSource.end() && it->second;
}

Engine::AudioSource* PooledAudioManager::GetAudioSource() {
    if (!defaultSource) return nullptr;
    return _pool.Take(defaultSourceName, defaultSource.Get(), gameObject(), false);
}

// The stack is chosen by the reference's name and the template by its index. The template may be
// null here; an error is logged only when the pool yields no source.
Engine::AudioSource* PooledAudioManager::GetAudioSource(const DataEnum_AudioSourceBank& with) {
    const AudioSourceBank* bank = with.Item();
    const Engine::GameObject* tpl = bank ? bank->At(with.Index()) : nullptr;
    Engine::AudioSource* taken = _pool.Take(with.Trigger(), tpl, gameObject());
    if (!taken) Engine::Log::Error("No audio source template : " + with.Trigger());
    return taken;
}

Engine::AudioSource* PooledAudioManager::GetAudioSource(const std::string& with) {
    // Uses find() because operator[] would add an empty entry for each unknown name.
    auto it = _poolSource.find(with);
    return _pool.Take(with, it == _poolSource.end() ? nullptr : it->second.Get(), gameObject(), false);
}

// The choice runs from the most specific to the most general: the caller's template bank, then the
// clip bank's default template, then the manager's default source. The first bank present decides;
// if it yields no source, the result is nullptr and the later choices are not tried.
Engine::AudioSource* PooledAudioManager::GetAudioSource_SelfManaged(const DataEnum_AudioClipBank& play,
                                                                    const DataEnum_AudioSourceBank& with) {
    if (with.Item()) return GetAudioSource(with);
    if (const AudioClipBank* bank = play.Item(); bank && bank->defaultTemplate.Item())
        return GetAudioSource(bank->defaultTemplate);
    return GetAudioSource();
}

std::shared_ptr<AudioPlayer> PooledAudioManager::PlaySound(const DataEnum_AudioClipBank& play,
                                                           const DataEnum_AudioSourceBank& with,
                                                           Engine::Vec3 position, float pitch, bool loop,
                                                           Engine::GameObject* parent,
                                                           const std::string& speaker, bool) {
    // The clip is checked before Instance(), so a request that cannot play neither creates a
    // manager nor takes a source from the pool.
    Engine::AudioClip* clip = ClipOf(play);
    if (!clip) return nullptr;
    PooledAudioManager* manager = Instance();
    if (!manager) return nullptr;
    Engine::AudioSource* source = manager->GetAudioSource_SelfManaged(play, with);
    if (!source) return nullptr;
    PrepareSource(source, clip, position, pitch, loop, parent);

    auto player = MakePlayer<AudioPlayer>();
    // ReleaseSound() uses this name to push the source back onto the stack it belongs to.
    player->audioId = source->gameObject()->name();
    player->elements = source;
    player->loop = loop;
    if (speaker.empty()) {
        player->onRelease.Add<&PooledAudioManager::ReleaseSound>(manager);
    } else {
        player->onRelease.Add<&PooledAudioManager::ReleaseSpeaker>(manager);
        std::shared_ptr<AudioPlayer>& owner = manager->_speakers[speaker];
        if (owner) {
            owner->Abort();
            // Erasing the old player's reverse entry keeps its later release from clearing the new
            // owner. If A holds "voice" and B takes over, A's release finds no entry, only returns
            // its source, and B stays on the speaker.
            manager->_speakerReverseLookup.erase(owner.get());
        }
        owner = player;
        // The key is a raw pointer; it stays valid because `_speakers` shares ownership of the
        // player for as long as the entry exists.
        manager->_speakerReverseLookup[player.get()] = speaker;
    }
    // Comes last because Hold() reads the clip's length and starts the source, so the source, loop
    // flag and release callbacks must already be in place.
    player->Hold();
    return player;
}

// A name never used and a speaker already cleared both give nullptr, and the lookup adds no entry.
AudioPlayer* PooledAudioManager::SpeakerOf(const std::string& speaker) const {
    auto it = _speakers.find(speaker);
    return it == _speakers.end() ? nullptr : it->second.get();
}

// Clears the speaker only if this player still owns it, then returns the source in either case.
// The name is read from the reverse entry, so that entry must be erased after the speaker is
// reset.
void PooledAudioManager::ReleaseSpeaker(Player& item) {
    auto it = _speakerReverseLookup.find(&item);
    if (it != _speakerReverseLookup.end()) {
        _speakers[it->second].reset();
        _speakerReverseLookup.erase(it);
    }
    ReleaseSound(item);
}

void PooledAudioManager::ReleaseSound(Player& item) {
    auto* player = dynamic_cast<AudioPlayer*>(&item);
    if (!player) return;
    Engine::AudioSource* source = player->elements.Get();
    if (!source) return;
    source->gameObject()->SetActive(false);
    source->transform()->SetParent(transform());
    // A source whose stack no longer exists is not pooled; it stays inactive under the manager.
    if (_pool.HasStack(player->audioId)) _pool.Push(source, player->audioId);
}

Engine::AudioSource* PooledAudioManager::PlaySoundFlowControl(
    const DataEnum_AudioClipBank& play, const DataEnum_AudioSourceBank& with, Engine::Vec3 position,
    float pitch, ReleaseCondition releaseCondition, bool loop, SoundStopCallback whenSoundStop,
    Engine::GameObject* parent, const std::string&) {
    Engine::AudioClip* clip = ClipOf(play);
    if (!clip) return nullptr;
    PooledAudioManager* manager = Instance();
    if (!manager) return nullptr;
    // The source may be null here; the overload that starts the sound checks it and returns
    // nullptr.
    return PlaySound(clip, manager->GetAudioSource_SelfManaged(play, with), position, pitch,
                     std::move(releaseCondition), loop, std::move(whenSoundStop), parent);
}

Engine::AudioSource* PooledAudioManager::PlaySoundFlowControl(Engine::AudioClip* clip, Engine::Vec3 position,
                                                              float pitch, ReleaseCondition releaseCondition,
                                                              bool loop, SoundStopCallback whenSoundStop,
                                                              Engine::GameObject* parent,
                                                              const std::string& audioSource) {
    if (!Engine::IsAlive(clip)) return nullptr;
    PooledAudioManager* manager = Instance();
    if (!manager) return nullptr;
    // An empty name, an unknown one or one whose template is destroyed falls back to the default
    // source, so a wrong name still plays.
    Engine::AudioSource* source = audioSource.empty() || !manager->IsSourceExisting(audioSource)
                                      ? manager->GetAudioSource()
                                      : manager->GetAudioSource(audioSource);
    return PlaySound(clip, source, position, pitch, std::move(releaseCondition), loop,
                     std::move(whenSoundStop), parent);
}

Engine::AudioSource* PooledAudioManager::PlaySound(Engine::AudioClip* clip,
                                                   const DataEnum_AudioSourceBank& with,
                                                   Engine::Vec3 position, float pitch,
                                                   ReleaseCondition releaseCondition, bool loop,
                                                   SoundStopCallback whenSoundStop,
                                                   Engine::GameObject* parent) {
    if (!Engine::IsAlive(clip)) return nullptr;
    PooledAudioManager* manager = Instance();
    if (!manager) return nullptr;
    Engine::AudioSource* source = with.Item() ? manager->GetAudioSource(with) : manager->GetAudioSource();
    return PlaySound(clip, source, position, pitch, std::move(releaseCondition), loop,
                     std::move(whenSoundStop), parent);
}

// The other flow-control forms end here. It can also be called directly with any source, so it
// checks the manager, source and clip itself before touching them.
Engine::AudioSource* PooledAudioManager::PlaySound(Engine::AudioClip* clip, Engine::AudioSource* source,
                                                   Engine::Vec3 position, float pitch,
                                                   ReleaseCondition releaseCondition, bool loop,
                                                   SoundStopCallback whenSoundStop,
                                                   Engine::GameObject* parent, const std::string&) {
    PooledAudioManager* manager = Instance();
    if (!manager || !Engine::IsAlive(source) || !Engine::IsAlive(clip)) return nullptr;
    PrepareSource(source, clip, position, pitch, loop, parent);
    // The caller receives only the source and no handle to the task, so CoroutineHolder is given
    // the task to keep.
    CoroutineHolder::HoldCoroutine(
        manager->AutoRelease(source, loop, std::move(releaseCondition), std::move(whenSoundStop)));
    return source;
}

Engine::Task PooledAudioManager::AutoRelease(Engine::Ref<Engine::AudioSource> source, bool loop,
                                             ReleaseCondition updateCondition,
                                             SoundStopCallback whenSoundStop) {
    // The lambda captures a raw `this` and may run only while the manager lives; the Ref passed
    // beside it can tell whether it does.
    return ReleaseWhenOver(source, Engine::Ref<Engine::Object>(this), loop, std::move(updateCondition),
                           std::move(whenSoundStop),
                           [this](Engine::AudioSource* s) { _pool.Release(s, gameObject()); });
}

ENGINE_REGISTER(PooledAudioManager) {}

}  // namespace StudioWorbel::Tools
