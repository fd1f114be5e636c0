// PooledAudioManager: the toolkit's scene-bound sound service, built on the shared audio-source pool.
//
// At start it pools one inactive clone of the default template "AudioPool" and one (active) clone of every
// template of the built-in folder "/AudioPools/" that carries an audio source on its root; later sounds
// take sources from those stacks, cloning only when a stack is empty. It belongs to the scene in which it
// was first used: a scene change destroys it with its sources, and the next use makes a fresh one.
//
// Sounds play in two ways:
//   - as framework players (PlaySound(play, with, ...) and AudioContainer), which can be paused, resumed
//     and aborted, and release their source back to the pool when over;
//     auto p = PooledAudioManager::PlaySound(play, {}, position);
//   - in the flow-control forms, which start the sound and hand back its source, released by the same
//     release task as the game's emitter (toolkit/sound/sound_release.h).
//     PooledAudioManager::PlaySoundFlowControl(clip, position, 1.0f, {}, false, {}, nullptr, "Soft");
//
// A speaker is a named channel that holds one player: a new sound on a speaker aborts the one it held
// (it stops at its next update), and when a speaker's sound is released the speaker is cleared. Requests
// that cannot play (no clip bank, an index outside it, an empty clip slot) return nothing and take no
// source. A missing "AudioPool" is reported once, at start; default sources are then not available.
#pragma once

#include <map>
#include <memory>
#include <string>

#include "engine/audio/audio_source.h"
#include "toolkit/audio/audio_banks.h"
#include "toolkit/audio/audio_player.h"
#include "toolkit/misc/mono_singleton.h"
#include "toolkit/sound/audio_source_pool.h"
#include "toolkit/sound/sound_release.h"

namespace StudioWorbel::Tools {

class PooledAudioManager : public MonoSingleton<PooledAudioManager> {
    ENGINE_OBJECT(PooledAudioManager, MonoSingleton<PooledAudioManager>)
public:
    static inline const std::string RESOURCE_PATH = "AudioPool";
    static inline const std::string RESOURCE_PATH_FOLDER = "/AudioPools/";
    static Engine::Ref<Engine::GameObject> defaultSource;
    static std::string defaultSourceName;

    PooledAudioManager() { SetWantsUpdates(false); }

    template <class V>
    void Fields(V& v) {
        Base::Fields(v);
    }

    void Init() override;

    // The framework form: a held player, or nullptr. `selfManaged` has no effect.
    static std::shared_ptr<AudioPlayer> PlaySound(const DataEnum_AudioClipBank& play,
                                                  const DataEnum_AudioSourceBank& with = {},
                                                  Engine::Vec3 position = {}, float pitch = 1.0f,
                                                  bool loop = false, Engine::GameObject* parent = nullptr,
                                                  const std::string& speaker = {}, bool selfManaged = false);
    // Bank form with the release task; `speaker` has no effect.
    static Engine::AudioSource* PlaySoundFlowControl(const DataEnum_AudioClipBank& play,
                                                     const DataEnum_AudioSourceBank& with,
                                                     Engine::Vec3 position = {}, float pitch = 1.0f,
                                                     ReleaseCondition releaseCondition = {},
                                                     bool loop = false, SoundStopCallback whenSoundStop = {},
                                                     Engine::GameObject* parent = nullptr,
                                                     const std::string& speaker = {});
    // `clip` on the folder template `audioSource`, or on a default source when it names none.
    static Engine::AudioSource* PlaySoundFlowControl(Engine::AudioClip* clip, Engine::Vec3 position = {},
                                                     float pitch = 1.0f,
                                                     ReleaseCondition releaseCondition = {},
                                                     bool loop = false, SoundStopCallback whenSoundStop = {},
                                                     Engine::GameObject* parent = nullptr,
                                                     const std::string& audioSource = {});
    // `clip` on a source of `with` (a default source when it names no bank).
    static Engine::AudioSource* PlaySound(Engine::AudioClip* clip, const DataEnum_AudioSourceBank& with,
                                          Engine::Vec3 position = {}, float pitch = 1.0f,
                                          ReleaseCondition releaseCondition = {}, bool loop = false,
                                          SoundStopCallback whenSoundStop = {},
                                          Engine::GameObject* parent = nullptr);
    // Sets up and starts `source` with its release task; `speaker` has no effect.
    static Engine::AudioSource* PlaySound(Engine::AudioClip* clip, Engine::AudioSource* source,
                                          Engine::Vec3 position, float pitch,
                                          ReleaseCondition releaseCondition, bool loop,
                                          SoundStopCallback whenSoundStop, Engine::GameObject* parent,
                                          const std::string& speaker = {});

    Engine::AudioSource* GetAudioSource();
    Engine::AudioSource* GetAudioSource(const DataEnum_AudioSourceBank& with);
    Engine::AudioSource* GetAudioSource(const std::string& with);
    Engine::AudioSource* GetAudioSource_SelfManaged(const DataEnum_AudioClipBank& play,
                                                    const DataEnum_AudioSourceBank& with);
    bool IsSourceExisting(const std::string& audioSourceLookingFor) const;

    // Release callbacks of audio players.
    void ReleaseSpeaker(Player& item);
    void ReleaseSound(Player& item);

    Engine::Task AutoRelease(Engine::Ref<Engine::AudioSource> source, bool loop = false,
                             ReleaseCondition updateCondition = {}, SoundStopCallback whenSoundStop = {});

    const AudioSourcePool& pool() const { return _pool; }
    // The player holding `speaker`, or nullptr.
    AudioPlayer* SpeakerOf(const std::string& speaker) const;

private:
    AudioSourcePool _pool;
    std::map<std::string, Engine::Ref<Engine::GameObject>> _poolSource;
    std::map<std::string, std::shared_ptr<AudioPlayer>> _speakers;
    std::map<const Player*, std::string> _speakerReverseLookup;
};

}  // namespace StudioWorbel::Tools
