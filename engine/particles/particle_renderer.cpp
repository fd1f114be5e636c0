/*
 * Registers ParticleSystemRenderer with the engine's reflection, adding nothing extra.
 */
#include "engine/particles/particle_renderer.h"

#include "engine/core/reflect.h"
#include "engine/render/material.h"

namespace Engine {

ENGINE_REGISTER(ParticleSystemRenderer) {}

}  // namespace Engine
