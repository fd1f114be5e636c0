/*
 * Runs the GameStates machine on a small text database with two participant classes, and checks
 * who is enabled after each change and in which order the reactions come. The database lists state
 * names per class; a participant takes the list of its own class when it starts. A change disables
 * the participants of the new state's predecessor and enables those of the new state. The probe
 * writes its reactions to a global list that is cleared between steps, so a check sees only the
 * latest change.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/reflect.h"
#include "engine/core/resources.h"
#include "support/engine_fixture.h"
#include "toolkit/states/game_states.h"

using namespace Engine;
using namespace StudioWorbel::Tools;

namespace StatesTest {

// Shared by the probes and outlives a single test, which is why SetUp empties it.
std::vector<std::string> g_calls;

// A participant class of its own, with its own entry in the database; records its reactions.
class StatesProbe : public StateAble {
    ENGINE_OBJECT(StatesProbe, StateAble)
public:
    void OnStateEnable(const std::string& previous) override {
        // Written before the base class reacts, so the list keeps the order in which the machine
        // made its calls.
        g_calls.push_back("enable(" + previous + ")");
        StateAble::OnStateEnable(previous);
    }
    void OnStateDisable(const std::string& next) override {
        g_calls.push_back("disable(" + next + ")");
        StateAble::OnStateDisable(next);
    }
};
ENGINE_REGISTER(StatesProbe) {}

class ToolkitStates : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        g_calls.clear();
    }
    // "Menu" is the default state and appears in neither class list, so participants of both
    // classes begin outside their states.
    void RegisterDatabase() {
        Resources::RegisterText("resources/GameStatesDatabase/Main", R"({ "type": "GameStatesDatabase",
            "defaultState": "Menu", "states": ["Menu", "Play", "Pause"], "enumCorresp": ["Menu", "Play", "Pause"],
            "typeData": [ { "type": "StateAble", "ids": ["Play"] },
                          { "type": "StatesProbe", "ids": ["Play", "Pause"] } ] })");
    }
};

TEST_F(ToolkitStates, ParticipantsFollowTheStatesOfTheirClass) {
    RegisterDatabase();
    auto states = GameStates::Instance();
    EXPECT_EQ(states->currentState(), "Menu");
    ASSERT_NE(states->database(), nullptr);
    // The result is the position in enumCorresp: "Pause" is the third entry, hence 2, and a name
    // that is not listed gives -1.
    EXPECT_EQ(states->database()->EnumCorresp("Pause"), 2);
    EXPECT_EQ(states->database()->EnumCorresp("Nope"), -1);

    auto* plain = GameObject::Create("Plain")->AddComponent<StateAble>();
    auto* probe = GameObject::Create("Probe")->AddComponent<StatesProbe>();
    // Participants register when this frame starts them, so their ids and enabled flags can be
    // checked only afterwards.
    Frame();
    EXPECT_FALSE(plain->enabled()) << "registered outside its states: disabled at once";
    EXPECT_EQ(probe->ids(), (std::vector<std::string>{"Play", "Pause"}));
    EXPECT_EQ(g_calls, std::vector<std::string>{"disable(Menu)"});

    g_calls.clear();
    // The probe belongs to "Play" but not to "Menu", so it gets the enable call alone.
    states->ChangeState("Play");
    EXPECT_TRUE(plain->enabled());
    EXPECT_TRUE(probe->enabled());
    EXPECT_EQ(g_calls, std::vector<std::string>{"enable(Menu)"});

    g_calls.clear();
    // The order matters for a participant of both states: with enable first and disable second, it
    // would end up switched off.
    states->ChangeState("Pause");
    EXPECT_FALSE(plain->enabled());
    EXPECT_EQ(g_calls, (std::vector<std::string>{"disable(Pause)", "enable(Play)"}))
        << "in both states: disabled with the new state, then enabled with the old";
    EXPECT_TRUE(probe->enabled());

    g_calls.clear();
    // Asking for the current state again must not repeat any reaction.
    states->ChangeState("Pause");
    EXPECT_TRUE(g_calls.empty());

    Object::Destroy(probe->gameObject());
    Frame();
    EXPECT_TRUE(states->Participants("Pause").empty()) << "unregistered when destroyed";
}

TEST_F(ToolkitStates, DestroyedParticipantsThatNeverUnregisteredAreDropped) {
    RegisterDatabase();
    auto states = GameStates::Instance();
    auto* never = GameObject::Create("Never")->AddComponent<StateAble>();
    never->SetEnabled(false);  // never started, so it does not unregister itself
    states->Register(never, {"Menu", "Play"});
    auto* other = GameObject::Create("Other")->AddComponent<StateAble>();
    states->Register(other, {"Menu", "Play"});
    Object::Destroy(never->gameObject());
    // Completes the destruction, so from here on the lists may hold an entry for an object that is
    // gone; the state change has to drop it without calling it.
    Frame();
    states->ChangeState("Play");
    EXPECT_EQ(states->Participants("Menu"), std::vector<StateAble*>{other});
    EXPECT_EQ(states->Participants("Play"), std::vector<StateAble*>{other});
    EXPECT_TRUE(other->enabled());
}

TEST_F(ToolkitStates, WithoutADatabaseTheMachineStaysEmpty) {
    auto states = GameStates::Instance();
    EXPECT_EQ(states->database(), nullptr);
    EXPECT_EQ(states->currentState(), "");
    auto* plain = GameObject::Create("Plain")->AddComponent<StateAble>();
    Frame();
    EXPECT_TRUE(plain->ids().empty());
    // An unknown state is logged as an error and leaves the current state as it was.
    states->ChangeState("Play");
    EXPECT_EQ(states->currentState(), "");
    EXPECT_TRUE(log.Contains(LogLevel::Error, "\"Play\" is not a state"));
}

}  // namespace StatesTest
