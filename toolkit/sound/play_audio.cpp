/*
 * Turns a stored request into a call on GlobalSoundEmmiter, checking a banked clip before any
 * pitch is drawn. The banked forms return a container, while playing a given clip returns the bare
 * source and leaves the speaker unused.
 */
#include "toolkit/sound/play_audio.h"

#include "toolkit/sound/global_sound_emmiter.h"

namespace StudioWorbel::Tools {

std::shared_ptr<SoundContainer> PlayAudio::Play(Engine::Vec3 pos, Engine::GameObject* obj) const {
    const ClipBank* bank = play.item.Get();
    // With three clips, indexes 0 to 2 pass, while -1 and 3 return nullptr.
    if (!bank || play.index < 0 || play.index >= static_cast<int>(bank->audioClips.size())) return nullptr;
    return GlobalSoundEmmiter::PlaySound(play, with, pos, DrawPitch(), loop, ParentFor(obj), speaker);
}

std::shared_ptr<SoundContainer> PlayAudio::Play(Engine::GameObject* obj) const {
    if (!Engine::IsAlive(obj)) return nullptr;
    return Play(obj->transform()->position(), obj);
}

Engine::AudioSource* PlayAudio::PlayAudioClip(Engine::AudioClip* clip, Engine::Vec3,
                                              Engine::GameObject* obj) const {
    return GlobalSoundEmmiter::PlaySound(clip, with, {}, DrawPitch(), {}, loop, {}, ParentFor(obj));
}

}  // namespace StudioWorbel::Tools
