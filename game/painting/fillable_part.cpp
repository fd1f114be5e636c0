/*
 * Floods a part with colour by writing shader overrides on its renderers. A press stores the
 * pointer and its ray, Recast later turns that ray into a hit with a texture coordinate, and
 * StartFill writes the touch point and hands a FillSequence to the CoroutineHolder, which moves
 * "_Fill" on step by step. The sequence and the derived classes share running_, fastForward_ and
 * lastHit_: a tap during a fill only sets the flag and the hit, and the sequence acts on them.
 * CollectRenderers has to come before CreateBlocks and ChangeColliders, as both work from rs_.
 */
#include "game/painting/fillable_part.h"

#include <typeinfo>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/reflect.h"
#include "engine/core/scene.h"
#include "engine/core/time.h"
#include "engine/physics/mesh_collider.h"
#include "game/shared_copy/coroutine_holder.h"
#include "game/shared_copy/touch/touch_event_manager.h"
#include "toolkit/extensions/transform_extensions.h"

namespace StudioWorbel::WorbelColors {

// One fill of one part. It holds the part by weak handle, so a part destroyed mid-fill ends the sequence
// at its next step instead of being written to.
class FillablePart::FillSequence final : public StepSequence {
public:
    explicit FillSequence(FillablePart* part) : part_(part) {}

    // Returns true to be stepped again, false to end. With time = 1 and frames of 0.25 s, four
    // steps write 0.25, 0.5, 0.75 and 1, and the fifth applies the final colour; hurried at 2,
    // each step adds 0.5 instead.
    bool Step() override {
        FillablePart* part = part_.Get();
        if (!part) return false;
        if (!started_) {
            started_ = true;
            part->running_ = true;
            // Cleared here so that the fill following a hurried one runs at normal speed unless it
            // is tapped too.
            part->fastForward_ = false;
        }
        // A time of zero or less skips this branch, so the division below is not reached and the
        // first step already ends the fill. The last value written may pass 1: from 0.9 a frame of
        // 0.2 gives 1.1.
        if (t_ < part->time) {
            t_ += Engine::Time::deltaTime() * (part->fastForward_ ? part->HurrySpeed() : 1.0f);
            part->WriteFloat("_Fill", t_ / part->time);
            return true;
        }
        part->ApplyFinalColor();
        // Must be cleared before the relaunch below: the new sequence takes its first step at once
        // and sets it again, and clearing it afterwards would mark that new fill as over.
        part->running_ = false;
        // LaunchFilling is virtual, so the follow-up fill goes through the derived class and can
        // get a new colour.
        if (part->fastForward_) part->LaunchFilling(part->lastHit_);
        return false;
    }

private:
    Engine::Ref<FillablePart> part_;
    bool started_ = false;
    float t_ = 0.0f;
};

float FillablePart::HurrySpeed() {
    if (timeMultiplier > 0.0f) return timeMultiplier;
    // Zero or less would stop the fill for good, the part waiting for an end that never comes.
    if (!reportedMultiplier_) {
        // Remembered per part, so a bad setting is logged once and not at every step of every
        // hurried fill.
        reportedMultiplier_ = true;
        const Engine::Scene* scene = gameObject()->scene();
        Engine::Log::Error(std::string(GetType().name) + ": scenes/" + (scene ? scene->name() : "?") +
                           ".json, object \"" + StudioWorbel::Tools::Extensions::HierarchyPath(transform()) +
                           "\", timeMultiplier: " + std::to_string(timeMultiplier) +
                           " is not positive; a hurried fill goes at the normal speed");
    }
    return 1.0f;
}

void FillablePart::CollectRenderers() {
    rs_.clear();
    for (Engine::Renderer* r : gameObject()->GetComponentsInChildren<Engine::Renderer>(true))
        if (!r->CompareTag(NON_FILL_TAG)) rs_.push_back(r);
}

void FillablePart::CreateBlocks() {
    // Block i belongs to renderer i of rs_; the two lists must stay in the same order.
    propBlock_.assign(rs_.size(), Engine::MaterialPropertyBlock());
}

template <class Write>
void FillablePart::WriteAll(Write write) {
    // Lets a write work even when CreateBlocks has not run since the renderers were collected.
    if (propBlock_.size() < rs_.size()) propBlock_.resize(rs_.size());
    for (size_t i = 0; i < rs_.size(); ++i) {
        Engine::Renderer* r = rs_[i].Get();
        if (!r) continue;  // destroyed with its object: the others are still written
        Engine::MaterialPropertyBlock& block = propBlock_[i];
        // Starting from the renderer's current block keeps overrides that other code has put on
        // it.
        r->GetPropertyBlock(block, 0);
        write(block);
        r->SetPropertyBlock(block, 0);
    }
}

void FillablePart::WriteColor(const std::string& property, Engine::Rgba value) {
    WriteAll([&](Engine::MaterialPropertyBlock& b) { b.SetColor(property, value); });
}

void FillablePart::WriteVector(const std::string& property, Engine::Vec4 value) {
    WriteAll([&](Engine::MaterialPropertyBlock& b) { b.SetVector(property, value); });
}

void FillablePart::WriteFloat(const std::string& property, float value) {
    WriteAll([&](Engine::MaterialPropertyBlock& b) { b.SetFloat(property, value); });
}

void FillablePart::ChangeColliders() {
    for (const Engine::Ref<Engine::Renderer>& ref : rs_) {
        Engine::Renderer* r = ref.Get();
        if (!r || &r->GetType() == &Engine::SpriteRenderer::StaticType()) continue;
        Engine::Mesh* mesh = nullptr;
        if (auto* skinned = dynamic_cast<Engine::SkinnedMeshRenderer*>(r))
            mesh = skinned->sharedMesh.Get();
        else if (auto* filter = r->GetComponent<Engine::MeshFilter>())
            mesh = filter->sharedMesh.Get();
        if (!mesh) continue;  // no exact shape to offer: the simple collider keeps taking presses
        for (Engine::Collider* col : r->gameObject()->GetComponentsInChildren<Engine::Collider>(true)) {
            // The search also returns colliders of child objects. Only those whose own object
            // carries this renderer are swapped; a child with a renderer of its own gets its turn,
            // and its own mesh, in the outer loop.
            if (dynamic_cast<Engine::MeshCollider*>(col) || col->GetComponent<Engine::Renderer>() != r)
                continue;
            // Disabled rather than removed, so whoever gathers the colliders afterwards has to
            // filter it out.
            col->SetEnabled(false);
            col->gameObject()->AddComponent<Engine::MeshCollider>()->SetSharedMesh(mesh);
        }
    }
}

void FillablePart::OnPress(const PointerData& pe) {
    // -1 means that no pointer is tracked. The first pointer keeps the part until StopTracking, so
    // a second finger cannot replace the stored ray.
    if (idTouch != -1) return;
    Engine::Log::Info("HIT : " + gameObject()->name());
    idTouch = pe.idPointer;
    ray_ = pe.ray;
}

// Uses the ray of the press, not that of the release, so a finger that slid a little still fills
// from where it went down. On a miss lastHit_ keeps its earlier value.
bool FillablePart::Recast() {
    for (const Engine::Ref<Engine::Collider>& ref : c_) {
        Engine::Collider* col = ref.Get();
        Engine::RaycastHit hit;
        // The first collider in list order wins, even if a later one is nearer.
        if (!col || !col->Raycast(ray_, hit, std::numeric_limits<float>::infinity())) continue;
        lastHit_ = hit;
        return true;
    }
    return false;
}

void FillablePart::StopTracking() {
    // Reset even when there is no touch manager, so that the next press is accepted.
    idTouch = -1;
    if (auto* touch = TouchEventManager::Existing()) touch->Unsubscribe(this);
}

void FillablePart::LaunchFilling(const Engine::RaycastHit& hit) {
    StartFill(hit);
}

void FillablePart::StartFill(const Engine::RaycastHit& hit) {
    // Written before the sequence starts, because its first step writes "_Fill" immediately and
    // the flood needs its starting point by then.
    WriteVector("_Touch", Engine::Vec4(hit.textureCoord.x, hit.textureCoord.y, 0.0f, 0.0f));
    CoroutineHolder::HoldCoroutine(std::make_shared<FillSequence>(this), true);
}

ENGINE_REGISTER(FillablePart) {
    type.Method("ChangeColliders", &FillablePart::ChangeColliders);
}

}  // namespace StudioWorbel::WorbelColors
