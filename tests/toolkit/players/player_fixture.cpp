/*
 * Registers TestController in one source file, since several include its header.
 */
#include "player_fixture.h"

#include "engine/core/reflect.h"

namespace PlayerTesting {
ENGINE_REGISTER(TestController) {}
}  // namespace PlayerTesting
