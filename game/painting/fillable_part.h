// FillablePart: what a tappable, floodable piece of a colourable object shares (PartTouch for the
// colouring objects, ObjectMenu for the menu decorations).
//
// The shader of a part reads per-renderer overrides on material slot 0: "_Color" (the surface now),
// "_FillColor" (what spreads), "_Touch" (x, y = texture coordinate of the touched point), "_FinalColor"
// (the surface once the fill is over) and "_Fill" (progress, 0 to about 1). Every write reads the
// renderer's current block into the part's own block for that renderer, sets the value and writes it back.
//
// The part's renderers are every renderer of its hierarchy (its own object first, then the children depth
// first; inactive ones included) whose object is not tagged "NonFill".
//
// ChangeColliders swaps each simple collider sitting beside a renderer for an exact mesh collider (the
// fill needs the texture coordinate of the hit): the simple one is disabled and a MeshCollider with the
// renderer's mesh (a skinned renderer's mesh, else the mesh filter's) is added to its object. Sprite
// renderers are skipped, and so is a renderer with no mesh: its simple collider stays enabled.
//
// A fill (LaunchFilling) is a light-weight sequence on the CoroutineHolder whose first step runs at once:
// "_Fill" = t / time with t growing by the frame's duration (times `timeMultiplier` once the fill has been
// asked to hurry) each frame; the frame after it reaches 1 the part takes its final colour, and a hurried
// fill is followed by exactly one more fill from `lastHit`, the latest tap. A fill whose part is destroyed
// (a scene change mid-fill) ends quietly at its next step; destroyed renderers are skipped.
#pragma once

#include <limits>
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/physics/collider.h"
#include "engine/render/material.h"
#include "engine/render/renderer.h"
#include "game/shared_copy/touch/touchable.h"

namespace StudioWorbel::WorbelColors {

class FillablePart : public Engine::Component, public ITouchableAndRelease {
    ENGINE_OBJECT(FillablePart, Engine::Component)
public:
    static constexpr const char* NON_FILL_TAG = "NonFill";

    // ---- settings ----
    float time = 1.0f;            // seconds of a fill
    float timeMultiplier = 2.0f;  // speed of a hurried fill; not positive: normal speed (logged)

    template <class V>
    void Fields(V& v) {
        Base::Fields(v);
        v("time", time);
        v("timeMultiplier", timeMultiplier);
    }

    FillablePart() { SetWantsUpdates(false); }

    void ChangeColliders();
    // Starts a fill from a ray-cast hit.
    virtual void LaunchFilling(const Engine::RaycastHit& hit);

    // ---- ITouchable ----
    int IdInterraction() const override { return idTouch; }
    // Remembers the press's pointer and ray; a second press while one is tracked is ignored.
    void OnPress(const PointerData& pe) override;
    void OnRelease(const PointerData&) override {}

    // ---- state, for the owners and tests ----
    const std::vector<Engine::Ref<Engine::Renderer>>& rs() const { return rs_; }
    const std::vector<Engine::Ref<Engine::Collider>>& c() const { return c_; }
    const std::vector<Engine::MaterialPropertyBlock>& propBlock() const { return propBlock_; }
    bool running() const { return running_; }
    bool fastForward() const { return fastForward_; }
    const Engine::RaycastHit& lastHit() const { return lastHit_; }
    const Engine::Ray& ray() const { return ray_; }

    int idTouch = -1;

protected:
    // The part's renderers, in hierarchy order, minus "NonFill" ones.
    void CollectRenderers();
    void CreateBlocks();
    void WriteColor(const std::string& property, Engine::Rgba value);
    void WriteVector(const std::string& property, Engine::Vec4 value);
    void WriteFloat(const std::string& property, float value);
    // Casts the remembered press ray against each collider of `c`, in order; the first hit goes to lastHit.
    bool Recast();
    // Sets the touch point and starts the fill sequence (first step now).
    void StartFill(const Engine::RaycastHit& hit);
    // The fill is over: the final colour goes to "_Color".
    virtual void ApplyFinalColor() {}
    // Stops tracking and leaves the touch manager's release list.
    void StopTracking();

    std::vector<Engine::Ref<Engine::Renderer>> rs_;
    std::vector<Engine::MaterialPropertyBlock> propBlock_;
    std::vector<Engine::Ref<Engine::Collider>> c_;
    Engine::Ray ray_;
    bool running_ = false;
    bool fastForward_ = false;
    Engine::RaycastHit lastHit_;

private:
    class FillSequence;
    // timeMultiplier, or 1 when it is not positive.
    float HurrySpeed();
    bool reportedMultiplier_ = false;
    template <class Write>
    void WriteAll(Write write);
};

}  // namespace StudioWorbel::WorbelColors
