// PartTouch: one part of a colourable object. Tapping it floods it with the colour that results from
// painting the selected colour over the part's current one (see Painter::MixColor and fillable_part.h).
//
//     part->Init(/*spawned*/ false);   // by the owning object when it is created: base colour, colliders
//     part->Enabled(true);             // while its object is being painted
//     part->RevertColliders();         // the object is finished
//
// A press remembers its pointer and ray ("HIT : <object name>" is logged); the release casts that same
// ray against the part's own colliders, so the fill starts where the finger went down, wherever it is
// lifted. A cancel (a colour button pressed, a camera drag) forgets the press. The first hit starts a
// fill, or, while one runs, makes it hurry and queues one more from this hit; the painter then plays its
// sound and particles at the hit. A spawned part (a copy) gets no colliders and never takes presses.
//
// LaunchFilling writes "_FillColor" = the selected colour, "_Touch" = the hit's texture coordinate and
// "_FinalColor" = the mixed colour; the part's colour name (`actual`) changes at once, "_Color" at the end,
// and the level's ColouringKeeper saves the world with the new name.
#pragma once

#include <string>

#include "game/painting/fillable_part.h"

namespace StudioWorbel::WorbelColors {

class PartTouch : public FillablePart {
    ENGINE_OBJECT(PartTouch, FillablePart)
public:
    bool active = false;  // the touch contract's switch, set by the owning object
    std::string actual;   // name of the part's current colour

    void Init(bool spawned);
    // The part takes the colour of that name ("_Color") at once.
    void SetColor(const std::string& newColor);
    // Destroys the colliders listed at Init; the disabled simple colliders stay.
    void RevertColliders();
    void LaunchFilling(const Engine::RaycastHit& hit) override;

    const std::string& CurrentColor() const { return actual; }

    bool Enabled() const override { return active; }
    void Enabled(bool value) override { active = value; }
    void OnRelease(const PointerData& pe) override;

protected:
    void ApplyFinalColor() override { SetColor(actual); }
};

}  // namespace StudioWorbel::WorbelColors
