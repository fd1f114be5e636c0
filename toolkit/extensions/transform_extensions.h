// Walks over a transform hierarchy.
//
//     RecursiveAction(root, [](Transform* t) { t->gameObject()->SetLayer(5); });   // root, then children
//     HierarchyPath(t);   // "A/B/C" for C under B under the root A
#pragma once

#include <functional>
#include <string>

#include "engine/core/transform.h"

namespace StudioWorbel::Tools::Extensions {

// Calls `action` on `t`, then on each child subtree in child order.
void RecursiveAction(Engine::Transform* t, const std::function<void(Engine::Transform*)>& action);
// The older spelling, kept for callers that use it.
inline void RecusiveAction(Engine::Transform* t, const std::function<void(Engine::Transform*)>& action) {
    RecursiveAction(t, action);
}

std::string HierarchyPath(const Engine::Transform* t);

}  // namespace StudioWorbel::Tools::Extensions
