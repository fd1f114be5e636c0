/*
 * Checks that a Bezier path is evaluated by distance travelled, in local space and relative to an
 * anchor. ComputePath samples every segment into preComputedPath and stores length shares, and
 * EvalLocal, EvalWorld and ClosestNodeOnCurve then read that table. Edits to nodes therefore show
 * only after ComputePath runs again. The remaining tests cover degenerate paths, the coupling
 * between a node's two handles, and a path loaded as an asset and computed through a viewer.
 */
#include "toolkit/curve/curve.h"

#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "support/engine_fixture.h"
#include "toolkit/curve/path_saved.h"

using Engine::Quat;
using Engine::Vec3;
using StudioWorbel::Tools::Curve;
using StudioWorbel::Tools::NodeData;
using StudioWorbel::Tools::NodeDataType;

namespace {

void ExpectNear(Vec3 got, Vec3 expected, const std::string& what, float tolerance = 1e-4f) {
    EXPECT_NEAR(got.x, expected.x, tolerance) << what;
    EXPECT_NEAR(got.y, expected.y, tolerance) << what;
    EXPECT_NEAR(got.z, expected.z, tolerance) << what;
}

// ComputePath comes last because it samples the nodes and precision set before it; a curve
// returned without it would have no table to evaluate.
Curve Path(std::vector<NodeData> nodes, int precision) {
    Curve curve;
    curve.path = std::move(nodes);
    curve.precision = precision;
    curve.ComputePath();
    return curve;
}

// Both handles are offsets from p, not positions, so the default {} puts them on the node itself.
NodeData At(Vec3 p, Vec3 previous = {}, Vec3 next = {}, NodeDataType type = NodeDataType::Hard) {
    return NodeData(p, previous, next, type);
}

// Zero handles bunch the Bezier samples towards the ends, so only evaluation by distance keeps these even.
Curve Straight() {
    return Path({At({0, 0, 0}), At({10, 0, 0})}, 10);
}

}  // namespace

TEST(Curve, StraightPathIsEvaluatedByDistance) {
    Curve curve = Straight();
    // Ten steps need eleven points, since both ends are stored.
    EXPECT_EQ(curve.preComputedPath.size(), 11u);
    EXPECT_NEAR(curve.PathLength(), 10.0f, 1e-4f);
    // A node's lengthInProgress is its segment's share of the whole length, so a single segment
    // holds all of it.
    EXPECT_NEAR(curve.path[0].lengthInProgress, 1.0f, 1e-6f);
    // Here the share is that of the step to the next sample. With even steps of t, x = 10(3t² -
    // 2t³), so the first step covers 0.28 and the one from the middle 1.48.
    EXPECT_LT(curve.preComputedPath[0].lengthInProgress, curve.preComputedPath[5].lengthInProgress)
        << "samples bunch at the ends";
    const std::pair<float, float> cases[] = {{-1, 0},   {0, 0},    {0.1f, 1}, {0.25f, 2.5f},
                                             {0.5f, 5}, {0.9f, 9}, {1, 10},   {2, 10}};
    for (auto [progress, x] : cases)
        ExpectNear(curve.EvalLocal(progress), {x, 0, 0}, "at " + std::to_string(progress));
}

TEST(Curve, CurvedSegmentEndsAtItsNodesAndCentresOnTheBezierMiddle) {
    // A symmetric arch: the middle of its length is its Bezier middle, (5, 3.75, 0).
    Curve curve = Path({At({0, 0, 0}, {}, {0, 5, 0}), At({10, 0, 0}, {0, 5, 0}, {})}, 10);
    EXPECT_GT(curve.PathLength(), 10.0f);
    ExpectNear(curve.EvalLocal(0), {0, 0, 0}, "start");
    // At t = 0.5 the control points weigh 1, 3, 3, 1 over 8. The inner ones are (0, 5) and (10,
    // 5), so x = (30 + 10) / 8 = 5 and y = (15 + 15) / 8 = 3.75.
    ExpectNear(curve.EvalLocal(0.5f), {5, 3.75f, 0}, "middle");
    ExpectNear(curve.EvalLocal(1), {10, 0, 0}, "end");
    Vec3 quarter = curve.EvalLocal(0.25f);
    Vec3 threeQuarters = curve.EvalLocal(0.75f);
    EXPECT_NEAR(quarter.x, 10.0f - threeQuarters.x, 1e-3f) << "symmetric about the middle";
    EXPECT_NEAR(quarter.y, threeQuarters.y, 1e-3f);
}

TEST(Curve, SegmentsShareTheirJoinAndTheJoinEvaluatesFinite) {
    Curve curve = Path({At({0, 0, 0}), At({10, 0, 0}), At({10, 10, 0})}, 4);
    // Each of the two segments stores its own 4 + 1 points, so the join appears twice, at indices
    // 4 and 5.
    ASSERT_EQ(curve.preComputedPath.size(), 10u);
    ExpectNear(curve.preComputedPath[4].position, {10, 0, 0}, "fifth point");
    ExpectNear(curve.preComputedPath[5].position, {10, 0, 0}, "sixth point");
    // Points 4 and 5 coincide, so the step between them has no length. Interpolating inside it
    // would divide by zero, which the sweep below guards against.
    EXPECT_EQ(curve.preComputedPath[4].lengthInProgress, 0.0f);
    EXPECT_EQ(curve.path[1].preComputedPathStart, 5);
    // Each leg is 10 long out of a total of 20.
    EXPECT_NEAR(curve.path[0].lengthInProgress, 0.5f, 1e-6f);
    ExpectNear(curve.EvalLocal(0.5f), {10, 0, 0}, "join");
    ExpectNear(curve.EvalLocal(0.75f), {10, 5, 0}, "second segment");
    ExpectNear(curve.EvalLocal(1), {10, 10, 0}, "end");
    // Every progress lands on the path, including those that round onto the zero-share join point.
    for (int i = 0; i <= 1000; ++i) {
        Vec3 p = curve.EvalLocal(static_cast<float>(i) / 1000.0f);
        ASSERT_TRUE(std::isfinite(p.x) && std::isfinite(p.y)) << i;
        // A valid point lies on the first leg (y = 0) or on the second (x = 10); a point that cuts
        // the corner fails both.
        ASSERT_TRUE(std::abs(p.y) < 1e-4f || std::abs(p.x - 10.0f) < 1e-4f) << i;
    }
}

TEST(Curve, UnusablePathsEvaluateWithoutNaN) {
    Curve single = Path({At({3, 4, 5})}, 10);
    ExpectNear(single.EvalLocal(0.5f), {3, 4, 5}, "one node");
    Curve empty;
    ExpectNear(empty.EvalLocal(0.5f), {}, "no node");
    // Both nodes coincide, so the total length is zero and no share can be obtained by dividing by
    // it.
    Curve still = Path({At({1, 1, 1}), At({1, 1, 1})}, 0);
    EXPECT_EQ(still.preComputedPath.size(), 2u) << "precision below 1 samples as 1";
    ExpectNear(still.EvalLocal(0.5f), {1, 1, 1}, "zero length");
    EXPECT_EQ(still.ClosestNodeOnCurve(Vec3{}, Quat::Identity, Vec3{}), 0.0f);
}

TEST(Curve, ClosestTablePointGivesItsProgress) {
    Curve curve = Straight();
    // The result is the progress of the nearest stored sample, not of a projection between
    // samples. (5, 1, 0) lies beside the sample at x = 5, hence 0.5; points beyond an end give
    // that end.
    EXPECT_NEAR(curve.ClosestNodeOnCurve(Vec3{}, Quat::Identity, {5, 1, 0}), 0.5f, 1e-5f);
    EXPECT_EQ(curve.ClosestNodeOnCurve(Vec3{}, Quat::Identity, {-3, 0, 0}), 0.0f);
    EXPECT_NEAR(curve.ClosestNodeOnCurve(Vec3{}, Quat::Identity, {30, 0, 0}), 1.0f, 1e-5f);
    // Moved and turned: the point beside the middle in world space is still the middle.
    const Quat turn = Quat::AngleAxis(90, Vec3::Up);
    // The query point is built as position + rotation * local, so the search has to bring the
    // table and the point into the same space first.
    EXPECT_NEAR(curve.ClosestNodeOnCurve({1, 2, 3}, turn, Vec3{1, 2, 3} + turn * Vec3{5, -1, 0}), 0.5f,
                1e-5f);
}

TEST(Curve, HandleCoupling) {
    struct Case {
        NodeDataType type;
        Vec3 other;
    };
    // The previous handle moves to (0, 2, 0) while the next one starts with length 3. Hard leaves
    // the other alone, Soft turns it opposite but keeps its length 3, Symmetry also copies the
    // length 2, and an unknown type yields zero.
    const Case cases[] = {{NodeDataType::Hard, {3, 0, 0}},
                          {NodeDataType::Soft, {0, -3, 0}},
                          {NodeDataType::Symmetry, {0, -2, 0}},
                          {static_cast<NodeDataType>(7), {0, 0, 0}}};
    for (const Case& c : cases) {
        Curve curve;
        curve.path = {At({0, 0, 0}, {0, 0, 0}, {3, 0, 0}, c.type)};
        // Cleared first, so the dirty check at the end passes only if the move itself sets the
        // flag.
        curve.path[0].isDirty = false;
        curve.MovedControle_Previous(0, {0, 2, 0});
        ExpectNear(curve.path[0].controle_p, {0, 2, 0}, "moved handle");
        ExpectNear(curve.path[0].controle_n, c.other, "type " + std::to_string(static_cast<int>(c.type)));
        EXPECT_TRUE(curve.path[0].isDirty);
    }
    // The static form takes a node and returns the changed one. The previous handle keeps its
    // length 4 and turns opposite to +x, giving (-4, 0, 0).
    NodeData soft = Curve::MovedControle_Next(At({0, 0, 0}, {0, 4, 0}, {}, NodeDataType::Soft), {2, 0, 0});
    ExpectNear(soft.controle_p, {-4, 0, 0}, "next handle recouples the previous one");
    // A handle of length 1e-6 is too short to give a direction, so the coupled handle becomes zero
    // instead of a scaled-up rounding error.
    ExpectNear(Curve::MovedControle_s({0, 1e-6f, 0}, {3, 0, 0}, NodeDataType::Soft), {}, "tiny moved handle");
}

TEST(Curve, EditsMarkNodesButEvaluationFollowsOnlyAfterComputing) {
    Curve curve = Straight();
    curve.path[1].isDirty = false;
    curve.MoveNode(1, {20, 0, 0});
    curve.MoveNode(5, {0, 0, 0});  // no such node: ignored
    curve.SwitchNodeType(1, NodeDataType::Symmetry);
    EXPECT_TRUE(curve.path[1].isDirty);
    EXPECT_EQ(curve.path[1].type, NodeDataType::Symmetry);
    // The node already stands at x = 20, but the table still holds the samples taken when it was
    // at 10.
    ExpectNear(curve.EvalLocal(1), {10, 0, 0}, "stale table");
    curve.ComputePath();
    ExpectNear(curve.EvalLocal(1), {20, 0, 0}, "after ComputePath");
    NodeData moved = Curve::MoveNode(At({1, 1, 1}, {0, 1, 0}), {2, 2, 2});
    ExpectNear(moved.position, {2, 2, 2}, "value form");
    ExpectNear(moved.controle_p, {0, 1, 0}, "handles are relative and stay");
}

class CurveAnchors : public EngineTest {};

TEST_F(CurveAnchors, WorldEvaluationFollowsTheAnchor) {
    Curve curve = Straight();
    Engine::GameObject* anchor = Engine::GameObject::Create("Anchor");
    ExpectNear(curve.EvalWorld(anchor->transform(), 1), {10, 0, 0}, "anchor at the origin");
    anchor->transform()->SetRotation(Quat::AngleAxis(90, Vec3::Up));
    // A quarter turn about up carries +x to -z, so the end at (10, 0, 0) lands on (0, 0, -10).
    ExpectNear(curve.EvalWorld(anchor->transform(), 1), {0, 0, -10}, "turned about the vertical axis");
    anchor->transform()->SetPosition({1, 2, 3});
    // The middle (5, 0, 0) turns to (0, 0, -5), and adding the position (1, 2, 3) gives (1, 2,
    // -2).
    ExpectNear(curve.EvalWorld(anchor->transform(), 0.5f), {1, 2, -2}, "moved");
    ExpectNear(curve.EvalWorld(Vec3{1, 2, 3}, Quat::AngleAxis(90, Vec3::Up), 0.5f), {1, 2, -2},
               "explicit form");
    EXPECT_NEAR(curve.ClosestNodeOnCurve(anchor->transform(), {1, 5, -2}), 0.5f, 1e-5f);
    // Without an anchor the local point is returned unchanged.
    ExpectNear(curve.EvalWorld(nullptr, 0.5f), {5, 0, 0}, "no anchor");
}

TEST_F(CurveAnchors, PathAssetLoadsAndViewerComputesIt) {
    Engine::Resources::RegisterText("resources/paths/Arch", R"({"type": "PathSaved", "path": {"precision": 10,
        "path": [{"position": [0, 0, 0], "controle_n": [0, 5, 0], "type": 1},
                 {"position": [10, 0, 0], "controle_p": [0, 5, 0], "type": 2, "name": "end"}]}})");
    auto* saved = Engine::Resources::Load<StudioWorbel::Tools::PathSaved>("paths/Arch");
    ASSERT_NE(saved, nullptr);
    ASSERT_EQ(saved->path.path.size(), 2u);
    EXPECT_EQ(saved->path.path[0].type, NodeDataType::Soft);
    EXPECT_EQ(saved->path.path[1].name, "end");
    // Loading fills in the nodes only; the table stays empty until something calls ComputePath.
    EXPECT_TRUE(saved->path.preComputedPath.empty());

    auto* viewer = Engine::GameObject::Create("Viewer")->AddComponent<StudioWorbel::Tools::PathViewer>();
    EXPECT_TRUE(viewer->showPath);
    EXPECT_EQ(viewer->computedPathColor.r, 0.5f);
    viewer->ComputePath();  // no asset yet: nothing to do
    viewer->path = saved;
    viewer->ComputePath();
    // The viewer computes the asset's own curve, so the table is visible through saved and to
    // whoever else uses that asset.
    EXPECT_EQ(saved->path.preComputedPath.size(), 11u);
    ExpectNear(saved->path.EvalLocal(0.5f), {5, 3.75f, 0}, "middle of the loaded arch");
}
