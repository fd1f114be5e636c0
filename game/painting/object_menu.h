// ObjectMenu: a decorative object of the level menu that floods with a random menu colour (ColorsMenu)
// when tapped, the same way a part of a colourable object does (see fillable_part.h).
//
//     "ObjectMenu": { "isTouchable": true, "time": 1, "timeMultiplier": 2 }
//
// It sets itself up once, before its first frame or at the first Unfold, whichever comes first: it
// collects its renderers, swaps its colliders for exact ones when it is touchable, and takes a random menu
// colour. Unfold (called by the level menu when the page opens) gives it a new random colour. A tap plays
// the menu palette's sound and particles at the hit and starts (or hurries) a fill; a cancelled press
// leaves it touchable.
//
// On a page of the level menu it takes presses only while the page is open: Fold (the page turns away)
// makes it untouchable at once and forgets a press it was tracking; after Unfold it waits until the
// page's animator has played its open state (SetPage) to the end, so a tap never floods a decoration
// that is folded flat or still unfolding.
#pragma once

#include <string>

#include "engine/animation/animator.h"
#include "game/painting/fillable_part.h"

namespace StudioWorbel::WorbelColors {

class ObjectMenu : public FillablePart {
    ENGINE_OBJECT(ObjectMenu, FillablePart)
public:
    bool isTouchable = false;
    Engine::Rgba actual = Engine::Rgba::White;  // colour of the running fill's end

    template <class V>
    void Fields(V& v) {
        Base::Fields(v);
        v("isTouchable", isTouchable);
    }

    void Unfold();
    void Fold();
    // The page whose `openState` must have played to its end before the object takes presses.
    void SetPage(Engine::Animator* page, const std::string& openState);
    // Writes "_Color" on every renderer.
    void SetColor(Engine::Rgba newColor);
    void LaunchFilling(const Engine::RaycastHit& hit) override;

    bool started() const { return started_; }

    bool Enabled() const override { return isTouchable && !folded_ && PageOpen(); }
    void Enabled(bool value) override { isTouchable = value; }
    void OnRelease(const PointerData& pe) override;

protected:
    void OnStart() override { Setup(); }
    void ApplyFinalColor() override { SetColor(actual); }

private:
    void Setup();
    bool PageOpen() const;
    bool started_ = false;
    bool folded_ = false;
    Engine::Ref<Engine::Animator> page_;
    std::string openState_;
};

}  // namespace StudioWorbel::WorbelColors
