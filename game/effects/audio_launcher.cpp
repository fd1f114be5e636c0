/*
 * Plays one of two configured sounds at the place where the object stands at the moment of the
 * call; both methods are registered by name.
 */
#include "game/effects/audio_launcher.h"

#include "engine/core/reflect.h"
#include "engine/core/transform.h"

namespace StudioWorbel::WorbelColors {

void AudioLauncher::BuildSound() {
    onBuild.Play(transform()->position(), gameObject());
}

void AudioLauncher::FinishSound() {
    onFinish.Play(transform()->position(), gameObject());
}

ENGINE_REGISTER(AudioLauncher) {
    type.Method("BuildSound", &AudioLauncher::BuildSound);
    type.Method("FinishSound", &AudioLauncher::FinishSound);
}

}  // namespace StudioWorbel::WorbelColors
