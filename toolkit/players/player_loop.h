// PlayerLoop: the list of held players, stepped once per frame from the toolkit CoroutineHolder.
//
// Players are updated in the order they were held. The walk covers the players held when it starts:
// one held during the walk (a release callback that plays again) has its first update next frame, and
// a withdrawn one keeps its (empty) slot until the walk ends, so no entry is skipped or run twice.
// A player whose update throws is logged as "Coroutine Catcher :\n" followed by the failure's text and
// dropped without its release callbacks. The loop itself is one poolable callback of the holder: it joins
// the holder's list with the first held player and leaves it when the last one is gone.
#pragma once

#include <cstddef>
#include <memory>
#include <vector>

namespace StudioWorbel::Tools {

class Player;

class PlayerLoop {
public:
    static void Hold(std::shared_ptr<Player> player);
    static void Withdraw(Player& player);
    // Held players.
    static size_t Count() { return _live; }
    // One frame's walk; false when no player is left.
    static bool Step();
    // Forgets every player (done on each runtime start and stop).
    static void Reset();

private:
    static void Compact();
    static std::vector<std::shared_ptr<Player>> _players;
    static size_t _live;
};

}  // namespace StudioWorbel::Tools
