/*
 * Turns a container's settings into one PlaySound() call on the pooled audio manager, then rewires
 * the player's release when the source is to leave the pool.
 */
#include "toolkit/audio/audio_controller.h"

#include "engine/core/reflect.h"
#include "toolkit/audio/pooled_audio_manager.h"

namespace StudioWorbel::Tools {

std::shared_ptr<AudioPlayer> AudioContainer::Play(Engine::GameObject* obj) {
    return Play(obj, useRandomPitch ? slider.Random() : Pitch);
}

std::shared_ptr<AudioPlayer> AudioContainer::Play(Engine::GameObject* obj, float pitch) {
    const AudioClipBank* bank = play.Item();
    if (!bank || !bank->Contains(play.Index())) return nullptr;
    // Without a live object the sound plays at the origin, unparented.
    const Engine::Vec3 position = Engine::IsAlive(obj) ? obj->transform()->position() : Engine::Vec3{};
    Engine::GameObject* parent = attachToObject && Engine::IsAlive(obj) ? obj : nullptr;
    // An empty channel makes PlaySound() skip the speaker bookkeeping.
    const std::string& channel = useSpeaker ? speaker.value : std::string();
    std::shared_ptr<AudioPlayer> player =
        PooledAudioManager::PlaySound(play, with, position, pitch, loop, parent, channel);
    if (player && detachFromPool) {
        // The manager's own callback goes first; otherwise the pool would take back a source that
        // the new callback then destroys.
        player->onRelease.Clear();
        player->onRelease.Add([](Player& p) {
            if (Engine::AudioSource* source = static_cast<AudioPlayer&>(p).elements.Get())
                Engine::Object::Destroy(source->gameObject());
        });
        if (!attachToObject)
            if (Engine::AudioSource* source = player->elements.Get()) source->transform()->SetParent(nullptr);
    }
    return player;
}

ENGINE_REGISTER(AudioController) {}

}  // namespace StudioWorbel::Tools
