// ColorsMenu: the level menu's palette. The decorative menu objects (ObjectMenu) take a random colour of
// `colors` whenever they unfold or are tapped, and play the tap's sounds and particles through the
// feedback component (TouchCovfefe) on this object.
//
//     Engine::Rgba c = ColorsMenu::Instance()->GetColor();   // magenta when `colors` is empty
//     ColorsMenu::Instance()->PaintHere(hit.point);
#pragma once

#include <vector>

#include "engine/math/math.h"
#include "game/shared_copy/touch_feedback/touch_covfefe.h"
#include "toolkit/misc/mono_singleton.h"

namespace StudioWorbel::WorbelColors {

class ColorsMenu : public StudioWorbel::Tools::MonoSingleton<ColorsMenu> {
    ENGINE_OBJECT(ColorsMenu, StudioWorbel::Tools::MonoSingleton<ColorsMenu>)
public:
    std::vector<Engine::Rgba> colors;
    std::vector<int> onPaintSound;     // indices into the feedback component's sounds
    std::vector<int> onPaintParticle;  // indices into its particle templates

    template <class V>
    void Fields(V& v) {
        Base::Fields(v);
        v("colors", colors);
        v("onPaintSound", onPaintSound);
        v("onPaintParticle", onPaintParticle);
    }

    // A colour of `colors` drawn uniformly; magenta when there is none.
    Engine::Rgba GetColor() const;
    // The sounds at this object's position and the particles at `pos` (unrotated, no parent, 4 s).
    void PaintHere(Engine::Vec3 pos);

    ColorsMenu() { SetWantsUpdates(false); }

    TouchCovfefe* cofee() const { return cofee_.Get(); }

protected:
    void OnCreate() override;

private:
    Engine::Ref<TouchCovfefe> cofee_;
};

}  // namespace StudioWorbel::WorbelColors
