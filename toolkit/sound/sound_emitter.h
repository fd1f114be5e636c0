// SoundEmitter and RemoteSoundEmmiter (toolkit): components that issue PlayAudio requests.
//
//     { "type": "SoundEmitter", "playMode": 1, "resource": [ { "_name": "a", "play": { ... } }, ... ] }
//
// SoundEmitter::Play() picks requests by `playMode`:
//   Random    one drawn uniformly;
//   PingPong  advances `positionPlay` and bounces over the requests: with three, 1, 2, 1, 0, 1, 2 ...;
//   Clamp     `positionPlay` clamped into the list (and kept), without advancing;
//   Loop      advances `positionPlay` round the list, so the first play from 0 is index 1;
//   All       every request;
//   Position  `positionPlay` clamped into the list.
// Each request plays at the emitter's position with the emitter's object; the sounds still playing are
// kept in `containers` for Pause, Resume and Abort. RemoteSoundEmmiter plays its request or a clip on a
// default source, refusing with `preventRepeat` the clip it played last.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "toolkit/sound/play_audio.h"

namespace StudioWorbel::Tools {

class SoundEmitter : public Engine::Component {
    ENGINE_OBJECT(SoundEmitter, Engine::Component)
public:
    enum class Mode { Random = 0, PingPong = 1, Clamp = 2, Loop = 3, All = 4, Position = 5 };

    Mode playMode = Mode::Random;
    std::vector<PlayAudio> resource;
    int positionPlay = 0;
    std::vector<std::shared_ptr<SoundContainer>> containers;

    SoundEmitter() { SetWantsUpdates(false); }

    void Play();
    void PlayAudioClip(const std::string& audioName);
    void PlayAudioClipAtIndex(int audioIndex);
    void PlayAudioClip_Single(Engine::AudioClip* audioName);
    void Pause();
    void Resume();
    void Abort();
    void ResumeElement(SoundContainer& container) { container.Resume(); }
    void AbortElement(SoundContainer& container) { container.Abort(); }
    // Release callback: forgets the first container playing `source`.
    void Released(const std::string& id, const Engine::Ref<Engine::AudioSource>& source);

    template <class V>
    void Fields(V& v) {
        Base::Fields(v);
        v("playMode", playMode);
        v("resource", resource);
        v("positionPlay", positionPlay);
    }

private:
    void PlayAt(int index);
};

class RemoteSoundEmmiter : public Engine::Component {
    ENGINE_OBJECT(RemoteSoundEmmiter, Engine::Component)
public:
    PlayAudio resource;
    bool preventRepeat = false;
    int _lastClipID = -1;

    RemoteSoundEmmiter() { SetWantsUpdates(false); }

    void PlayAudioBank();
    void PlayAudio3D(Engine::AudioClip* clip);
    // The event-list form: anything that is not a clip plays nothing.
    void PlayAudio3D(Engine::Object* clip);

    template <class V>
    void Fields(V& v) {
        Base::Fields(v);
        v("resource", resource);
        v("preventRepeat", preventRepeat);
    }
};

}  // namespace StudioWorbel::Tools
