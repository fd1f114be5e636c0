// ObjectColor: the root of a colourable object, and the order in which a level offers its objects.
//
//     { "type": "ObjectColor", "idActivation": 2, "target": "#bearCenter",
//       "startTrigger": { "trigger": "Start", "type": 9 }, "endTrigger": { "trigger": "End", "type": 9 } }
//     { "type": "ObjectColor", "isSpawn": true, "spawner": "#bear" }        // a copy of the bear
//
// All colourable objects share one waiting line, ordered by IdOrder() (equal numbers in creation order),
// and one current object (Current()). Number 0 is current from the start, positive numbers wait, negative
// ones (decorations, copies) never take part. While the game is in Paint the current object is
// paintable: its parts (PartTouch, in hierarchy order) take presses, and "Start Painting <name>" is logged.
// Finish() (the level's finish button) ends its turn: "Finishing <name>", its end animation, its copies
// take a random variation of the spawner's colours part by part (Painter::GetVariantColor), then the next
// object of the line becomes current and the coordinator sends the camera to it (SwitchToCamera), or, with
// nobody waiting, to the final view (SwitchToEnd). Its parts lose their exact colliders and take no more
// presses.
//
// A copy colours only the parts its spawner has: extra parts keep the base colour, and a failing copy
// never stops the hand-over. In the final view (EndStatic) every object is a touch target of its own,
// with its simple colliders back on: while the reaction manager's action is Touch, a tap logs
// "Reaction : Touch On <name>" and plays the object's sounds, feedback motions and particles through its
// feedback component. A cancelled press (a camera drag) plays nothing.
//
// The line and the current object outlive scenes; each object takes itself out of both when destroyed.
// Each finish asks the level's ColouringKeeper to save the world.
#pragma once

#include <vector>

#include "engine/core/transform.h"
#include "engine/math/math.h"
#include "game/flow/game_state.h"
#include "game/reactions/i_reactions.h"
#include "game/shared_copy/data_records.h"
#include "game/shared_copy/priority_queue.h"
#include "game/shared_copy/touch/touchable.h"

namespace StudioWorbel::WorbelColors {

class PartTouch;
class TouchCovfefe;

class ObjectColor : public GameState,
                    public ITouchableAndRelease,
                    public IReactions,
                    public IPrioritizable<ObjectColor> {
    ENGINE_OBJECT(ObjectColor, GameState)
public:
    // ---- settings ----
    int idActivation = -1;                  // IdOrder: 0 first, > 0 queued, < 0 never offered
    Engine::Ref<Engine::Transform> target;  // what the free camera orbits; the object itself when empty
    DataEnum_Animation startTrigger;
    DataEnum_Animation endTrigger;
    DataEnum_Animation_RandomDelayed spawnTrigger;
    bool isSpawn = false;
    Engine::Ref<ObjectColor> spawner;
    std::vector<int> onTouchSounds;    // indices into the feedback component's sounds
    std::vector<int> onTouchEffect;    // ... its motions
    std::vector<int> onTouchParticle;  // ... its particle templates
    Engine::Vec3 offsetParticle;
    DataEnum_Animation onHit;

    template <class V>
    void Fields(V& v) {
        Base::Fields(v);
        v("idActivation", idActivation);
        v("target", target);
        v("startTrigger", startTrigger);
        v("endTrigger", endTrigger);
        v("spawnTrigger", spawnTrigger);
        v("isSpawn", isSpawn);
        v("spawner", spawner);
        v("onTouchSounds", onTouchSounds);
        v("onTouchEffect", onTouchEffect);
        v("onTouchParticle", onTouchParticle);
        v("offsetParticle", offsetParticle);
        v("onHit", onHit);
    }

    ObjectColor() { SetWantsUpdates(false); }

    // ---- the sequence ----
    static ObjectColor* Current();
    static PriorityQueue<ObjectColor>& Queue();
    // Forgets the line and the current object (each engine runtime starts with them empty).
    static void ResetStatics();

    int IdOrder() const { return idActivation; }
    void SetIdOrder(int value) { idActivation = value; }
    Engine::Transform* Target() const { return target.Get(); }
    bool IsSpawn() const { return isSpawn; }
    bool WasActivated() const { return activated_; }
    // Game seconds since the object was last offered for painting; 0 before.
    float PaintableFor() const;
    bool IsCurrent() const { return current_; }
    bool IsFinished() const { return finished_; }

    int Prioritize(const ObjectColor& toCompare) const override { return IdOrder() - toCompare.IdOrder(); }

    // Makes this the current object.
    void Enable();
    // Offers the object for painting: its parts take presses, its start animation plays.
    void Activate();
    // Its parts take no presses.
    void Deactivate();
    // Ends this object's turn (see above).
    void Finish();
    // Colours this copy after its spawner.
    void Spawn();
    // A saved world comes back: this object is finished again, with no effects and no hand-over.
    void RestoreFinished();
    // A saved world comes back: this object is the one being painted instead of the first of the line.
    void ResumeHere();

    // ---- runtime, for tools and tests ----
    const std::vector<Engine::Ref<PartTouch>>& touches() const { return touches_; }
    const std::vector<Engine::Ref<ObjectColor>>& spawns() const { return spawns_; }

    // ---- IGameState ----
    void OnStateEnable(GameMode::States previousState) override;
    void OnStateDisable(GameMode::States nextState) override;

    // ---- touch reaction of the final view ----
    int IdInterraction() const override { return idInterraction_; }
    bool Enabled() const override { return active_; }
    void Enabled(bool value) override { active_ = value; }
    void OnPress(const PointerData& pe) override;
    void OnRelease(const PointerData& pe) override;

    // ---- IReactions ----
    void Hit() override;

protected:
    void OnCreate() override;
    void OnStart() override;
    void OnDestroy() override;

private:
    void PlayTouchReaction();
    // Turns every collider in every part's hierarchy on or off.
    void SetPartColliders(bool enabled);

    std::vector<Engine::Ref<PartTouch>> touches_;
    std::vector<Engine::Ref<ObjectColor>> spawns_;
    Engine::Ref<TouchCovfefe> cofee_;  // the feedback component on this object, if any
    bool current_ = false;
    bool finished_ = false;
    bool activated_ = false;
    float activatedAt_ = 0.0f;
    int idInterraction_ = PointerData::NO_POINTER;
    bool active_ = false;
};

}  // namespace StudioWorbel::WorbelColors
