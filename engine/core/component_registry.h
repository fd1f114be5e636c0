// The enabled components of one tracked class (cameras, lights, renderers, canvases, event systems...).
//
// A class asks to be tracked in its registration (`ENGINE_REGISTER(Camera) { type.Tracked(); }`); the
// runtime then keeps every enabled component of that class or a subclass, on an active object, in its
// registry, updated when a component becomes or stops being enabled and active. Per-frame code reads the
// registry instead of searching every object of the scenes:
//
//     for (Camera* camera : Runtime::Current().Enabled<Camera>()) ...
//
// Items come in creation order (by object, then by component), the order a walk over the scene finds them.
// Adding and removing are O(1); the order is restored lazily, on the next read after a change.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace Engine {

class Component;

class ComponentRegistry {
public:
    void Add(Component* component);
    void Remove(Component* component);
    // Enabled components in creation order; valid until the next change.
    const std::vector<Component*>& Items();

private:
    void Tidy();

    std::vector<Component*> items_;  // tombstoned with nullptr until tidied
    size_t tombstones_ = 0;
    bool ordered_ = true;
};

}  // namespace Engine
