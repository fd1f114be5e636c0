// LoadLevel: a world's play button in the menu; a click asks the curtain for the world's scene.
//
//     { "type": "LoadLevel", "scene": "Forest" }      // on an object with a Button
//
// When created it adds its OnClickEvent to the click list of the Button on its own object; without a
// Button it stays inert. A click while the curtain is busy is ignored by the curtain.
//
// The click also records the scene in OpenedWorld, so the menu reopens on the page of the world the child
// just played instead of the first page.
#pragma once

#include <string>

#include "engine/core/component.h"
#include "toolkit/misc/singleton.h"

namespace StudioWorbel::WorbelColors {

// The scene of the world opened last from the menu; it lives for the run, across scene loads (the
// environment's singletons do), and is empty until a world is opened.
class OpenedWorld : public StudioWorbel::Tools::Singleton<OpenedWorld> {
public:
    std::string scene;
};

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
