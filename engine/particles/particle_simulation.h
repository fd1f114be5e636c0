// The particle simulation system: steps every active, enabled ParticleSystem once per frame in the
// animation phase (after the animators), with the scaled delta.
#pragma once

#include <vector>

#include "engine/core/object.h"
#include "engine/core/runtime.h"

namespace Engine {

class ParticleSystem;

class ParticleSimulation : public EngineSystem {
public:
    static ParticleSimulation* Current();  // nullptr without a runtime

    void Add(ParticleSystem* system);
    void Remove(ParticleSystem* system);
    // Live, enabled systems on active objects, in the order they were enabled (the draw pass reads it).
    std::vector<ParticleSystem*> Systems() const;

    void OnAnimation() override;

private:
    std::vector<Ref<ParticleSystem>> systems_;
};

}  // namespace Engine
