// GlobalSoundEmmiter (toolkit): a scene's pool of audio sources and its way of starting short sounds.
//
// The game's emitter (game/shared_copy/sound) with these differences: it belongs to the scene it was
// first used in (it does not survive loads); besides the default template "AudioPool" it loads every
// template below the built-in folder "/AudioPools/" that carries an audio source on its root, records it by
// name and pools one clone of each; and it can start a clip on a template named in code:
//
//     GlobalSoundEmmiter::PlaySound(clip, "Whisper", position);   // default source when no such template
//     GlobalSoundEmmiter::PlaySound(play, with, position);        // from banks, as in the game
//     auto c = GlobalSoundEmmiter::PlaySound(play, with, position, 1.0f, false, nullptr, "voice");
//
// The last form hands back a SoundContainer (pause, resume, abort) and can name a speaker: a channel
// that holds one sound, so a new sound on it aborts the one it held (stopped at its next update). When a
// speaker's sound is released the speaker is cleared first, then the source goes back to its stack.
//
// Sources come from last-in-first-out stacks keyed by template name and are never destroyed; each started
// sound has a release task on the toolkit CoroutineHolder (see toolkit/sound/sound_release.h) that puts
// it back when it is over, unless the source or the emitter is gone by then. Requests that cannot play
// return nullptr and take no source; an empty clip slot, a reference that picks no template and a missing
// "AudioPool" are logged once as errors.
#pragma once

#include <map>
#include <memory>
#include <string>

#include "engine/audio/audio_source.h"
#include "toolkit/misc/mono_singleton.h"
#include "toolkit/sound/audio_source_pool.h"
#include "toolkit/sound/sound_banks.h"
#include "toolkit/sound/sound_container.h"
#include "toolkit/sound/sound_release.h"

namespace StudioWorbel::Tools {

class GlobalSoundEmmiter : public MonoSingleton<GlobalSoundEmmiter> {
    ENGINE_OBJECT(GlobalSoundEmmiter, MonoSingleton<GlobalSoundEmmiter>)
public:
    static inline const std::string RESOURCE_PATH = "AudioPool";
    static inline const std::string RESOURCE_PATH_FOLDER = "/AudioPools/";
    static Engine::Ref<Engine::GameObject> defaultSource;
    std::string defaultSourceName;  // the default template's name, empty when it is missing

    GlobalSoundEmmiter() { SetWantsUpdates(false); }

    template <class V>
    void Fields(V& v) {
        Base::Fields(v);
    }

    void Init() override;
    // Pools one default source, then records and pools one of each template of the folder.
    void LoadAllAudioSources();

    static Engine::AudioSource* PlaySound(const DataEnum_ClipBank& play, const DataEnum_SourceBank& with,
                                          Engine::Vec3 position = {}, float pitch = 1.0f,
                                          ReleaseCondition releaseCondition = {}, bool loop = false,
                                          SoundStopCallback whenSoundStop = {},
                                          Engine::GameObject* parent = nullptr);
    static Engine::AudioSource* PlaySound(Engine::AudioClip* clip, Engine::Vec3 position = {},
                                          float pitch = 1.0f, ReleaseCondition releaseCondition = {},
                                          bool loop = false, SoundStopCallback whenSoundStop = {},
                                          Engine::GameObject* parent = nullptr);
    // `clip` on the folder template `audioSource`; on a default source when the name is empty or unknown.
    static Engine::AudioSource* PlaySound(Engine::AudioClip* clip, const std::string& audioSource,
                                          Engine::Vec3 position = {}, float pitch = 1.0f,
                                          ReleaseCondition releaseCondition = {}, bool loop = false,
                                          SoundStopCallback whenSoundStop = {},
                                          Engine::GameObject* parent = nullptr);

    // `clip` on a source of `with`, or on a default source when it names no bank.
    static Engine::AudioSource* PlaySound(Engine::AudioClip* clip, const DataEnum_SourceBank& with,
                                          Engine::Vec3 position = {}, float pitch = 1.0f,
                                          ReleaseCondition releaseCondition = {}, bool loop = false,
                                          SoundStopCallback whenSoundStop = {},
                                          Engine::GameObject* parent = nullptr);
    // The container form: a held sound container, or nullptr.
    static std::shared_ptr<SoundContainer> PlaySound(const DataEnum_ClipBank& play,
                                                     const DataEnum_SourceBank& with, Engine::Vec3 position,
                                                     float pitch, bool loop, Engine::GameObject* parent,
                                                     const std::string& speaker);

    // A folder template of that name was loaded.
    bool IsSourceExisting(const std::string& audioSource) const;

    Engine::AudioSource* GetAudioSource(const DataEnum_SourceBank& with);
    Engine::AudioSource* GetAudioSource(const std::string& audioSource);
    Engine::AudioSource* GetAudioSource();

    Engine::Task AutoRelease(Engine::Ref<Engine::AudioSource> source, bool loop = false,
                             ReleaseCondition updateCondition = {}, SoundStopCallback whenSoundStop = {});
    // The release step: when the source still exists, it goes back inactive under the emitter, on stack `id`.
    void ReleaseSound(const std::string& id, Engine::AudioSource* source);
    // Release callbacks of sound containers: the first clears the speaker playing `source`, then releases.
    void ReleaseSpeaker(const std::string& id, const Engine::Ref<Engine::AudioSource>& source);
    void ReleaseContainer(const std::string& id, const Engine::Ref<Engine::AudioSource>& source);
    // The container holding `speaker`, or nullptr.
    SoundContainer* SpeakerOf(const std::string& speaker) const;

    const AudioSourcePool& pool() const { return _pool; }
    const std::map<std::string, Engine::Ref<Engine::GameObject>>& poolSource() const { return _poolSource; }

private:
    Engine::AudioSource* Start(Engine::AudioSource* source, Engine::AudioClip* clip, Engine::Vec3 position,
                               float pitch, ReleaseCondition releaseCondition, bool loop,
                               SoundStopCallback whenSoundStop, Engine::GameObject* parent);

    // The source a bank request plays on (see PlaySound), or nullptr.
    Engine::AudioSource* SourceFor(const ClipBank& bank, const DataEnum_SourceBank& with);
    static Engine::AudioClip* ClipOf(const DataEnum_ClipBank& play);

    AudioSourcePool _pool;
    std::map<std::string, Engine::Ref<Engine::GameObject>> _poolSource;
    std::map<std::string, std::shared_ptr<SoundContainer>> _speakers;
};

}  // namespace StudioWorbel::Tools
