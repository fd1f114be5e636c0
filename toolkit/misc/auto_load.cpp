/*
 * Registers AutoLoad with the engine's reflection; the registration body is empty.
 */
#include "toolkit/misc/auto_load.h"

#include "engine/core/reflect.h"

namespace StudioWorbel::Tools {

ENGINE_REGISTER(AutoLoad) {}

}  // namespace StudioWorbel::Tools
