// NextScene: loads a scene at once, replacing the loaded ones, without the curtain.
//
//     event list call: { "target": "#next", "component": "NextScene", "method": "ChangeScene",
//                        "string": "Menu" }
#pragma once

#include <string>

#include "engine/core/component.h"

namespace StudioWorbel::WorbelColors {

class NextScene : public Engine::Component {
    ENGINE_OBJECT(NextScene, Engine::Component)
public:
    void ChangeScene(const std::string& sceneName);
};

}  // namespace StudioWorbel::WorbelColors
