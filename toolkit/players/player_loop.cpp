#include "toolkit/players/player_loop.h"

#include <exception>
#include <string>

#include "engine/core/log.h"
#include "engine/core/runtime.h"
#include "toolkit/misc/coroutine_holder.h"
#include "toolkit/players/player.h"

namespace StudioWorbel::Tools {

std::vector<std::shared_ptr<Player>> PlayerLoop::_players;
size_t PlayerLoop::_live = 0;

namespace {
[[maybe_unused]] const bool g_loopReset = [] {
    Engine::Runtime::RegisterLifetimeHooks([] { PlayerLoop::Reset(); }, [] { PlayerLoop::Reset(); });
    return true;
}();

bool StepLoop() {
    return PlayerLoop::Step();
}
int g_loopKey;
}  // namespace

void PlayerLoop::Hold(std::shared_ptr<Player> player) {
    if (!player || player->_loopSlot >= 0) return;
    player->_loopSlot = static_cast<long>(_players.size());
    _players.push_back(std::move(player));
    ++_live;
    // A captureless callable: registering it allocates nothing. Listed once, whatever the number of calls.
    CoroutineHolder::HoldPoolable(Poolable(&g_loopKey, &StepLoop));
}

void PlayerLoop::Withdraw(Player& player) {
    const long slot = player._loopSlot;
    if (slot < 0 || static_cast<size_t>(slot) >= _players.size() ||
        _players[static_cast<size_t>(slot)].get() != &player)
        return;
    // Its slot is emptied at the end of the next walk: the player may be the one being updated now.
    player._loopSlot = -1;
    --_live;
}

bool PlayerLoop::Step() {
    const size_t count = _players.size();
    for (size_t i = 0; i < count; ++i) {
        Player* player = _players[i].get();
        if (!player || player->_loopSlot != static_cast<long>(i)) continue;
        bool keep = false;
        try {
            keep = player->Update();
        } catch (const std::exception& e) {
            Engine::Log::Error(std::string("Coroutine Catcher :\n") + e.what());
        } catch (...) {
            Engine::Log::Error("Coroutine Catcher :\nunknown failure");
        }
        if (!keep && player->_loopSlot == static_cast<long>(i)) {
            player->_loopSlot = -1;
            --_live;
        }
    }
    Compact();
    return !_players.empty();
}

void PlayerLoop::Compact() {
    size_t to = 0;
    for (size_t from = 0; from < _players.size(); ++from) {
        Player* player = _players[from].get();
        if (!player || player->_loopSlot != static_cast<long>(from)) continue;
        player->_loopSlot = static_cast<long>(to);
        if (to != from) _players[to] = std::move(_players[from]);
        ++to;
    }
    // Players released here may run destructors that hold other players: pop one at a time.
    while (_players.size() > to) {
        std::shared_ptr<Player> gone = std::move(_players.back());
        _players.pop_back();
    }
}

void PlayerLoop::Reset() {
    std::vector<std::shared_ptr<Player>> gone;
    gone.swap(_players);
    for (auto& p : gone)
        if (p) p->_loopSlot = -1;
    _live = 0;
}

}  // namespace StudioWorbel::Tools
