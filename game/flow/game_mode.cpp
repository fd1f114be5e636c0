/*
 * Keeps the current phase and one list of participants per phase, and calls participants when the
 * phase changes. Register files an object under each state in its mask and brings it in line
 * through Refresh; ChangeState then walks the list being left and the list being entered. The
 * curtain's events write the phase directly and bypass those walks. Participants are not owned:
 * Entry pairs the raw pointer with a weak handle, so a destroyed engine object is noticed before
 * it is called.
 */
#include "game/flow/game_mode.h"

#include <exception>
#include <string>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "game/flow/i_game_state.h"

namespace StudioWorbel::WorbelColors {

namespace {
const char* CallName(bool enable) {
    return enable ? "OnStateEnable" : "OnStateDisable";
}
}  // namespace

GameMode::~GameMode() {
    Unsubscribe();
}

// The cast gives nullptr when the registry slot is empty, so clean-up code must test the result.
std::shared_ptr<GameMode> GameMode::Existing() {
    auto& registry = StudioWorbel::Tools::ManagedEnvironment::Instance();
    return std::dynamic_pointer_cast<GameMode>(registry.GetSlot(typeid(GameMode)).owned());
}

// The mask is shifted as unsigned, so bit 31 causes no sign trouble. Mask 6 (binary 110) holds
// states 1 and 2: for state 2, 6 >> 2 is 1, so the answer is true.
bool GameMode::Has(States mask, States state) {
    const uint32_t bits = static_cast<uint32_t>(mask);
    return (bits >> (static_cast<uint32_t>(state) % 32u)) & 1u;
}

GameMode::States GameMode::With(States mask, States state) {
    return static_cast<States>(static_cast<uint32_t>(mask) | (1u << (static_cast<uint32_t>(state) % 32u)));
}

void GameMode::Init() {
    if (Transition* curtain = Transition::Instance()) {
        // Remembered so that Unsubscribe detaches from this same curtain, whatever
        // Transition::Instance() returns by then.
        curtain_ = curtain;
        curtain->transitionEvent.Add(Transition::TransitionHandler::Bind(this, &GameMode::EventsTransition));
    }
    for (auto& list : linkObjects_) list.clear();
    _st = defaultState;
}

void GameMode::Deinit() {
    Unsubscribe();
}

// Runs from both Deinit and the destructor. Resetting the handle makes the second call do nothing,
// and a curtain that is already gone is skipped.
void GameMode::Unsubscribe() {
    if (Transition* curtain = curtain_.Get())
        curtain->transitionEvent.Remove(
            Transition::TransitionHandler::Bind(this, &GameMode::EventsTransition));
    curtain_.Reset();
}

GameMode::Entry GameMode::EntryOf(IGameState* obj) {
    Entry entry;
    entry.raw = obj;
    // A cross-cast from the interface to the engine base. It fails for a participant that is no
    // engine object; `engine` then stays false, and Live() trusts the raw pointer instead of
    // reading the empty handle as destroyed.
    if (auto* object = dynamic_cast<Engine::Object*>(obj)) {
        entry.object = object;
        entry.engine = true;
    }
    return entry;
}

std::vector<GameMode::Entry>* GameMode::ListOf(States state) {
    const int index = static_cast<int>(state);
    if (index < 0 || index >= STATE_COUNT) return nullptr;
    return &linkObjects_[static_cast<size_t>(index)];
}

// During the first walk _st is still the old state, during the second it is the new one, so
// callbacks that read currentState() or register others see the matching phase. Going from Camera
// to Paint, a participant in both gets OnStateDisable(Paint), then OnStateEnable(Camera).
void GameMode::ChangeState(States nextState) {
    if (nextState == _st) return;
    if (!ListOf(nextState)) {
        Engine::Log::Error("GameMode: " + std::to_string(static_cast<int>(nextState)) + " is not a state");
        return;
    }
    Walk(_st, false, nextState);
    const States previous = _st;
    _st = nextState;
    Walk(_st, true, previous);
}

void GameMode::Walk(States state, bool enable, States argument) {
    std::vector<Entry>* list = ListOf(state);
    if (!list) return;
    // Callbacks may register and unregister anyone, so positions shift under the walk: it goes by who
    // has been called. Everyone before the one just called has been (new entries only join the end).
    std::vector<Entry> called;
    auto wasCalled = [&called](const Entry& e) {
        for (const Entry& c : called)
            if (c.Same(e)) return true;
        return false;
    };
    auto indexOf = [list](const Entry& e) -> long {
        for (size_t k = 0; k < list->size(); ++k)
            if ((*list)[k].Same(e)) return static_cast<long>(k);
        return -1;
    };
    for (size_t i = 0; i < list->size();) {
        // A copy, not a reference: the callback may grow or shrink the vector, which would leave a
        // reference dangling.
        const Entry entry = (*list)[i];
        // Entries already called are skipped, so restarting from 0 repeats nobody, and one that
        // unregisters and registers again during its callback is not called twice in this walk.
        if (!entry.raw || wasCalled(entry)) {
            ++i;
            continue;
        }
        called.push_back(entry);
        bool failed = false;
        if (IGameState* target = entry.Live()) {
            try {
                if (enable)
                    target->OnStateEnable(argument);
                else
                    target->OnStateDisable(argument);
            } catch (const std::exception& e) {
                Engine::Log::Error(std::string("GameMode: a participant failed in ") + CallName(enable) +
                                   " and was removed: " + e.what());
                failed = true;
            } catch (...) {
                Engine::Log::Error(std::string("GameMode: a participant failed in ") + CallName(enable) +
                                   " and was removed");
                failed = true;
            }
        } else {
            failed = true;  // destroyed without unregistering: the call cannot be made
        }
        // Looked up again because the callback may have moved the entry. With A, B, C listed, if B
        // unregisters A then B sits at 0 and the walk goes on at 1 with C; if B unregisters
        // itself, it restarts at 0, skips A and reaches C.
        long at = indexOf(entry);
        if (failed && at >= 0) {
            list->erase(list->begin() + at);
            at = -1;
        }
        // Still listed: go on right after it. Gone: entries before it may be gone too, so look again
        // from the start for the first one not yet called.
        i = at >= 0 ? static_cast<size_t>(at) + 1 : 0;
    }
}

// Registering twice adds no second entry but does repeat the Refresh call. The mask is read here
// once, so a set changed later does not move the object between lists.
void GameMode::Register(IGameState* obj) {
    if (!obj) return;
    const Entry entry = EntryOf(obj);
    const States mask = obj->States();
    for (int s = 0; s < STATE_COUNT; ++s) {
        if (!Has(mask, static_cast<States>(s))) continue;
        std::vector<Entry>& list = linkObjects_[static_cast<size_t>(s)];
        bool listed = false;
        for (const Entry& e : list) listed = listed || e.Same(entry);
        if (!listed) list.push_back(entry);
    }
    Refresh(obj);
}

// Searches only the lists named by States() as it is now, so the set must still cover the states
// it had at registration. Register allows one entry per list, hence the break after the first
// match.
void GameMode::Unregister(IGameState* obj) {
    if (!obj) return;
    const Entry entry = EntryOf(obj);
    const States mask = obj->States();
    for (int s = 0; s < STATE_COUNT; ++s) {
        if (!Has(mask, static_cast<States>(s))) continue;
        std::vector<Entry>& list = linkObjects_[static_cast<size_t>(s)];
        for (size_t k = 0; k < list.size(); ++k)
            if (list[k].Same(entry)) {
                list.erase(list.begin() + static_cast<long>(k));
                break;
            }
    }
}

// The current state is passed as the argument in both cases, since no change is taking place. An
// exception from the callback reaches the caller here, unlike in Walk.
void GameMode::Refresh(IGameState* obj) {
    if (!obj) return;
    if (Has(obj->States(), _st))
        obj->OnStateEnable(_st);
    else
        obj->OnStateDisable(_st);
}

void GameMode::RefreshObject(Engine::GameObject* ob) {
    if (!ob) return;
    Refresh(ob->GetComponent<IGameState>());
}

void GameMode::EventsTransition(Engine::Object* /*sender*/, const TransitionEvent& e) {
    switch (e.state) {
        case Transition::TransitionState::Closing:
            beforeTransition_ = _st;
            _st = States::Transition;
            break;
        // Closing from Paint and then opening gives Camera after a successful change and Paint
        // after a failed one.
        case Transition::TransitionState::Open:
            // After a failed change the scene is still the one that was left, with its participants set
            // up for the state it was in (nobody was told of Transition): that state comes back.
            if (_st == States::Transition) _st = e.failed ? beforeTransition_ : States::Camera;
            break;
        default:
            break;
    }
}

std::vector<IGameState*> GameMode::linkObjects(States state) const {
    std::vector<IGameState*> out;
    const int index = static_cast<int>(state);
    if (index < 0 || index >= STATE_COUNT) return out;
    for (const Entry& e : linkObjects_[static_cast<size_t>(index)]) out.push_back(e.Live());
    return out;
}

}  // namespace StudioWorbel::WorbelColors
