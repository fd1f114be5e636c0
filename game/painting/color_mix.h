// The mixing panel: one row per mixing rule of the painter, each showing the two ingredients and the
// result through a Mixture component.
//
//     "ColorMix": { "toCopy": "#row", "instances": 3, "random": true }
//
// When the panel is created, row 0 is `toCopy` itself and the others are clones of it made as children of
// the panel's object; each row is named "Mixture(<primary> + <secondary> = <result>)". `instances` 0 shows
// every rule, otherwise at most that many; `random` shows them in an order shuffled by the engine's
// generator (Engine::Random), the same for the same seed. While the panel is
// enabled the touch manager is paused, so taps on the panel do not paint the scene behind it.
//
// A row's result square is a button: PickResult (bound to its clicks) selects the rule's result colour as
// that colour's palette button would, so a child who sees the colour they want can simply take it.
#pragma once

#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/ui/graphic.h"

namespace StudioWorbel::WorbelColors {

class Mixture : public Engine::Component {
    ENGINE_OBJECT(Mixture, Engine::Component)
public:
    Engine::Ref<Engine::Image> color1;
    Engine::Ref<Engine::Image> color2;
    Engine::Ref<Engine::Image> result;
    std::string resultColor;  // the colour name of `result`, set with the colours

    template <class V>
    void Fields(V& v) {
        Base::Fields(v);
        v("color1", color1);
        v("color2", color2);
        v("result", result);
    }

    // Missing images are skipped.
    void SetColors(Engine::Rgba c1, Engine::Rgba c2, Engine::Rgba r);
    // Selects `resultColor`: through the palette button of that colour when there is one (it shows as
    // selected and the child hears it), else in the painter directly. Nothing without a colour.
    void PickResult();

    Mixture() { SetWantsUpdates(false); }
};

class ColorMix : public Engine::Component {
    ENGINE_OBJECT(ColorMix, Engine::Component)
public:
    Engine::Ref<Engine::GameObject> toCopy;
    int instances = 0;
    bool random = false;

    template <class V>
    void Fields(V& v) {
        Base::Fields(v);
        v("toCopy", toCopy);
        v("instances", instances);
        v("random", random);
    }

    ColorMix() { SetWantsUpdates(false); }

    // The rows, in display order (row 0 is `toCopy`).
    const std::vector<Engine::Ref<Engine::GameObject>>& rows() const { return rows_; }

protected:
    void OnCreate() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    std::vector<Engine::Ref<Engine::GameObject>> rows_;
};

}  // namespace StudioWorbel::WorbelColors
