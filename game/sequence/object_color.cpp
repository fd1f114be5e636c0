/*
 * Moves colourable objects through their turns using one waiting line and one current-object
 * reference shared by them all. OnCreate() sorts each object in: order 0 becomes current, a
 * positive order joins the line, and a copy signs up with its spawner instead. Enable() merely
 * marks an object as current; painting opens when OnStateEnable() then calls Activate(). Finish()
 * recolours the copies, pops the next object and informs the coordinator. RestoreFinished() and
 * ResumeHere() rebuild the same shared state without animations or a camera move.
 */
#include "game/sequence/object_color.h"

#include <algorithm>
#include <exception>
#include <string>

#include "engine/core/log.h"
#include "engine/core/reflect.h"
#include "engine/core/runtime.h"
#include "engine/core/time.h"
#include "engine/physics/collider.h"
#include "game/flow/coordinator.h"
#include "game/painting/colouring_changes.h"
#include "game/painting/painter.h"
#include "game/painting/part_touch.h"
#include "game/reactions/reactions.h"
#include "game/shared_copy/game_actions.h"
#include "game/shared_copy/touch/touch_event_manager.h"
#include "game/shared_copy/touch_feedback/touch_covfefe.h"

namespace StudioWorbel::WorbelColors {

namespace {
PriorityQueue<ObjectColor> s_queue;
Engine::Ref<ObjectColor> s_currentObject;

// The initialiser runs during static initialisation, so the hooks are registered before any object
// exists. The line and the current object are globals and would otherwise carry over from one
// engine runtime to the next.
[[maybe_unused]] const bool g_sequenceReset = [] {
    Engine::Runtime::RegisterLifetimeHooks([] { ObjectColor::ResetStatics(); },
                                           [] { ObjectColor::ResetStatics(); });
    return true;
}();
}  // namespace

ObjectColor* ObjectColor::Current() {
    return s_currentObject.Get();
}
PriorityQueue<ObjectColor>& ObjectColor::Queue() {
    return s_queue;
}

void ObjectColor::ResetStatics() {
    s_queue.Clear();
    s_currentObject.Reset();
}

void ObjectColor::OnCreate() {
    touches_.clear();
    for (PartTouch* part : gameObject()->GetComponentsInChildren<PartTouch>(true))
        touches_.emplace_back(part);
    // These three records always play on this object, whatever item the data names. onHit is not
    // overwritten and keeps its own item.
    startTrigger.item = gameObject();
    endTrigger.item = gameObject();
    spawnTrigger.item = gameObject();
    if (!target) target = transform();

    if (!isSpawn) {
        for (auto& part : touches_)
            if (PartTouch* p = part.Get()) p->Init(false);
        // A negative order leaves here, before Deactivate(): its parts are initialised but the
        // object is neither current nor queued.
        if (IdOrder() < 0) return;
        if (IdOrder() == 0)
            Enable();
        else
            s_queue.Push(this);
        Deactivate();
        return;
    }
    // A copy's own number is overridden, so IdOrder() reports it as never offered even if the data
    // gives it one.
    idActivation = -1;
    for (auto& part : touches_)
        if (PartTouch* p = part.Get()) p->Init(true);
    SetPartColliders(false);
    // Nothing in OnCreate() clears spawns_, so a copy created before its spawner stays listed.
    if (ObjectColor* source = spawner.Get()) source->spawns_.emplace_back(this);
}

void ObjectColor::OnStart() {
    active_ = false;
    SetStates({GameMode::States::Paint, GameMode::States::EndStatic});
    cofee_ = GetComponent<TouchCovfefe>();
    GameState::OnStart();
}

void ObjectColor::OnDestroy() {
    GameState::OnDestroy();
    if (s_currentObject.Get() == this) s_currentObject.Reset();
    s_queue.Remove(this);
    if (ObjectColor* source = spawner.Get()) {
        auto& list = source->spawns_;
        list.erase(
            std::remove_if(list.begin(), list.end(), [this](const auto& s) { return s.Get() == this; }),
            list.end());
    }
}

void ObjectColor::Enable() {
    current_ = true;
    s_currentObject = this;
}

// Nothing resets activated_, so the count goes on after Deactivate() and Finish(). Activated at
// 12.0 and asked at 15.5, it returns 3.5; a new Activate() restarts it from 0.
float ObjectColor::PaintableFor() const {
    return activated_ ? Engine::Time::time() - activatedAt_ : 0.0f;
}

void ObjectColor::Activate() {
    activated_ = true;
    activatedAt_ = Engine::Time::time();
    Engine::Log::Info("Start Painting " + gameObject()->name());
    for (auto& part : touches_)
        if (PartTouch* p = part.Get()) p->Enabled(true);
    GameActions::PlayAnimations(startTrigger);
}

// Leaves current_ and activated_ alone, so an unfinished current object is offered again by the
// next OnStateEnable().
void ObjectColor::Deactivate() {
    for (auto& part : touches_)
        if (PartTouch* p = part.Get()) p->Enabled(false);
}

void ObjectColor::SetPartColliders(bool enabled) {
    for (auto& part : touches_)
        if (PartTouch* p = part.Get())
            for (Engine::Collider* c : p->gameObject()->GetComponentsInChildren<Engine::Collider>(true))
                if (!c->IsDestroyed()) c->SetEnabled(enabled);
}

void ObjectColor::OnStateEnable(GameMode::States /*previousState*/) {
    SetEnabled(true);
    // Finish() leaves current_ set, so the finished_ test is what keeps a completed object from
    // being offered a second time.
    if (current_ && !finished_ && !isSpawn) Activate();
    if (GameMode::Instance()->currentState() == GameMode::States::EndStatic) {
        active_ = true;
        SetPartColliders(true);
    }
}

void ObjectColor::OnStateDisable(GameMode::States /*nextState*/) {
    SetEnabled(false);
    Deactivate();
}

void ObjectColor::Finish() {
    finished_ = true;
    s_currentObject.Reset();
    Engine::Log::Info("Finishing " + gameObject()->name());
    GameActions::PlayAnimations(endTrigger);

    // A copy that fails is logged and skipped: the level must still move on to the next object.
    const std::vector<Engine::Ref<ObjectColor>> copies = spawns_;
    // Walks a snapshot because OnDestroy() of a copy erases it from spawns_, which would
    // invalidate a loop over the member itself.
    for (const auto& ref : copies) {
        ObjectColor* copy = ref.Get();
        if (!copy) continue;
        try {
            copy->Spawn();
        } catch (const std::exception& e) {
            Engine::Log::Error("Spawning " + copy->gameObject()->name() + " failed: " + e.what());
        }
    }

    // References that no longer resolve are popped and dropped. If the line holds a dead entry
    // followed by order 3, the object with order 3 comes next; an exhausted line leaves next null
    // and leads to the final view.
    ObjectColor* next = nullptr;
    while (!next && s_queue.Count() > 0) next = s_queue.Pop().Get();
    if (next) {
        // Marks the next object without activating it; its parts take presses from its next
        // OnStateEnable().
        next->Enable();
        if (Coordinator* coordinator = Coordinator::Existing("ObjectColor")) coordinator->SwitchToCamera();
    } else if (Coordinator* coordinator = Coordinator::Existing("ObjectColor")) {
        coordinator->SwitchToEnd();
    }

    // The exact colliders are given up first, then whatever colliders the parts have are switched
    // off until OnStateEnable() turns them on in EndStatic.
    for (auto& part : touches_)
        if (PartTouch* p = part.Get()) p->RevertColliders();
    SetPartColliders(false);
    // Raised last, so listeners already find the next object as Current().
    ColouringChanges::Raise();
}

void ObjectColor::RestoreFinished() {
    finished_ = true;
    current_ = false;
    if (s_currentObject.Get() == this) s_currentObject.Reset();
    // Without this, a later Finish() could pop an object that is already done and offer it again.
    s_queue.Remove(this);
    for (auto& part : touches_)
        if (PartTouch* p = part.Get()) p->RevertColliders();
    SetPartColliders(false);
}

void ObjectColor::ResumeHere() {
    if (ObjectColor* was = s_currentObject.Get(); was && was != this) {
        // The object that would have come first waits in the line again, in its place.
        was->current_ = false;
        // Its order number decides the place. Resuming at 2 while 0 is current puts 0 back, so 0
        // is offered once 2 is finished, unless it has been restored as finished by then.
        s_queue.Push(was);
    }
    // Must leave the line before becoming current, or its own Finish() could pop it as the next
    // object.
    s_queue.Remove(this);
    Enable();
}

void ObjectColor::Spawn() {
    Engine::Log::Info("Spawning " + gameObject()->name());
    GameActions::PlayAnimations(spawnTrigger);
    ObjectColor* source = spawner.Get();
    // Without a spawner the copy still plays its spawn animation but keeps its colours.
    if (!source) return;
    // Part i takes after the spawner's part i; parts beyond the spawner's keep their base colour.
    const size_t shared = std::min(touches_.size(), source->touches_.size());
    // With 5 parts against the spawner's 3, shared is 3: parts 0 to 2 are recoloured and 3 and 4
    // are not. A copy with fewer parts gives no warning.
    if (touches_.size() > shared)
        Engine::Log::Warning(gameObject()->name() + " has more parts than its spawner " +
                             source->gameObject()->name());
    Painter* painter = Painter::Instance();
    for (size_t i = 0; i < shared; ++i) {
        PartTouch* mine = touches_[i].Get();
        PartTouch* theirs = source->touches_[i].Get();
        if (mine && theirs && painter) mine->SetColor(painter->GetVariantColor(theirs->CurrentColor()));
    }
}

void ObjectColor::Hit() {
    GameActions::PlayAnimations(onHit);
}

void ObjectColor::OnPress(const PointerData& pe) {
    // The first finger owns the interaction; a second one pressing meanwhile does not replace it.
    if (idInterraction_ == -1) idInterraction_ = pe.idPointer;
}

void ObjectColor::OnRelease(const PointerData& pe) {
    // Before the identifiers: the cancel of ReleaseAll (a camera drag that began on this object) is for
    // every pointer.
    if (pe.type == PointerData::TypeEvent::Cancel) {
        idInterraction_ = PointerData::NO_POINTER;
        if (TouchEventManager* touch = TouchEventManager::Existing()) touch->Unsubscribe(this);
        return;
    }
    if (pe.idPointer != idInterraction_) return;  // another finger's release: ours is still to come
    idInterraction_ = PointerData::NO_POINTER;
    if (TouchEventManager* touch = TouchEventManager::Existing()) touch->Unsubscribe(this);
    Reactions* reactions = Reactions::Existing();
    if (reactions && reactions->CurrentAction() == Reactions::Actions::Touch) PlayTouchReaction();
}

void ObjectColor::PlayTouchReaction() {
    Engine::Log::Info("Reaction : " + Reactions::ActionName(Reactions::Actions::Touch) + " On " +
                      gameObject()->name());
    // One try covers all three lists, so a failing sound also skips the motions and particles
    // after it.
    try {
        TouchCovfefe* fx = cofee_.Get();
        if (!fx) return;
        for (int i : onTouchSounds) fx->StartAudio(i);
        for (int i : onTouchEffect) fx->StartCase(i);
        // The offset is added to the position as it is, so it does not turn with the object.
        for (int i : onTouchParticle)
            fx->StartParticle(i, gameObject(), transform()->position() + offsetParticle);
    } catch (...) {
        // A broken reaction ends here; the object stays usable.
    }
}

// The quoted names are what lookups by name see, so renaming a C++ method need not change them.
ENGINE_REGISTER(ObjectColor) {
    type.Method("Finish", &ObjectColor::Finish);
    type.Method("Activate", &ObjectColor::Activate);
    type.Method("Deactivate", &ObjectColor::Deactivate);
    type.Method("Enable", &ObjectColor::Enable);
    type.Method("Spawn", &ObjectColor::Spawn);
    type.Method("Hit", &ObjectColor::Hit);
}

}  // namespace StudioWorbel::WorbelColors
