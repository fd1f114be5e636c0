/*
 * Registers the component with the engine's reflection, adding nothing of its own.
 */
#include "game/shared_copy/random_start_animation.h"

#include "engine/core/reflect.h"

namespace StudioWorbel::WorbelColors {

ENGINE_REGISTER(RandomStartAnimation) {}

}  // namespace StudioWorbel::WorbelColors
