// LoadLevel: a world's play button in the menu; a click asks the curtain for the world's scene.
//
//     { "type": "LoadLevel", "scene": "Forest" }      // on an object with a Button
//
// When created it adds its OnClickEvent to the click list of the Button on its own object; without a
// Button it stays inert. A click while the curtain is busy is ignored by the curtain.
#pragma once

#include <string>

#include "engine/core/component.h"

namespace StudioWorbel::WorbelColors {

class LoadLevel : public Engine::Component {
    ENGINE_OBJECT(LoadLevel, Engine::Component)
public:
    std::string scene;

    template <class V>
    void Fields(V& v) {
        Base::Fields(v);
        v("scene", scene);
    }

    void OnClickEvent();

protected:
    void OnCreate() override;
};

}  // namespace StudioWorbel::WorbelColors
