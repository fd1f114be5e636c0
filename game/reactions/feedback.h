// The reactions' calls into a feedback component (TouchCovfefe), by lists of indices.
//
// An index outside the component's lists does nothing there but log an error; the other indices still
// play.
#pragma once

#include <vector>

#include "engine/math/math.h"

namespace Engine {
class GameObject;
}

namespace StudioWorbel::WorbelColors {

class TouchCovfefe;

namespace Feedback {
// Each sound at `at`'s position, with `at` as the sounding object.
void PlaySounds(TouchCovfefe& cofee, const std::vector<int>& sounds, Engine::GameObject* at);
// Each prepared motion.
void StartMotions(TouchCovfefe& cofee, const std::vector<int>& motions);
// Each particle at `position`, as a child of `parent`.
void SpawnParticles(TouchCovfefe& cofee, const std::vector<int>& particles, Engine::GameObject* parent,
                    Engine::Vec3 position);
}  // namespace Feedback

}  // namespace StudioWorbel::WorbelColors
