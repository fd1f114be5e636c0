/*
 * Drives the frame pacer with fake fences, so that its order of waits and deletions can be checked
 * without a GPU. From the second on, a submitted frame leads to a wait on the fence of the frame
 * before and to that fence's deletion, while its own fence stays pending. The fakes log these
 * calls, and the tests compare the logs.
 */
#include <gtest/gtest.h>

#include <map>
#include <vector>

#include "engine/core/log.h"
#include "engine/gpu/frame_pacer.h"

using namespace Engine;

namespace {

// Fences as numbers, with every call recorded.
struct FakeFences {
    // Starts at 1 because 0 would turn into a null fence.
    int next = 1;
    // Deleted fences stay in the map as false, which is how a second deletion or a late wait is
    // noticed.
    std::map<int, bool> live;  // fence -> not yet deleted
    std::vector<int> waited;
    std::vector<uint64_t> timeouts;
    GpuFenceWait answer = GpuFenceWait::Signalled;

    static int Id(GpuFence f) { return static_cast<int>(reinterpret_cast<intptr_t>(f)); }
    // The callbacks hold a pointer to this object, so it must stay in place and outlive the pacer;
    // the tests declare it first.
    FramePacer::Fences Ops() {
        return {[this] {
                    live[next] = true;
                    return reinterpret_cast<GpuFence>(static_cast<intptr_t>(next++));
                },
                [this](GpuFence f, uint64_t timeout) {
                    EXPECT_TRUE(live[Id(f)]) << "waited on a deleted fence";
                    waited.push_back(Id(f));
                    timeouts.push_back(timeout);
                    return answer;
                },
                [this](GpuFence f) {
                    EXPECT_TRUE(live[Id(f)]) << "fence " << Id(f) << " deleted twice";
                    live[Id(f)] = false;
                }};
    }
    int Alive() const {
        int n = 0;
        for (const auto& [id, alive] : live) n += alive;
        return n;
    }
};

}  // namespace

TEST(FramePacer, EachFrameWaitsForThePreviousFrameOnlyAndDeletesItsFence) {
    FakeFences fences;
    FramePacer pacer(fences.Ops());
    pacer.FrameSubmitted();
    EXPECT_TRUE(fences.waited.empty()) << "the first frame has nothing to wait for";
    pacer.FrameSubmitted();
    pacer.FrameSubmitted();
    EXPECT_EQ(fences.waited, (std::vector<int>{1, 2})) << "frame n waits for frame n-1, never for itself";
    EXPECT_EQ(fences.Alive(), 1) << "only the newest frame's fence stays queued";
    for (uint64_t t : fences.timeouts) EXPECT_EQ(t, FramePacer::kWaitLimitNs);
}

TEST(FramePacer, AStuckFrameIsReportedAndTheLoopGoesOn) {
    FakeFences fences;
    fences.answer = GpuFenceWait::TimedOut;
    FramePacer pacer(fences.Ops());
    LogCapture log;
    pacer.FrameSubmitted();
    pacer.FrameSubmitted();
    EXPECT_TRUE(log.Contains("The previous frame took more than 10 s to draw"));
    // Two fences were made: the timed-out one is gone and the one left belongs to the second
    // frame.
    EXPECT_EQ(fences.Alive(), 1) << "the stuck frame's fence is still deleted";
}

TEST(FramePacer, ResetDropsThePendingFenceOnceAndStartsOver) {
    FakeFences fences;
    FramePacer pacer(fences.Ops());
    pacer.FrameSubmitted();
    pacer.Reset();
    EXPECT_FALSE(pacer.pending());
    EXPECT_EQ(fences.Alive(), 0);
    pacer.Reset();  // nothing left: no second delete
    pacer.FrameSubmitted();
    EXPECT_TRUE(fences.waited.empty()) << "after a reset the next frame waits for nothing";
}
