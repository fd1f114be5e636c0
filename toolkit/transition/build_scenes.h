// BuildScenes: the numbered list of scenes (a build index is a position in it), the built-in resource
// "BuildScenes".
//
//     { "type": "BuildScenes", "scenes": ["Boot", "Menu", "Forest"] }
//     BuildScenes::NameOf(1);   // "Menu"; "" for a number not in the list, or without the resource
#pragma once

#include <string>
#include <vector>

#include "engine/core/resources.h"

namespace StudioWorbel::Tools {

class BuildScenes : public Engine::DataAsset {
    ENGINE_OBJECT(BuildScenes, Engine::DataAsset)
public:
    static constexpr const char* RESOURCE_PATH = "BuildScenes";

    std::vector<std::string> scenes;

    template <class V>
    void Fields(V& v) {
        Base::Fields(v);
        v("scenes", scenes);
    }

    static std::string NameOf(int id);
};

}  // namespace StudioWorbel::Tools
