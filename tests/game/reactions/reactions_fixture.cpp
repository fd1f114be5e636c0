/*
 * Registers the HitCounter component with the engine, listing no fields.
 */
#include "reactions_fixture.h"

#include "engine/core/reflect.h"

namespace ReactionTesting {

ENGINE_REGISTER(HitCounter) {}

}  // namespace ReactionTesting
