// PlayerEvent: the release callbacks of a player.
//
// Each callback is bound to an owner (a controller, a pool manager) through a weak handle, so a callback
// whose owner died with its scene is skipped instead of called; free callbacks have no owner. Adding,
// removing and invoking allocate nothing for owned callbacks once the list has its capacity, which keeps a
// warm pooled sound allocation-free.
//
//     player->onRelease.Add<&PooledAudioManager::ReleaseSound>(manager);
//     player->onRelease.Add([](Player& p) { ... });      // free callback
//     player->onRelease.Remove<&PooledAudioManager::ReleaseSound>(manager);
#pragma once

#include <functional>
#include <vector>

#include "engine/core/object.h"

namespace StudioWorbel::Tools {

class Player;

class PlayerEvent {
public:
    using Thunk = void (*)(Engine::Object* owner, Player& player);

    // `Method` of `owner`, called while `owner` is live.
    template <auto Method, class T>
    void Add(T* owner) {
        entries_.push_back({Engine::Ref<Engine::Object>(owner), &CallMember<Method, T>, {}});
    }
    void Add(std::function<void(Player&)> callback) {
        entries_.push_back({{}, nullptr, std::move(callback)});
    }

    template <auto Method, class T>
    bool Remove(T* owner) {
        return RemoveThunk(Engine::Ref<Engine::Object>(owner), &CallMember<Method, T>);
    }
    void Clear() { entries_.clear(); }
    size_t Count() const { return entries_.size(); }

    // Calls the callbacks in order; those added during the walk wait for the next call.
    void Invoke(Player& player);

private:
    struct Entry {
        Engine::Ref<Engine::Object> owner;
        Thunk thunk;
        std::function<void(Player&)> free;
    };
    template <auto Method, class T>
    static void CallMember(Engine::Object* owner, Player& player) {
        (static_cast<T*>(owner)->*Method)(player);
    }
    bool RemoveThunk(const Engine::Ref<Engine::Object>& owner, Thunk thunk);

    std::vector<Entry> entries_;
};

}  // namespace StudioWorbel::Tools
