// Reading and delivering records: dead zone, mouse versus fingers, subscribers, ReleaseAll, pause, order.
#include <gtest/gtest.h>

#include <stdexcept>

#include "touch_fixture.h"

using namespace Engine;
using namespace TouchTesting;

namespace {

using Type = PointerData::TypeEvent;
using Lines = std::vector<std::string>;

// The probes' stay lines depend on whichever finger is down, so tests that keep a second finger on
// the screen compare Moves() instead of the raw journal.
class TouchRecords : public TouchTest {
protected:
    // The journal without the stays of fingers held elsewhere.
    Lines Moves() const {
        Lines out;
        // The suffix test drops the stays of a probe whatever its name, so use this where stays
        // don't matter and compare the journal itself where they do.
        for (const std::string& line : journal)
            if (!line.ends_with(":stay")) out.push_back(line);
        return out;
    }
};

// One finger yields one record a frame, so five frames give five journal lines and five characters
// in each probe string. In "D--GU" the two stays in the middle show as dashes.
TEST_F(TouchRecords, AHeldFingerStaysWithinTheDeadZoneAndDragsBeyondIt) {
    Probe("Box", {0, 0, 0});
    auto* queries = GameObject::Create("Queries")->AddComponent<TouchQueryProbe>();
    Start();

    InputInjector::TouchBegin(0, {400, 300});
    Frame();
    // 400 to 420 is 20 px, which still counts as a stay: the limit itself belongs to the dead
    // zone.
    InputInjector::TouchMove(0, {420, 300});  // exactly the dead zone
    Frame();
    Frame();                                  // still
    // This is 21 px from the previous position and 41 px from the press, so it is a drag whichever
    // of the two is measured. The slow swipe test below tells them apart.
    InputInjector::TouchMove(0, {441, 300});  // 21 px
    Frame();
    InputInjector::TouchEnd(0);
    Frame();
    EXPECT_EQ(journal, (Lines{"Box:press", "Box:stay", "Box:stay", "Box:drag", "Box:release"}));

    EXPECT_EQ(queries->inLateUpdate, "D--GU") << "LateUpdate sees this frame's records (a stay is no drag)";
    EXPECT_EQ(queries->inUpdate, "-----") << "Update runs before they are read";
}

// The distance is taken from the press, not from the previous frame. Steps of 5 px reach 5, 10, 15
// and 20 px, four stays, then 25 and 30 px, two drags. The resting frame adds the third drag,
// because the finger is still 30 px from its press.
TEST_F(TouchRecords, ASlowSwipeLeavesTheDeadZoneOfItsPressAndStaysADragUntilLifted) {
    Probe("Box", {0, 0, 0});
    Start();
    InputInjector::TouchBegin(0, {400, 300});
    Frame();
    for (int step = 1; step <= 6; ++step) {  // 5 px a frame: never more than the dead zone in one frame
        InputInjector::TouchMove(0, {400.0f + 5.0f * step, 300});
        Frame();
    }
    Frame();  // resting
    InputInjector::TouchEnd(0);
    Frame();
    EXPECT_EQ(journal, (Lines{"Box:press", "Box:stay", "Box:stay", "Box:stay", "Box:stay", "Box:drag",
                              "Box:drag", "Box:drag", "Box:release"}));

    // The finger has been lifted by now, which matters because a finger with id 0 would hide the
    // mouse. The mouse moves down the other axis: 5 to 20 px gives four stays, and 25 px the
    // single drag.
    journal.clear();
    InputInjector::MouseMove({400, 300});
    InputInjector::MouseDown(0);
    Frame();
    for (int step = 1; step <= 5; ++step) {
        InputInjector::MouseMove({400, 300.0f + 5.0f * step});
        Frame();
    }
    InputInjector::MouseUp(0);
    Frame();
    EXPECT_EQ(journal,
              (Lines{"Box:press", "Box:stay", "Box:stay", "Box:stay", "Box:stay", "Box:drag", "Box:release"}))
        << "the mouse is measured from its press the same way";
}

TEST_F(TouchRecords, RecordsCarryTheirOwnPointersId) {
    manager->multipleTouch = true;
    TouchProbe* probe = Probe("Box", {0, 0, 0});
    Start();
    // Finger 1 goes down before finger 0, so an id taken from the order of arrival would come out
    // swapped.
    InputInjector::TouchBegin(1, {400, 300});
    Frame();
    InputInjector::TouchBegin(0, {400, 300});
    Frame();
    InputInjector::TouchEnd(1);
    InputInjector::TouchEnd(0);
    Frame();
    ASSERT_EQ(probe->presses.size(), 2u);
    EXPECT_EQ(probe->presses[0].idPointer, 1);
    EXPECT_EQ(probe->presses[1].idPointer, 0);
    ASSERT_EQ(probe->releases.size(), 2u);
    // Both fingers lift in the same frame and the order of their releases is left open. The ids 0
    // and 1 add up to 1 either way, while two releases of one finger would give 0 or 2.
    EXPECT_EQ(probe->releases[0].idPointer + probe->releases[1].idPointer, 1) << "one release per finger";

    InputInjector::Click({400, 300});
    Frames(2);
    EXPECT_EQ(probe->presses.back().idPointer, PointerData::MOUSE_POINTER);
    EXPECT_EQ(probe->releases.back().idPointer, PointerData::MOUSE_POINTER);
    EXPECT_NE(PointerData::MOUSE_POINTER, PointerData::NO_POINTER);
}

TEST_F(TouchRecords, TheMouseIsReadOnlyWhileNoFingerHasIdZero) {
    Probe("Box", {0, 0, 0});
    Start();

    // Finger 1 rests on a spot away from the box, so the press and release that follow can come
    // only from the mouse.
    InputInjector::TouchBegin(1, {100, 100});
    InputInjector::Click({400, 300});
    Frames(2);
    EXPECT_EQ(Moves(), (Lines{"Box:press", "Box:release"})) << "finger 1 does not hide the mouse";

    InputInjector::TouchEnd(1);
    InputInjector::TouchBegin(0, {100, 100});
    Frame();
    // Cleared after the frame that swaps the fingers, so that lines from finger 1 lifting are not
    // taken for the mouse click below.
    journal.clear();
    InputInjector::Click({400, 300});
    Frames(2);
    EXPECT_TRUE(Moves().empty()) << "finger 0 hides the mouse";
}

// Once fingers 0 and 1 are lifted, finger 2 is the one touch left, so its id no longer equals its
// place among the touches. A lookup by place would miss it and fall back to the mouse at (10, 10).
TEST_F(TouchRecords, GetInputPositionFindsTheFingerByItsId) {
    Start();
    std::vector<PointerData> seen;
    int key = 0;
    // OnDrag also delivers stays, which is how a finger that doesn't move can be observed here.
    // The address of a local serves as the subscriber's key.
    manager->OnDrag.Add(&key, [&seen](const PointerData& pe) { seen.push_back(pe); });

    InputInjector::MouseMove({10, 10});
    InputInjector::TouchBegin(0, {100, 100});
    InputInjector::TouchBegin(1, {200, 100});
    InputInjector::TouchBegin(2, {300, 100});
    Frame();
    InputInjector::TouchEnd(0);
    InputInjector::TouchEnd(1);
    Frame();
    // Drops the records of the frames in which the other fingers were down, so that exactly one
    // record, from finger 2, is expected.
    seen.clear();
    Frame();  // finger 2 alone, still

    EXPECT_EQ(TouchEventManager::GetInputPosition(2), Vec3(300, 100, 0));
    EXPECT_EQ(TouchEventManager::GetInputPosition(5), Vec3(10, 10, 0)) << "no such finger: the mouse";
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].type, Type::Stay);
    EXPECT_EQ(seen[0].pointerPos, Vec2(300, 100));
}

TEST_F(TouchRecords, AFailingSubscriberIsDroppedAndTheSnapshotHoldsDuringTheWalk) {
    Start();
    Lines calls;
    int failing = 0, remover = 0, removed = 0;
    manager->OnRelease.Add(&failing, [&calls](const PointerData&) {
        calls.push_back("failing");
        throw std::runtime_error("subscriber gone");
    });
    // This subscriber removes the one after it in the middle of a delivery. The walk goes over a
    // snapshot, so "removed" is still called this once and is gone from the next tap on.
    manager->OnRelease.Add(&remover, [&, this](const PointerData&) {
        calls.push_back("remover");
        manager->OnRelease.RemoveKey(&removed);
    });
    manager->OnRelease.Add(&removed, [&calls](const PointerData&) { calls.push_back("removed"); });

    Tap({100, 100});
    EXPECT_EQ(calls, (Lines{"failing", "remover", "removed"}));
    EXPECT_TRUE(log.Contains(LogLevel::Error, "subscriber gone"));
    // Three subscribers minus the one that threw and the one removed by key leaves the remover. On
    // the second tap it asks to remove a key that is already gone, and nothing else changes.
    EXPECT_EQ(manager->OnRelease.Count(), 1u);

    calls.clear();
    Tap({100, 100});
    EXPECT_EQ(calls, Lines{"remover"});
}

TEST_F(TouchRecords, ReleaseAllCancelsEverySubscriberEvenWhenOneFails) {
    manager->multipleTouch = true;
    TouchProbe* failing = Probe("Failing", {0, 0, 0});
    TouchProbe* kept = Probe("Kept", {0, 0, 5});
    failing->throwOnRelease = true;
    manager->ReleaseAll();  // nobody subscribed: nothing happens
    Start();

    InputInjector::TouchBegin(0, {400, 300});
    Frame();
    // The single touch reaches both probes although one lies behind the other, and pressing is
    // what subscribes them to OnRelease. That is why the ReleaseAll before Start had nobody to
    // tell.
    ASSERT_EQ(manager->OnRelease.Count(), 2u);
    journal.clear();

    manager->ReleaseAll();
    EXPECT_EQ(journal, (Lines{"Failing:cancel", "Kept:cancel"}));
    EXPECT_EQ(manager->OnRelease.Count(), 1u) << "the failing one is unsubscribed";
    // A cancel carries no position, hit or ray. Its id is 0, the same as that of the finger
    // touching here, so subscribers should go by the type and not by the id.
    const PointerData& cancel = kept->releases.back();
    EXPECT_EQ(cancel.type, Type::Cancel);
    EXPECT_EQ(cancel.pointerPos, Vec2(0, 0));
    EXPECT_EQ(cancel.idPointer, 0);
    EXPECT_EQ(cancel.hitPosition, Vec3(0, 0, 0));
    EXPECT_EQ(cancel.ray.direction, Vec3(0, 0, 0));

    journal.clear();
    // ReleaseAll doesn't unsubscribe those that handled the cancel, so a second call reaches the
    // kept probe again.
    manager->ReleaseAll();
    EXPECT_EQ(journal, Lines{"Kept:cancel"});
}

TEST_F(TouchRecords, PauseDropsTheInputOfThatTimeAndResumeMeasuresFromBeforeIt) {
    Probe("Box", {0, 0, 0});
    Start();
    InputInjector::TouchBegin(0, {400, 300});
    Frame();

    manager->Pause();
    InputInjector::TouchMove(0, {500, 300});
    Frame();
    // Finger 1 begins and ends wholly inside the pause, on top of the box, and must leave no trace
    // afterwards.
    InputInjector::TouchBegin(1, {400, 300});
    Frame();
    InputInjector::TouchEnd(1);
    Frame();
    EXPECT_FALSE(manager->IsInputDown());
    EXPECT_EQ(journal, Lines{"Box:press"}) << "nothing read or delivered while paused";
    // The backup keeps the position from before the pause, although finger 0 has moved to 500
    // since. Resume measures from this value.
    EXPECT_EQ(manager->backupInput().at(0), Vec3(400, 300, 0));

    manager->Resume();
    // Measured from 500 this would be a 5 px stay. Measured from the backup at 400 it is 105 px,
    // hence the drag.
    InputInjector::TouchMove(0, {505, 300});  // 5 px this frame, 105 px from the last recorded position
    Frame();
    EXPECT_EQ(journal, (Lines{"Box:press", "Box:drag"}));
}

TEST_F(TouchRecords, TypesAreDispatchedInTheOrderEachWasFirstSeen) {
    Probe("Box", {0, 0, 0});
    Start();
    InputInjector::TouchBegin(0, {100, 100});  // an empty spot: the first type seen is Press
    Frame();
    InputInjector::TouchEnd(0);
    InputInjector::TouchBegin(1, {400, 300});
    Frame();
    // Press came first in the first frame, so it stays ahead of Release in the second, although
    // there the release is read first.
    EXPECT_EQ(manager->dispatchOrder(), (std::vector<Type>{Type::Press, Type::Release}));
    // Finger 1 is still down, so the release the box receives is that of finger 0: a subscriber
    // gets releases of other pointers too.
    EXPECT_EQ(journal, (Lines{"Box:press", "Box:release"}))
        << "finger 0's release is read first but dispatched after the press, so the new subscriber gets it";
}

}  // namespace
