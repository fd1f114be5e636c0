// GameActions (toolkit): small actions shared by every script.
//
// Animation: the core operation plays a parameter on an object's animator:
//     PlayAnimations(go, animator, "Open", /*forceEnabled*/ true, /*type*/ 9, /*value*/ 0);
//   - nothing when `gm` is not live;
//   - trigger "disable" (any case) deactivates `gm`; "enable" activates it and enables the animator; both
//   stop;
//   - `forceEnabled` activates `gm`; without a live animator or with `gm` inactive in the hierarchy, stop;
//   - the animator is enabled, then by `type`: 1 float = value, 3 integer = value rounded half to even,
//     4 bool = (value != 0), 9 trigger; any other code sets nothing.
// The record forms run the record's Init first; delayed triggers wait on the frame-task holder.
//
// Waits return frame tasks for the caller to start (usually CoroutineHolder::HoldCoroutine); a missing
// callback is skipped. Timer notes the scaled game clock at its first step and calls back once `time`
// seconds have passed (Timer(0) calls back in its first step).
//
// Hierarchy searches walk `from`, then each child subtree in child order (pre-order), inactive objects
// included.
#pragma once

#include <algorithm>
#include <any>
#include <cctype>
#include <functional>
#include <string>
#include <vector>

#include "engine/animation/animator.h"
#include "engine/audio/audio_source.h"
#include "engine/core/game_object.h"
#include "engine/core/task.h"
#include "engine/math/math.h"
#include "toolkit/misc/animation_records.h"

namespace StudioWorbel::Tools {

class GameActions {
public:
    // The "object array" handed to data-carrying callbacks.
    using Datas = std::vector<std::any>;

    // ---- animation ----
    static void PlayAnimations(Engine::GameObject* gm, Engine::Animator* an, const std::string& trigger,
                               bool forceEnabled, int type, float value);
    // The trigger `trigger` on `a` (its object forced active).
    static void PlayAnimations(Engine::Animator* a, const std::string& trigger);
    // The trigger `trigger` on `gm` and its animator, if any.
    static void PlayAnimations(Engine::GameObject* gm, const std::string& trigger);
    static void PlayAnimations(DataEnum_Animation& toPlay);
    static void PlayAnimations(DataEnum_Animation_Delayed& toPlay);
    static void PlayAnimations(DataEnum_Animation_RandomDelayed& toPlay);
    static void PlayAnimations(AnimationTrigger& toPlay);
    static void PlayAnimations(std::vector<DataEnum_Animation>& toPlay);

    // ---- waiting ----
    static Engine::Task WaitNull(std::function<void()> endCB);
    static Engine::Task WaitEndOfFrame(std::function<void()> endCB);
    static Engine::Task WaitUntil(std::function<bool()> check, std::function<void()> endCB);
    static Engine::Task WaitUntil(std::function<bool()> check, std::function<void(const Datas&)> endCB,
                                  Datas datas);
    static Engine::Task Timer(float time, std::function<void()> endCB);
    static Engine::Task Timer(float time, std::function<void(const Datas&)> endCB, Datas datas);

    // ---- sound ----
    // Assigns the clip and starts the source, when both are live.
    static void PlaySound(Engine::AudioSource* s, Engine::AudioClip* clip);
    // `random`: one clip drawn uniformly; otherwise each in order on the same source (the last one plays).
    static void PlaySound(Engine::AudioSource* s, const std::vector<Engine::Ref<Engine::AudioClip>>& clip,
                          bool random);
    static void PlaySound(Engine::AudioSource* s, const std::vector<Engine::Ref<Engine::AudioClip>>& clip) {
        PlaySound(s, clip, false);
    }

    // ---- geometry ----
    static bool ApproximateV3(Engine::Vec3 a, Engine::Vec3 b, float epsilon) {
        return Engine::Vec3::Distance(a, b) <= epsilon;
    }
    static bool ApproximateV2(Engine::Vec2 a, Engine::Vec2 b, float epsilon) {
        return Engine::Vec2::Distance(a, b) <= epsilon;
    }

    // ---- hierarchy searches ----
    template <class T>
    static T* GetComponentHierarchy(const Engine::GameObject* from) {
        return GetComponentHierarchy<T>(from, [](T*) { return true; });
    }
    template <class T>
    static T* GetComponentHierarchy(const Engine::GameObject* from, const std::function<bool(T*)>& func) {
        if (!from) return nullptr;
        for (Engine::GameObject* go : from->Subtree(true))
            for (T* c : go->GetComponents<T>())
                if (func(c)) return c;
        return nullptr;
    }
    template <class T>
    static T* GetComponentHierarchy(const Engine::GameObject* from, const std::string& name,
                                    bool caseSensitive) {
        if (!from) return nullptr;
        for (Engine::GameObject* go : from->Subtree(true))
            if (SameText(go->name(), name, caseSensitive))
                if (T* c = go->GetComponent<T>()) return c;
        return nullptr;
    }
    template <class T>
    static std::vector<T*> GetComponentsHierarchy(const Engine::GameObject* from) {
        return GetComponentsHierarchy<T>(from, [](T*) { return true; });
    }
    template <class T>
    static std::vector<T*> GetComponentsHierarchy(const Engine::GameObject* from,
                                                  const std::function<bool(T*)>& func) {
        std::vector<T*> out;
        if (!from) return out;
        for (Engine::GameObject* go : from->Subtree(true))
            for (T* c : go->GetComponents<T>())
                if (func(c)) out.push_back(c);
        return out;
    }
    template <class T>
    static std::vector<T*> GetComponentsHierarchy(const Engine::GameObject* from, const std::string& contains,
                                                  bool caseSensitive) {
        std::vector<T*> out;
        if (!from) return out;
        for (Engine::GameObject* go : from->Subtree(true))
            if (ContainsText(go->name(), contains, caseSensitive))
                for (T* c : go->GetComponents<T>()) out.push_back(c);
        return out;
    }

    // ---- arrays ----
    template <class T>
    static int IndexOf(const std::vector<T>& array, const T& element) {
        auto it = std::find(array.begin(), array.end(), element);
        return it == array.end() ? -1 : static_cast<int>(it - array.begin());
    }
    template <class T>
    static bool Contains(const std::vector<T>& array, const T& element) {
        return IndexOf(array, element) >= 0;
    }
    template <class T, class Pred>
    static int FindIndex(const std::vector<T>& array, Pred match) {
        auto it = std::find_if(array.begin(), array.end(), match);
        return it == array.end() ? -1 : static_cast<int>(it - array.begin());
    }
    template <class T, class Pred>
    static T Find(const std::vector<T>& array, Pred match) {
        int i = FindIndex(array, match);
        return i < 0 ? T{} : array[static_cast<size_t>(i)];
    }

    // Invariant (ASCII) lower case.
    static std::string ToLower(std::string text) {
        for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        return text;
    }

private:
    static bool SameText(const std::string& a, const std::string& b, bool caseSensitive) {
        return caseSensitive ? a == b : ToLower(a) == ToLower(b);
    }
    static bool ContainsText(const std::string& text, const std::string& part, bool caseSensitive) {
        return caseSensitive ? text.find(part) != std::string::npos
                             : ToLower(text).find(ToLower(part)) != std::string::npos;
    }
};

}  // namespace StudioWorbel::Tools
