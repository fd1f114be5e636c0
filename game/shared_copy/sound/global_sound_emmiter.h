// GlobalSoundEmmiter: the game's one place where short sounds are started.
//
// A persistent singleton that keeps a pool of audio sources, keyed by the name of the template they were
// cloned from, and never destroys one: a sound takes a source from its template's stack (cloning the
// template when the stack is empty), sets clip, pitch and looping, places the source in the world or under a
// parent object, starts it, and a release task on the CoroutineHolder puts the source back (inactive, under
// the emitter) when the sound is over; see toolkit/sound/sound_release.h for when that is.
//
//     GlobalSoundEmmiter::PlaySound(play, with, hitPoint);                     // from banks
//     GlobalSoundEmmiter::PlaySound(clip, {}, 1.0f, {}, false, {}, bear);      // on a default source, on
//     `bear` GlobalSoundEmmiter::PlaySound(loopClip, {}, 1.0f,
//         [](Engine::AudioSource*) { return done; }, true, [](int clipId) { ... });
//
// The default template is the built-in resource "AudioPool"; one clone of it is pooled at start-up. A
// source reference picks a pooled source by its `trigger` and clones the template at its `index`. With a
// parent, `position` is the source's local position under it; a source destroyed with its parent is not
// returned, and the pool makes a new clone the next time its stack is empty.
//
// Requests that cannot play return nullptr and take no source: no clip bank, a clip index outside the
// bank (both silent); an empty clip slot or a reference that picks no template with an audio source (one
// error line each). A missing "AudioPool" is reported once at start-up; default sounds then do not play.
#pragma once

#include <string>

#include "engine/audio/audio_source.h"
#include "game/shared_copy/sound/sound_banks.h"
#include "toolkit/misc/mono_singleton.h"
#include "toolkit/sound/audio_source_pool.h"
#include "toolkit/sound/sound_release.h"

namespace StudioWorbel::WorbelColors {

using ReleaseCondition = StudioWorbel::Tools::ReleaseCondition;
using SoundStopCallback = StudioWorbel::Tools::SoundStopCallback;

class GlobalSoundEmmiter : public StudioWorbel::Tools::MonoSingleton<GlobalSoundEmmiter> {
    ENGINE_OBJECT(GlobalSoundEmmiter, StudioWorbel::Tools::MonoSingleton<GlobalSoundEmmiter>)
public:
    static inline const std::string RESOURCE_PATH = "AudioPool";
    // The default audio-source template, loaded when the emitter starts (empty when it is missing).
    static Engine::Ref<Engine::GameObject> defaultSource;

    GlobalSoundEmmiter() { SetWantsUpdates(false); }

    template <class V>
    void Fields(V& v) {
        Base::Fields(v);
    }

    // Keeps the emitter across scene loads, loads the default template and pools one clone of it.
    void Init() override;

    // The clip at `play`'s index of its bank, on the source `with` names (else the bank's defaultTemplate,
    // else a default source). The source that plays, or nullptr.
    static Engine::AudioSource* PlaySound(const DataEnum_ClipBank& play, const DataEnum_SourceBank& with,
                                          Engine::Vec3 position = {}, float pitch = 1.0f,
                                          ReleaseCondition releaseCondition = {}, bool loop = false,
                                          SoundStopCallback whenSoundStop = {},
                                          Engine::GameObject* parent = nullptr);
    // `clip` on a default source.
    static Engine::AudioSource* PlaySound(Engine::AudioClip* clip, Engine::Vec3 position = {},
                                          float pitch = 1.0f, ReleaseCondition releaseCondition = {},
                                          bool loop = false, SoundStopCallback whenSoundStop = {},
                                          Engine::GameObject* parent = nullptr);

    // A ready (active) source for the reference, or for the default template; nullptr when none can be had.
    Engine::AudioSource* GetAudioSource(const DataEnum_SourceBank& with);
    Engine::AudioSource* GetAudioSource();

    // The release task of one started source (it starts the source in its first step).
    Engine::Task AutoRelease(Engine::Ref<Engine::AudioSource> source, bool loop = false,
                             ReleaseCondition updateCondition = {}, SoundStopCallback whenSoundStop = {});

    const StudioWorbel::Tools::AudioSourcePool& pool() const { return _pool; }

private:
    // Steps shared by both PlaySound forms once a source is in hand.
    Engine::AudioSource* Start(Engine::AudioSource* source, Engine::AudioClip* clip, Engine::Vec3 position,
                               float pitch, ReleaseCondition releaseCondition, bool loop,
                               SoundStopCallback whenSoundStop, Engine::GameObject* parent);

    StudioWorbel::Tools::AudioSourcePool _pool;
};

}  // namespace StudioWorbel::WorbelColors
