// ColorButton: one palette colour on screen. Pressing it selects its colour in the painter.
//
//     "ColorButton": { "colorToUse": "Red", "defaultButton": true,
//                      "onClick": { "item": "#red", "trigger": "Select", "type": 9 },
//                      "onDeselect": { "item": "#red", "trigger": "Deselect", "type": 9 } }
//
// Before its first frame the button tints its image (default: the image on its own object) with its
// colour, adds OnClick to its UI button's clicks (default: the button on its own object), and, when it is
// the default button, runs OnClick once.
//
// OnClick cancels every scene press waiting for its release (a tap that started on an object and ended on
// the palette does not paint). When the colour is already the selected one nothing else happens;
// otherwise it is selected, `onClick` plays, and a wait on the CoroutineHolder plays `onDeselect` once
// another colour has been selected (checked once per frame; it keeps waiting while there is no painter,
// and ends silently when the button is destroyed).
#pragma once

#include <string>

#include "engine/core/component.h"
#include "engine/ui/graphic.h"
#include "engine/ui/selectable.h"
#include "game/shared_copy/data_records.h"

namespace StudioWorbel::WorbelColors {

class ColorButton : public Engine::Component {
    ENGINE_OBJECT(ColorButton, Engine::Component)
public:
    bool defaultButton = false;
    std::string colorToUse;
    Engine::Ref<Engine::Image> image;
    Engine::Ref<Engine::Button> button;
    DataEnum_Animation onClick;
    DataEnum_Animation onDeselect;

    template <class V>
    void Fields(V& v) {
        Base::Fields(v);
        v("defaultButton", defaultButton);
        v("colorToUse", colorToUse);
        v("image", image);
        v("button", button);
        v("onClick", onClick);
        v("onDeselect", onDeselect);
    }

    void OnClick();

    ColorButton() { SetWantsUpdates(false); }

protected:
    void OnStart() override;
};

}  // namespace StudioWorbel::WorbelColors
