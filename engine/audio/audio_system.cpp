/*
 * Keeps the process-wide lists of sources and listeners, turns them into voices with stereo gains,
 * and gives those voices to an SDL callback that mixes them on SDL's audio thread. Each frame,
 * OnFrameBegin moves the play positions and OnFrameEnd rebuilds the voice list and swaps it in
 * under the device lock. Play positions therefore exist twice: the sources' own, driven by the
 * frame clock, and the device's, which win for a sound already being mixed. Without a device only
 * the sources' positions move, and MixForTest renders from them.
 */
#include "engine/audio/audio_system.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/audio/audio_source.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"

namespace Engine {

namespace {

// Non-owning pointers, built on first use. They belong to the process and not to one AudioSystem,
// which is why Register and Unregister can be static.
std::vector<AudioSource*>& Sources() {
    static std::vector<AudioSource*> s;
    return s;
}
std::vector<AudioListener*>& Listeners() {
    static std::vector<AudioListener*> l;
    return l;
}

template <class T>
void AddOnce(std::vector<T*>& list, T* item) {
    if (std::find(list.begin(), list.end(), item) == list.end()) list.push_back(item);
}
template <class T>
void RemoveItem(std::vector<T*>& list, T* item) {
    list.erase(std::remove(list.begin(), list.end(), item), list.end());
}

const bool registered = [] {
    Runtime::RegisterSystemFactory(500, [](Runtime& r) { return std::make_unique<AudioSystem>(r); });
    // The second hook empties both lists, so pointers registered under one runtime are not walked
    // under another.
    Runtime::RegisterLifetimeHooks([] {},
                                   [] {
                                       Sources().clear();
                                       Listeners().clear();
                                   });
    return true;
}();

struct Gains {
    float left = 1.0f, right = 1.0f;
};

// Distance roll-off (inverse, held beyond maxDistance) and a linear balance from the listener's right axis,
// faded in by spatialBlend. A centred sound keeps full gain on both sides.
Gains SpatialGains(const AudioSource& s, const Transform* listener) {
    float blend = std::clamp(s.spatialBlend, 0.0f, 1.0f);
    if (!listener || blend <= 0.0f) return {};
    Vec3 offset = s.transform()->position() - listener->position();
    float distance = offset.Length();
    // The floor keeps the division below away from 0/0 when minDistance is 0 and the source sits
    // on the listener.
    float minD = std::max(s.minDistance, 1e-4f);
    float maxD = std::max(s.maxDistance, minD);
    float attenuation = minD / std::clamp(distance, minD, maxD);
    float pan = distance > 1e-6f ? Vec3::Dot(offset / distance, listener->right()) : 0.0f;
    // With minDistance 1, distance 4 and blend 0.5, attenuation is 0.25 and gain is 1 - 0.75 * 0.5
    // = 0.625. If the source lies exactly to the right, pan is 0.5, giving left 0.3125 and right
    // 0.625.
    float gain = 1.0f + (attenuation - 1.0f) * blend;
    pan = std::clamp(pan * blend, -1.0f, 1.0f);
    return {gain * (pan > 0.0f ? 1.0f - pan : 1.0f), gain * (pan < 0.0f ? 1.0f + pan : 1.0f)};
}

}  // namespace

AudioSystem::AudioSystem(Runtime& runtime) : runtime_(runtime) {}

AudioSystem::~AudioSystem() {
    CloseDevice();
}

AudioSystem* AudioSystem::Current() {
    Runtime* r = Runtime::TryCurrent();
    return r ? r->GetSystem<AudioSystem>() : nullptr;
}

void AudioSystem::Register(AudioSource* source) {
    AddOnce(Sources(), source);
}
void AudioSystem::Unregister(AudioSource* source) {
    RemoveItem(Sources(), source);
}
void AudioSystem::Register(AudioListener* listener) {
    AddOnce(Listeners(), listener);
}
void AudioSystem::Unregister(AudioListener* listener) {
    RemoveItem(Listeners(), listener);
}

void AudioSystem::SetOutputRate(int rate) {
    // The callback reads outputRate_ on the audio thread and the device was opened at that rate,
    // so it stays fixed while a device is open.
    if (rate > 0 && !device_) outputRate_ = rate;
}

void AudioSystem::NotePlay() {
    if (!deviceTried_ && !runtime_.options().headless) OpenDevice();
}

bool AudioSystem::OpenDevice() {
    if (device_) return true;
    if (deviceTried_) return false;
    // Set before the attempt, so a failure is neither retried nor logged again on later plays.
    // CloseDevice leaves it set, so a closed device is not reopened.
    deviceTried_ = true;
    std::string why;
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        why = SDL_GetError();
    } else {
        audioInitialised_ = true;
        SDL_AudioSpec want{}, have{};
        want.freq = outputRate_;
        want.format = AUDIO_F32SYS;
        want.channels = 2;
        want.samples = 1024;
        want.callback = &AudioSystem::Callback;
        want.userdata = this;
        // Allowing no changes (the last 0) makes SDL convert to the hardware's format itself, so
        // the callback can rely on stereo floats at outputRate_.
        device_ = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
        if (!device_) why = SDL_GetError();
    }
    if (!device_) {
        Log::Warning("Audio: no output device (" + why + "); the game goes on without sound");
        if (audioInitialised_) SDL_QuitSubSystem(SDL_INIT_AUDIO);
        audioInitialised_ = false;
        return false;
    }
    // SDL opens devices paused; the callback starts running only from here.
    SDL_PauseAudioDevice(device_, 0);
    return true;
}

void AudioSystem::CloseDevice() {
    // Closing comes before the subsystem quits, and no callback runs after it returns, so
    // deviceVoices_ can then be destroyed. Repeated calls do nothing, as both flags are reset.
    if (device_) SDL_CloseAudioDevice(device_);
    device_ = 0;
    if (audioInitialised_) SDL_QuitSubSystem(SDL_INIT_AUDIO);
    audioInitialised_ = false;
}

void AudioSystem::Callback(void* self, uint8_t* stream, int length) {
    auto* system = static_cast<AudioSystem*>(self);
    auto& voices = system->deviceVoices_;
    // Finished voices stay listed until the next hand-off, so a sound the main thread still counts as
    // playing is not started over.
    const int frames = length / static_cast<int>(2 * sizeof(float));
    MixVoices(voices, reinterpret_cast<float*>(stream), frames, system->outputRate_);
    system->deviceFramesMixed_ += static_cast<uint64_t>(frames);
}

Transform* AudioSystem::listener() const {
    // With several active listeners, the one registered first wins.
    for (AudioListener* l : Listeners())
        if (l->isActiveAndEnabled()) return l->transform();
    GameObject* camera = GameObject::FindWithTag("MainCamera");
    return camera ? camera->transform() : nullptr;
}

std::vector<AudioVoice> AudioSystem::BuildVoices() const {
    std::vector<AudioVoice> voices;
    const Transform* ear = listener();
    for (AudioSource* s : Sources()) {
        // A paused or muted source loses its one-shots here too. After unmuting, its voices have
        // no counterpart on the device and so start from the source's current position.
        if (!s->isActiveAndEnabled() || s->isPaused() || s->mute || AudioSource::IsGroupMuted(s->group))
            continue;
        Gains g = SpatialGains(*s, ear);
        float volume = std::clamp(s->volume, 0.0f, 1.0f);
        auto add = [&](AudioClip* clip, double position, float scale, uint32_t id, uint32_t serial,
                       bool loop) {
            AudioVoice v;
            // Instance id in the high half, sound id in the low half: source 7 with one-shot 3
            // gives 0x0000000700000003. Id 0 stands for the main clip.
            v.key = (static_cast<uint64_t>(s->GetInstanceID()) << 32) | id;
            v.serial = serial;
            v.samples = clip->sharedData();
            v.channels = clip->channels();
            v.frequency = clip->frequency();
            v.position = position;
            v.pitch = std::max(0.0f, s->pitch);
            v.loop = loop;
            v.gainLeft = g.left * volume * scale;
            v.gainRight = g.right * volume * scale;
            voices.push_back(std::move(v));
        };
        if (s->isPlaying())
            if (AudioClip* clip = s->clip.Get()) add(clip, s->position(), 1.0f, 0, s->playSerial(), s->loop);
        for (const AudioSource::OneShot& o : s->oneShots())
            if (AudioClip* clip = o.clip.Get())
                add(clip, o.position, std::max(0.0f, o.volume), o.id, 0, false);
    }
    return voices;
}

std::vector<float> AudioSystem::MixForTest(int frames) const {
    std::vector<AudioVoice> voices = BuildVoices();
    std::vector<float> out(2 * static_cast<size_t>(std::max(frames, 0)));
    MixVoices(voices, out.data(), std::max(frames, 0), outputRate_);
    return out;
}

void AudioSystem::OnFrameBegin() {
    float dt = Time::unscaledDeltaTime();
    // Advancing can stop a source, which never unregisters it; a copy keeps the walk safe all the same.
    std::vector<AudioSource*> sources = Sources();
    for (AudioSource* s : sources) s->Advance(dt);
}

void AudioSystem::OnFrameEnd() {
    if (!device_) return;
    std::vector<AudioVoice> next = BuildVoices();
    SDL_LockAudioDevice(device_);
    // The device's own positions are the audible truth; only new sounds and jumps take the frame's.
    for (AudioVoice& v : next) {
        // A restart or seek changes the serial, so the match fails and the voice keeps the
        // source's new position.
        for (const AudioVoice& old : deviceVoices_)
            if (old.key == v.key && old.serial == v.serial) {
                v.position = old.position;
                v.finished = old.finished;
                break;
            }
    }
    // The old list ends up in `next` and is freed after the unlock, on this thread, which keeps
    // the callback's wait short.
    deviceVoices_.swap(next);
    SDL_UnlockAudioDevice(device_);
}

void AudioSystem::OnShutdown() {
    CloseDevice();
}

}  // namespace Engine
