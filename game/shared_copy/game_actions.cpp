#include "game/shared_copy/game_actions.h"

#include "engine/math/random.h"
#include "game/shared_copy/coroutine_holder.h"
#include "toolkit/misc/is_null.h"

namespace StudioWorbel::WorbelColors {

namespace {
// Liveness as the toolkit sees it (destroyed counts as absent); the class's own IsNull does not.
template <class T>
bool Live(const T& object) {
    return !StudioWorbel::Tools::IsNull(object);
}
}  // namespace

void GameActions::InitDataAnimation(DataEnum_Animation& toPlay) {
    if (Live(toPlay.animator)) return;
    if (!Live(toPlay.item)) return;
    toPlay.animator = toPlay.item->GetComponent<Engine::Animator>();
    toPlay.type = 9;
}

void GameActions::PlayAnimations(DataEnum_Animation& toPlay) {
    InitDataAnimation(toPlay);
    PlayAnimations(toPlay.item.Get(), toPlay.animator.Get(), toPlay.trigger, toPlay.forceEnabled, toPlay.type,
                   0.0f);
}

void GameActions::PlayAnimations(std::vector<DataEnum_Animation>& toPlay) {
    for (DataEnum_Animation& a : toPlay) PlayAnimations(a);
}

namespace {
// Triggers after `seconds` on the holder; other kinds at once with `seconds` as the value.
void PlayAfter(DataEnum_Animation& record, float seconds) {
    if (record.type == 9) {
        // A copy, played as a plain record: the original lives in a component that may be gone by then.
        DataEnum_Animation plain = record;
        CoroutineHolder::HoldCoroutine(
            GameActions::Timer(seconds, [plain]() mutable { GameActions::PlayAnimations(plain); }));
        return;
    }
    GameActions::PlayAnimations(record.item.Get(), record.animator.Get(), record.trigger, record.forceEnabled,
                                record.type, seconds);
}
}  // namespace

void GameActions::PlayAnimations(DataEnum_Animation_Delayed& toPlay) {
    InitDataAnimation(toPlay);
    PlayAfter(toPlay, toPlay.delay);
}

void GameActions::PlayAnimations(DataEnum_Animation_RandomDelayed& toPlay) {
    InitDataAnimation(toPlay);
    PlayAfter(toPlay, Engine::Random::Range(toPlay.delay, toPlay.maxDelay));
}

Orientation GameActions::GetOrientation(Engine::Vec3 from, Engine::Vec3 to) {
    Orientation result = Orientation::NONE;
    if (to.x < from.x)
        result = result | Orientation::WEST;
    else if (to.x > from.x)
        result = result | Orientation::EAST;
    if (to.z < from.z)
        result = result | Orientation::NORTH;
    else if (to.z > from.z)
        result = result | Orientation::SOUTH;
    return result;
}

}  // namespace StudioWorbel::WorbelColors
