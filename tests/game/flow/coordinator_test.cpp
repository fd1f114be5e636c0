// The coordinator: the camera phase one frame after it is enabled, the logged switches, the final view.
#include <gtest/gtest.h>

#include "../camera/level_fixture.h"

using namespace Engine;
using namespace LevelTesting;

namespace {

using Lines = std::vector<std::string>;

class CoordinatorTest : public LevelTest {};

// Counts lines whose whole text matches, which lets the tests tell one logged switch from two.
int Count(const LogCapture& log, const std::string& line) {
    int n = 0;
    for (const LogLine& l : log.Lines()) n += l.text == line ? 1 : 0;
    return n;
}

TEST_F(CoordinatorTest, EnablingStartsTheCameraPhaseExactlyOneFrameLaterEachTime) {
    MakeProbe("Flight", {States::Camera});
    Frame();  // the probe registers
    Coordinator* coordinator = MakeCoordinator();
    EXPECT_EQ(State(), States::MainMenu) << "not within the enabling frame";
    EXPECT_EQ(Count(log, "Start Camera movement"), 0);
    Frame();
    EXPECT_EQ(State(), States::Camera);
    EXPECT_EQ(Count(log, "Start Camera movement"), 1);
    // The first entry comes from registering during MainMenu, which is outside the probe's states;
    // the second comes from the delayed camera phase.
    EXPECT_EQ(journal, (Lines{"Flight:off", "Flight:on"}));

    Mode().ChangeState(States::Paint);
    // Switching off and on within one frame must schedule the phase again, but not run it before
    // the next frame.
    coordinator->SetEnabled(false);
    coordinator->SetEnabled(true);
    EXPECT_EQ(State(), States::Paint);
    Frame();
    EXPECT_EQ(State(), States::Camera) << "every enabling starts the camera phase again";
    EXPECT_EQ(Count(log, "Start Camera movement"), 2);
}

TEST_F(CoordinatorTest, EachSwitchLogsItsLineAndAskingForTheCurrentStateTellsNobody) {
    Coordinator* coordinator = MakeCoordinator();
    MakeProbe("Colouring", {States::Paint});
    Frame();
    ASSERT_EQ(State(), States::Camera);
    // Drops the entry written when the probe registered, so that only the switches below are
    // recorded.
    journal.clear();

    coordinator->SwitchToPainting();
    EXPECT_EQ(State(), States::Paint);
    EXPECT_EQ(journal, (Lines{"Colouring:on"}));
    // A second request for the current state: the log line and the state change are separate
    // steps, and only the latter is skipped.
    coordinator->SwitchToPainting();
    EXPECT_EQ(Count(log, "End Camera movement"), 2) << "the line is logged anyway";
    EXPECT_EQ(journal, (Lines{"Colouring:on"})) << "but nobody is told again";

    coordinator->SwitchToEnd();
    EXPECT_EQ(State(), States::End);
    EXPECT_EQ(Count(log, "Final Camera"), 1);
}

TEST_F(CoordinatorTest, TheFinalViewPlaysOnStaticEndInOrderBeforeItsParticipantsAreTold) {
    Coordinator* coordinator = MakeCoordinator();
    for (const char* name : {"Bird", "Fish"}) {
        GameObject* go = GameObject::Create(name);
        go->AddComponent<EnableProbe>()->journal = &journal;
        // Off until the final view, so that the Enable trigger has something to switch on.
        go->SetActive(false);
        StudioWorbel::WorbelColors::DataEnum_Animation entry;
        entry.item = go;
        entry.trigger = "Enable";
        coordinator->OnStaticEnd.push_back(entry);
    }
    MakeProbe("Reactions", {States::EndStatic});
    Frame();
    journal.clear();

    coordinator->SwitchToStatic();
    EXPECT_EQ(State(), States::EndStatic);
    EXPECT_TRUE(log.Contains("Final State"));
    // The order proves that the OnStaticEnd entries run first, in list order, and that the state's
    // participants are told afterwards.
    EXPECT_EQ(journal, (Lines{"Bird:enabled", "Fish:enabled", "Reactions:on"}));
}

}  // namespace
