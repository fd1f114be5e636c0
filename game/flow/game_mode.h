// GameMode: the phase of the level, and the participants told when their phases begin and end.
//
//     auto mode = GameMode::Instance();            // created on first use, lives across scene loads
//     mode->Register(this);                        // this: an IGameState, enabled or disabled at once
//     mode->ChangeState(GameMode::States::Paint);
//
// A participant declares its state set (IGameState::States, a bitmask in which bit k stands for the state
// of value k) and is kept in the list of each of its states, in registration order. ChangeState(next)
// walks the current state's list with OnStateDisable(next), switches, then walks the new state's list with
// OnStateEnable(previous); a participant in both is told both, in that order. A change to the current
// state calls nobody. Each walk re-reads the list length, so callbacks may register and unregister others.
// A participant whose callback fails (or whose component has been destroyed without unregistering) is
// dropped from the list being walked, and the walk goes on with the next one.
//
// The curtain (Transition) drives the phase too, without telling anyone: its Closing step sets
// `Transition`; its Open step sets `Camera`, but only while the phase is still `Transition`, so a level
// that has already moved on (a first flight shorter than the curtain's opening) is not sent back. When the
// change failed (the old scene stays), Open puts back the phase that Closing replaced.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/field_traits.h"
#include "engine/core/object.h"
#include "game/shared_copy/transition/transition.h"
#include "toolkit/misc/singleton.h"

namespace Engine {
class GameObject;
}

namespace StudioWorbel::WorbelColors {

class IGameState;

class GameMode : public StudioWorbel::Tools::Singleton<GameMode> {
public:
    // Phases; a state set uses the same type as a mask (see Mask/Has).
    enum class States : int32_t {
        MainMenu = 0,
        Transition = 1,
        Camera = 2,
        Paint = 3,
        End = 4,
        EndStatic = 5,
        Count = 6
    };
    static constexpr int STATE_COUNT = static_cast<int>(States::Count);

    States defaultState = States::MainMenu;

    GameMode() = default;
    ~GameMode() override;

    // The mode registered now, or nullptr; never creates one (for clean-up paths).
    static std::shared_ptr<GameMode> Existing();

    // Membership of `state` in `mask`: bit (state mod 32).
    static bool Has(States mask, States state);
    static States With(States mask, States state);

    States currentState() const { return _st; }
    void ChangeState(States nextState);

    void Register(IGameState* obj);
    void Unregister(IGameState* obj);
    // OnStateEnable(current) when the current state is in obj's set, else OnStateDisable(current).
    void Refresh(IGameState* obj);
    // Refresh on the IGameState component of `ob`.
    void RefreshObject(Engine::GameObject* ob);

    // Handler of the curtain's transitionEvent.
    void EventsTransition(Engine::Object* sender, const TransitionEvent& e);

    // The participants listed for a real state, in order; a destroyed one reads as nullptr.
    std::vector<IGameState*> linkObjects(States state) const;

    void Init() override;
    void Deinit() override;

private:
    // A listed participant: the interface, and a weak handle when it is an engine object.
    struct Entry {
        IGameState* raw = nullptr;
        Engine::Ref<Engine::Object> object;
        bool engine = false;
        bool Same(const Entry& other) const { return raw == other.raw && object == other.object; }
        IGameState* Live() const { return engine && !object.Get() ? nullptr : raw; }
    };
    static Entry EntryOf(IGameState* obj);
    std::vector<Entry>* ListOf(States state);
    void Walk(States list, bool enable, States argument);
    void Unsubscribe();

    States _st = States::MainMenu;
    States beforeTransition_ = States::MainMenu;  // what the curtain's Closing replaced
    std::array<std::vector<Entry>, STATE_COUNT> linkObjects_;
    Engine::Ref<Transition> curtain_;
};

}  // namespace StudioWorbel::WorbelColors

// State sets in data ("_st": 48) are masks of the states.
template <>
struct Engine::EnumIsMask<StudioWorbel::WorbelColors::GameMode::States> : std::true_type {};
