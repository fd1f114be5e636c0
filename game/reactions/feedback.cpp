/*
 * Passes each entry of an index list to the matching TouchCovfefe call, in list order. An empty
 * list does nothing, and an index listed twice is passed twice.
 */
#include "game/reactions/feedback.h"

#include "game/shared_copy/touch_feedback/touch_covfefe.h"

namespace StudioWorbel::WorbelColors::Feedback {

void PlaySounds(TouchCovfefe& cofee, const std::vector<int>& sounds, Engine::GameObject* at) {
    for (int index : sounds) cofee.StartAudio(index, at);
}

void StartMotions(TouchCovfefe& cofee, const std::vector<int>& motions) {
    for (int index : motions) cofee.StartCase(index);
}

void SpawnParticles(TouchCovfefe& cofee, const std::vector<int>& particles, Engine::GameObject* parent,
                    Engine::Vec3 position) {
    for (int index : particles) cofee.StartParticle(index, parent, position);
}

}  // namespace StudioWorbel::WorbelColors::Feedback
