/*
 * Walks a transform hierarchy downward by recursion to apply a callback, and upward through the
 * parents to build a path.
 */
#include "toolkit/extensions/transform_extensions.h"

#include <vector>

#include "engine/core/game_object.h"

namespace StudioWorbel::Tools::Extensions {

void RecursiveAction(Engine::Transform* t, const std::function<void(Engine::Transform*)>& action) {
    if (!t || !action) return;
    // Runs before the children are read, so children the action adds to `t` are visited too.
    action(t);
    // The action may reparent children; walk the list as it was.
    const std::vector<Engine::Transform*> children = t->children();
    for (Engine::Transform* child : children) RecursiveAction(child, action);
}

std::string HierarchyPath(const Engine::Transform* t) {
    std::string path;
    for (const Engine::Transform* node = t; node; node = node->parent()) {
        const std::string& name = node->gameObject()->name();
        // Grows from the leaf: "C", then "B/C", then "A/B/C".
        path = path.empty() ? name : name + "/" + path;
    }
    return path;
}

}  // namespace StudioWorbel::Tools::Extensions
