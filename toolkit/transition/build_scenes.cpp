/*
 * Turns a build index into a scene name, asking for the list on each call and testing it for null
 * before reading its size.
 */
#include "toolkit/transition/build_scenes.h"

#include "engine/core/reflect.h"

namespace StudioWorbel::Tools {

std::string BuildScenes::NameOf(int id) {
    const BuildScenes* list = Engine::Resources::Load<BuildScenes>(RESOURCE_PATH);
    if (!list || id < 0 || static_cast<size_t>(id) >= list->scenes.size()) return "";
    return list->scenes[static_cast<size_t>(id)];
}

ENGINE_REGISTER(BuildScenes) {}

}  // namespace StudioWorbel::Tools
