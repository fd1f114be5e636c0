/*
 * Stores and calls a player's release callbacks: owned entries fill the three inline slots before
 * spilling into a vector, and OwnedAt presents both as one sequence.
 */
#include "toolkit/players/player_event.h"

namespace StudioWorbel::Tools {

void PlayerEvent::AddThunk(Engine::Ref<Engine::Object> owner, Thunk thunk) {
    if (ownedCount_ < inline_.size())
        inline_[ownedCount_] = {std::move(owner), thunk};
    else
        more_.push_back({std::move(owner), thunk});
    ++ownedCount_;
}

bool PlayerEvent::RemoveThunk(const Engine::Ref<Engine::Object>& owner, Thunk thunk) {
    for (size_t i = ownedCount_; i-- > 0;) {
        Entry* e = OwnedAt(i);
        if (e->thunk != thunk || !(e->owner == owner)) continue;
        // Shifting down keeps the call order and leaves a spare last entry to drop: with five
        // entries, removing index 1 copies 2 to 4 down, and more_ shrinks from two to one.
        for (size_t j = i; j + 1 < ownedCount_; ++j) *OwnedAt(j) = *OwnedAt(j + 1);
        --ownedCount_;
        if (ownedCount_ >= inline_.size())
            more_.pop_back();
        else
            inline_[ownedCount_] = {};
        return true;
    }
    return false;
}

void PlayerEvent::Clear() {
    inline_ = {};
    more_.clear();
    free_.clear();
    ownedCount_ = 0;
}

void PlayerEvent::Invoke(Player& player) {
    const size_t owned = ownedCount_;
    for (size_t i = 0; i < owned && i < ownedCount_; ++i) {
        // Read both before the call: the callback may edit the list.
        const Entry* e = OwnedAt(i);
        Engine::Object* owner = e->owner.Get();
        const Thunk thunk = e->thunk;
        if (owner && thunk) thunk(owner, player);
    }
    const size_t frees = free_.size();
    for (size_t i = 0; i < frees && i < free_.size(); ++i) {
        // Copied because the callback may change free_ and so move or destroy the function being
        // run.
        const std::function<void(Player&)> callback = free_[i];
        callback(player);
    }
}

}  // namespace StudioWorbel::Tools
