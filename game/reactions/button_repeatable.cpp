/*
 * Registers ButtonRepeatable with the reflection system, adding no methods.
 */
#include "game/reactions/button_repeatable.h"

#include "engine/core/reflect.h"

namespace StudioWorbel::WorbelColors {

ENGINE_REGISTER(ButtonRepeatable) {}

}  // namespace StudioWorbel::WorbelColors
