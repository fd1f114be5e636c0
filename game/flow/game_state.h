// GameState: a component that is switched on in its states and off outside them.
//
//     { "type": "GameState", "_st": 48 }       // on in End and EndStatic (bits 4 and 5)
//
// Before its first frame it registers with GameMode, which at once enables or disables it for the current
// state; when destroyed it unregisters. `_st` is the state set (bitmask; default 6, {Transition, Camera});
// subclasses set theirs in their own start-up before calling this one:
//
//     void CinematicCamera::OnStart() { SetStates({States::Camera, States::End}); GameState::OnStart(); }
#pragma once

#include <vector>

#include "engine/core/component.h"
#include "engine/core/reflect.h"
#include "game/flow/i_game_state.h"

namespace StudioWorbel::WorbelColors {

class GameState : public Engine::Component, public IGameState {
    ENGINE_OBJECT(GameState, Engine::Component)
public:
    GameMode::States _st = GameMode::States::Count;  // as a mask: {Transition, Camera}

    template <class V>
    void Fields(V& v) {
        Base::Fields(v);
        v("_st", _st);
    }

    GameMode::States States() const override { return _st; }
    void OnStateEnable(GameMode::States previousState) override;
    void OnStateDisable(GameMode::States nextState) override;

    // The set becomes exactly `st`.
    void SetStates(const std::vector<GameMode::States>& st);
    void AddState(GameMode::States st);
    void AddStates(const std::vector<GameMode::States>& st);
    // `baseStates` with every state of `toAdd` added.
    static GameMode::States AddStates(GameMode::States baseStates,
                                      const std::vector<GameMode::States>& toAdd);

protected:
    void OnStart() override;
    void OnDestroy() override;
};

}  // namespace StudioWorbel::WorbelColors

// In data a `States` field is a state set: any mask of the states' bits, not one state's number.
template <>
struct Engine::FieldCodec<StudioWorbel::WorbelColors::GameMode::States> {
    using States = StudioWorbel::WorbelColors::GameMode::States;
    static void Read(States& v, const Json& j, LoadContext& ctx) {
        constexpr unsigned long long ALL = (1ull << StudioWorbel::WorbelColors::GameMode::STATE_COUNT) - 1;
        v = static_cast<States>(Detail::ReadWholeNumber(j, 0, ALL, ctx));
    }
    static void Write(const States& v, Json& j) { j = static_cast<long long>(v); }
    static void Copy(const States& from, States& to, CloneContext*) { to = from; }
};
