/*
 * Registers OnClick for reflection; its behaviour is inline in the class.
 */
#include "game/painting/on_click.h"

#include "engine/core/reflect.h"

namespace StudioWorbel::WorbelColors {

ENGINE_REGISTER(OnClick) {}

}  // namespace StudioWorbel::WorbelColors
