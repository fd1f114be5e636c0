// GameActions: the game's small shared actions (animation records, waits, sounds, geometry, searches).
//
// The core animation operation, the waits, the sounds and the searches are the toolkit's (see
// toolkit/misc/game_actions.h for their rules). What differs here:
// - the record forms read the game's records; InitDataAnimation fills an empty `animator` from the
//   item and then plays the record as a trigger, whatever kind was stored;
// - delayed triggers wait on the game's CoroutineHolder;
// - IsNull counts a destroyed engine object as not null;
// - GetOrientation.
//
//     GameActions::PlayAnimations(hello);                        // a DataEnum_Animation
//     CoroutineHolder::HoldCoroutine(GameActions::Timer(0.5f, [] { ... }));
#pragma once

#include <string>
#include <vector>

#include "game/shared_copy/data_records.h"
#include "game/shared_copy/orientation.h"
#include "toolkit/misc/game_actions.h"

namespace StudioWorbel::WorbelColors {

class GameActions {
public:
    using Shared = StudioWorbel::Tools::GameActions;
    using Datas = Shared::Datas;

    // ---- animation ----
    static void PlayAnimations(Engine::GameObject* gm, Engine::Animator* an, const std::string& trigger,
                               bool forceEnabled, int type, float value) {
        Shared::PlayAnimations(gm, an, trigger, forceEnabled, type, value);
    }
    static void PlayAnimations(Engine::Animator* a, const std::string& trigger) {
        Shared::PlayAnimations(a, trigger);
    }
    static void PlayAnimations(Engine::GameObject* gm, const std::string& trigger) {
        Shared::PlayAnimations(gm, trigger);
    }
    static void PlayAnimations(DataEnum_Animation& toPlay);
    static void PlayAnimations(std::vector<DataEnum_Animation>& toPlay);
    // Triggers wait `delay` seconds on the holder; other kinds are set at once to `delay`.
    static void PlayAnimations(DataEnum_Animation_Delayed& toPlay);
    // As the delayed form, with a number drawn uniformly from [delay, maxDelay].
    static void PlayAnimations(DataEnum_Animation_RandomDelayed& toPlay);
    static void InitDataAnimation(DataEnum_Animation& toPlay);

    // ---- waiting ----
    static Engine::Task WaitNull(std::function<void()> endCB) { return Shared::WaitNull(std::move(endCB)); }
    static Engine::Task WaitEndOfFrame(std::function<void()> endCB) {
        return Shared::WaitEndOfFrame(std::move(endCB));
    }
    static Engine::Task WaitUntil(std::function<bool()> check, std::function<void()> endCB) {
        return Shared::WaitUntil(std::move(check), std::move(endCB));
    }
    static Engine::Task WaitUntil(std::function<bool()> check, std::function<void(const Datas&)> endCB,
                                  Datas datas) {
        return Shared::WaitUntil(std::move(check), std::move(endCB), std::move(datas));
    }
    // A frame task that plays `button->onDeselect` once `deselected(*button)` holds (checked once per
    // frame), and ends silently when the button is destroyed first: start it on the holder.
    template <class Button, class Pred>
    static Engine::Task DeselectWhen(Button* button, Pred deselected) {
        const Engine::Ref<Button> self(button);
        return WaitUntil(
            [self, deselected] {
                const Button* b = self.Get();
                return !b || deselected(*b);
            },
            [self] {
                if (Button* b = self.Get()) PlayAnimations(b->onDeselect);
            });
    }
    static Engine::Task Timer(float time, std::function<void()> endCB) {
        return Shared::Timer(time, std::move(endCB));
    }
    static Engine::Task Timer(float time, std::function<void(const Datas&)> endCB, Datas datas) {
        return Shared::Timer(time, std::move(endCB), std::move(datas));
    }

    // ---- sound ----
    static void PlaySound(Engine::AudioSource* s, Engine::AudioClip* clip) { Shared::PlaySound(s, clip); }
    static void PlaySound(Engine::AudioSource* s, const std::vector<Engine::Ref<Engine::AudioClip>>& clip,
                          bool random) {
        Shared::PlaySound(s, clip, random);
    }
    static void PlaySound(Engine::AudioSource* s, const std::vector<Engine::Ref<Engine::AudioClip>>& clip) {
        Shared::PlaySound(s, clip, false);
    }

    // ---- geometry ----
    static bool ApproximateV3(Engine::Vec3 a, Engine::Vec3 b, float epsilon) {
        return Shared::ApproximateV3(a, b, epsilon);
    }
    static bool ApproximateV2(Engine::Vec2 a, Engine::Vec2 b, float epsilon) {
        return Shared::ApproximateV2(a, b, epsilon);
    }
    // WEST/EAST by x, NORTH (z decreasing)/SOUTH (z increasing); NONE when both are equal.
    static Orientation GetOrientation(Engine::Vec3 from, Engine::Vec3 to);

    // Empty, or an object whose hash code is 0; unlike the toolkit's test, a destroyed object is not null.
    static bool IsNull(const Engine::Object* obj) { return obj == nullptr || obj->GetHashCode() == 0; }
    template <class T>
    static bool IsNull(const Engine::Ref<T>& obj) {
        return obj.IsEmpty();
    }

    // ---- hierarchy searches and arrays (pre-order, see the toolkit) ----
    template <class T, class... Args>
    static T* GetComponentHierarchy(const Engine::GameObject* from, Args&&... args) {
        return Shared::GetComponentHierarchy<T>(from, std::forward<Args>(args)...);
    }
    template <class T, class... Args>
    static std::vector<T*> GetComponentsHierarchy(const Engine::GameObject* from, Args&&... args) {
        return Shared::GetComponentsHierarchy<T>(from, std::forward<Args>(args)...);
    }
    template <class T>
    static int IndexOf(const std::vector<T>& array, const T& element) {
        return Shared::IndexOf(array, element);
    }
    template <class T>
    static bool Contains(const std::vector<T>& array, const T& element) {
        return Shared::Contains(array, element);
    }
    template <class T, class Pred>
    static int FindIndex(const std::vector<T>& array, Pred match) {
        return Shared::FindIndex(array, match);
    }
    template <class T, class Pred>
    static T Find(const std::vector<T>& array, Pred match) {
        return Shared::Find(array, match);
    }
};

}  // namespace StudioWorbel::WorbelColors
