/*
 * Chooses PlayAudio requests and issues them from a component's position. In SoundEmitter, the
 * play modes and the lookups by name or index all end in PlayAt, which stores the started
 * container and subscribes Released to drop it again, so Pause, Resume and Abort act on what is
 * still held. RemoteSoundEmmiter holds no containers and remembers just the last clip's hash.
 */
#include "toolkit/sound/sound_emitter.h"

#include <algorithm>

#include "engine/core/reflect.h"
#include "engine/math/mathf.h"
#include "engine/math/random.h"
#include "toolkit/sound/global_sound_emmiter.h"

namespace StudioWorbel::Tools {

void SoundEmitter::PlayAt(int index) {
    if (index < 0 || index >= static_cast<int>(resource.size())) return;
    std::shared_ptr<SoundContainer> c =
        resource[static_cast<size_t>(index)].Play(transform()->position(), gameObject());
    // A request that cannot play gives no container, so nothing is subscribed or stored.
    if (!c) return;
    c->onRelease.Add<&SoundEmitter::Released>(this);
    containers.push_back(std::move(c));
}

void SoundEmitter::Play() {
    const int n = static_cast<int>(resource.size());
    // An empty list must leave here: the modulo below would divide by zero and the clamps would
    // get an upper bound of -1.
    if (n == 0) return;
    switch (playMode) {
        case Mode::Random:
            PlayAt(Engine::Random::Range(0, n));
            break;
        case Mode::PingPong: {
            // The counter keeps rising and is folded only for the lookup: with three requests, 3
            // plays index 1 and 4 plays index 0.
            ++positionPlay;
            const int last = n - 1;
            // A single request makes the bounce length 0, so index 0 is used without calling
            // PingPong.
            PlayAt(last <= 0 ? 0
                             : static_cast<int>(Engine::Mathf::PingPong(static_cast<float>(positionPlay),
                                                                        static_cast<float>(last))));
            break;
        }
        case Mode::Clamp:
            positionPlay = std::clamp(positionPlay, 0, n - 1);
            PlayAt(positionPlay);
            break;
        case Mode::Loop:
            // Adding n before the second modulo brings a negative position into range: with n = 3,
            // -5 becomes -4, then -1, then 2.
            positionPlay = ((positionPlay + 1) % n + n) % n;
            PlayAt(positionPlay);
            break;
        case Mode::All:
            for (int i = 0; i < n; ++i) PlayAt(i);
            break;
        case Mode::Position:
            // Unlike Clamp, this leaves the field alone: with three requests, 7 plays index 2 and
            // stays 7.
            PlayAt(std::clamp(positionPlay, 0, n - 1));
            break;
    }
}

// The first request with a matching name wins, and an unknown name plays nothing.
void SoundEmitter::PlayAudioClip(const std::string& audioName) {
    for (size_t i = 0; i < resource.size(); ++i)
        if (resource[i].name() == audioName) {
            PlayAudioClipAtIndex(static_cast<int>(i));
            return;
        }
}

void SoundEmitter::PlayAudioClipAtIndex(int audioIndex) {
    PlayAt(audioIndex);
}

// Borrows the current request's source bank, pitch and parent for the given clip, or uses a
// default source when the position is outside the list. The sound is not added to containers, so
// Pause, Resume and Abort do not reach it.
void SoundEmitter::PlayAudioClip_Single(Engine::AudioClip* audioName) {
    if (positionPlay >= 0 && positionPlay < static_cast<int>(resource.size())) {
        resource[static_cast<size_t>(positionPlay)].PlayAudioClip(audioName, transform()->position(),
                                                                  gameObject());
        return;
    }
    GlobalSoundEmmiter::PlaySound(audioName, transform()->position());
}

void SoundEmitter::Pause() {
    for (const auto& c : std::vector<std::shared_ptr<SoundContainer>>(containers)) c->Pause();
}

void SoundEmitter::Resume() {
    for (const auto& c : std::vector<std::shared_ptr<SoundContainer>>(containers)) c->Resume();
}

void SoundEmitter::Abort() {
    // Iterates over a copy because Released erases from containers, which would invalidate the
    // loop if it ran during an abort. The copied pointers also keep each container alive until the
    // loop ends.
    for (const auto& c : std::vector<std::shared_ptr<SoundContainer>>(containers)) c->Abort();
}

void SoundEmitter::Released(const std::string&, const Engine::Ref<Engine::AudioSource>& source) {
    auto it = std::find_if(containers.begin(), containers.end(),
                           [&](const std::shared_ptr<SoundContainer>& c) { return c->elements == source; });
    if (it != containers.end()) containers.erase(it);
}

void RemoteSoundEmmiter::PlayAudioBank() {
    resource.Play(transform()->position(), gameObject());
}

void RemoteSoundEmmiter::PlayAudio3D(Engine::AudioClip* clip) {
    if (!Engine::IsAlive(clip)) return;
    // Clips A, A, B, A play as A, B, A, since just the latest hash is compared.
    if (preventRepeat && clip->GetHashCode() == _lastClipID) return;
    GlobalSoundEmmiter::PlaySound(clip, std::string(), transform()->position());
    _lastClipID = clip->GetHashCode();
}

void RemoteSoundEmmiter::PlayAudio3D(Engine::Object* clip) {
    PlayAudio3D(dynamic_cast<Engine::AudioClip*>(clip));
}

ENGINE_REGISTER_AS(SoundEmitter, "Tools.SoundEmitter") {
    type.Method("Play", &SoundEmitter::Play);
    type.Method("PlayAudioClip", &SoundEmitter::PlayAudioClip);
    type.Method("PlayAudioClipAtIndex", &SoundEmitter::PlayAudioClipAtIndex);
    type.Method("Pause", &SoundEmitter::Pause);
    type.Method("Resume", &SoundEmitter::Resume);
    type.Method("Abort", &SoundEmitter::Abort);
}

ENGINE_REGISTER_AS(RemoteSoundEmmiter, "Tools.RemoteSoundEmmiter") {
    type.Method("PlayAudioBank", &RemoteSoundEmmiter::PlayAudioBank);
    // The cast selects the Object overload, as the bare name is ambiguous.
    type.Method("PlayAudio3D",
                static_cast<void (RemoteSoundEmmiter::*)(Engine::Object*)>(&RemoteSoundEmmiter::PlayAudio3D));
}

}  // namespace StudioWorbel::Tools
