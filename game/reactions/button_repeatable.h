// ButtonRepeatable: the game's repeatable button, used by the mode buttons of the final view.
//
// A UI button with two event lists: `onPointerDown` when a pointer goes down on it, `onPointerUp` when
// the pointer goes up or leaves it; with `hoverIsPress`, a pointer entering it counts as going down.
// Ordinary clicks (`onClick`) work as for any button. The behaviour is the engine's RepeatableButton; this
// class gives it the name the game's scenes use.
//
//     { "type": "ButtonRepeatable", "hoverIsPress": false,
//       "onPointerDown": [ { "target": "#pad", "component": "Pad", "method": "Hold" } ] }
#pragma once

#include "engine/ui/selectable.h"

namespace StudioWorbel::WorbelColors {

class ButtonRepeatable : public Engine::RepeatableButton {
    ENGINE_OBJECT(ButtonRepeatable, Engine::RepeatableButton)
};

}  // namespace StudioWorbel::WorbelColors
