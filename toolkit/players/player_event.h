// PlayerEvent: the release callbacks of a player.
//
// Each callback is bound to an owner (a controller, a pool manager) through a weak handle, so a callback
// whose owner died with its scene is skipped instead of called; free callbacks have no owner. The first
// few owned callbacks live inside the event itself, so a player made from recycled blocks gets its
// controller's and its pool's callbacks without touching the heap.
//
//     player->onRelease.Add<&PooledAudioManager::ReleaseSound>(manager);
//     player->onRelease.Add([](Player& p) { ... });      // free callback
//     player->onRelease.Remove<&PooledAudioManager::ReleaseSound>(manager);
//
// Invoke calls the owned callbacks in the order they were added, then the free ones; callbacks added
// during the walk wait for the next call.
#pragma once

#include <array>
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
        AddThunk(Engine::Ref<Engine::Object>(owner), &CallMember<Method, T>);
    }
    void Add(std::function<void(Player&)> callback) { free_.push_back(std::move(callback)); }

    template <auto Method, class T>
    bool Remove(T* owner) {
        return RemoveThunk(Engine::Ref<Engine::Object>(owner), &CallMember<Method, T>);
    }
    void Clear();
    size_t Count() const { return ownedCount_ + more_.size() + free_.size(); }

    void Invoke(Player& player);

private:
    struct Entry {
        Engine::Ref<Engine::Object> owner;
        Thunk thunk = nullptr;
    };
    template <auto Method, class T>
    static void CallMember(Engine::Object* owner, Player& player) {
        (static_cast<T*>(owner)->*Method)(player);
    }
    void AddThunk(Engine::Ref<Engine::Object> owner, Thunk thunk);
    bool RemoveThunk(const Engine::Ref<Engine::Object>& owner, Thunk thunk);
    Entry* OwnedAt(size_t i) { return i < inline_.size() ? &inline_[i] : &more_[i - inline_.size()]; }

    std::array<Entry, 3> inline_{};
    size_t ownedCount_ = 0;  // entries in inline_ first, then more_
    std::vector<Entry> more_;
    std::vector<std::function<void(Player&)>> free_;
};

}  // namespace StudioWorbel::Tools
