#include "toolkit/players/player_event.h"

namespace StudioWorbel::Tools {

void PlayerEvent::Invoke(Player& player) {
    const size_t count = entries_.size();
    for (size_t i = 0; i < count && i < entries_.size(); ++i) {
        if (entries_[i].thunk) {
            // Read both before the call: the callback may edit the list.
            Engine::Object* owner = entries_[i].owner.Get();
            const Thunk thunk = entries_[i].thunk;
            if (owner) thunk(owner, player);
        } else if (entries_[i].free) {
            const std::function<void(Player&)> callback = entries_[i].free;
            callback(player);
        }
    }
}

bool PlayerEvent::RemoveThunk(const Engine::Ref<Engine::Object>& owner, Thunk thunk) {
    for (size_t i = entries_.size(); i-- > 0;)
        if (entries_[i].thunk == thunk && entries_[i].owner == owner) {
            entries_.erase(entries_.begin() + static_cast<long>(i));
            return true;
        }
    return false;
}

}  // namespace StudioWorbel::Tools
