/*
 * Samples the Bezier segments between nodes into a table of points, then answers position and
 * nearest-progress queries from it. ComputePath also writes each node's share and table start,
 * which EvalLocal relies on: it picks the segment from the nodes' shares, then the step from the
 * points' shares. The world versions add an anchor on top. Editing methods change nodes and set
 * isDirty but leave the table alone, so a filled table keeps giving the old curve until
 * ComputePath runs again.
 */
#include "toolkit/curve/curve.h"

#include <algorithm>
#include <utility>

#include "engine/core/transform.h"
#include "engine/math/mathf.h"
#include "toolkit/tween/tween.h"

namespace StudioWorbel::Tools {

using Engine::Quat;
using Engine::Vec3;

NodeData::NodeData(Vec3 position_, Vec3 controle_p_, Vec3 controle_n_, NodeDataType type_, std::string name_)
    : name(std::move(name_)),
      position(position_),
      controle_p(controle_p_),
      controle_n(controle_n_),
      type(type_) {}

void Curve::ComputePath() {
    std::vector<ComputedPath> points;
    length = 0.0f;
    const int steps = std::max(1, precision);
    const int segments = static_cast<int>(path.size()) - 1;
    for (int i = 0; i < segments; ++i) {
        NodeData& node = path[i];
        const NodeData& next = path[i + 1];
        node.length = 0.0f;
        // With precision 10 each segment adds 11 points, so segment 0 starts at 0, segment 1 at 11
        // and segment 2 at 22.
        node.preComputedPathStart = static_cast<int>(points.size());
        const Vec3 a = node.position;
        const Vec3 c1 = a + node.controle_n;
        const Vec3 b = next.position;
        const Vec3 c2 = b + next.controle_p;
        for (int j = 0; j <= steps; ++j) {
            const float t = static_cast<float>(j) / static_cast<float>(steps);
            const Vec3 point = Utils::Tween::Bezier_Quadratic(a, b, c1, c2, t);
            // Each distance is stored on the point before it, so the very first point has nothing
            // to update. A filled table at j == 0 implies i >= 1, which keeps path[i - 1] in
            // range.
            if (!points.empty()) {
                const float d = Vec3::Distance(points.back().position, point);
                points.back().lengthInProgress = d;
                // At j == 0 the distance is zero: the previous segment ended on this point.
                (j == 0 ? path[i - 1] : node).length += d;
            }
            points.push_back({point, 0.0f});
        }
        length += node.length;
    }
    // Shares of a path without length stay 0, so evaluation lands on the first point instead of NaN.
    const float scale = length > 0.0f ? 1.0f / length : 0.0f;
    for (int i = 0; i < segments; ++i) path[i].lengthInProgress = path[i].length * scale;
    // The last node starts no segment; clearing its share removes a value left from when another
    // node followed it.
    if (!path.empty()) path.back().lengthInProgress = 0.0f;
    for (ComputedPath& point : points) point.lengthInProgress *= scale;
    preComputedPath = std::move(points);
}

Vec3 Curve::EvalLocal(float progress) {
    progress = Engine::Mathf::Clamp01(progress);
    if (preComputedPath.empty()) ComputePath();
    if (preComputedPath.empty()) return path.empty() ? Vec3{} : path.front().position;
    // A single point has no partner to interpolate with, and last below would become -1, an
    // invalid upper bound for clamp.
    if (preComputedPath.size() == 1) return preComputedPath.front().position;

    // The segment: the first node whose running share reaches the progress; the last one when rounding
    // leaves the total just short of it.
    const int segments = static_cast<int>(path.size()) - 1;
    float before = 0.0f;
    int start = 0;
    if (segments >= 1) {
        int segment = segments - 1;
        for (int i = 0; i < segments; ++i) {
            // Shares 0.25 and 0.75 with progress 0.5: segment 0 falls short, before becomes 0.25,
            // and segment 1 matches because 0.25 + 0.75 >= 0.5.
            if (before + path[i].lengthInProgress >= progress) {
                segment = i;
                break;
            }
            // The last share is left out so that, when no segment matches, before still holds the
            // share up to the last segment's start.
            if (i < segments - 1) before += path[i].lengthInProgress;
        }
        start = path[segment].preComputedPathStart;
    }

    // The step inside it, kept so that a next point exists.
    const int last = static_cast<int>(preComputedPath.size()) - 2;
    // The clamp also covers a node whose preComputedPathStart is still -1.
    int k = std::clamp(start, 0, last);
    for (; k < last; ++k) {
        if (before + preComputedPath[k].lengthInProgress >= progress) break;
        before += preComputedPath[k].lengthInProgress;
    }
    // Joins between segments (and degenerate steps) have a zero share.
    const float share = preComputedPath[k].lengthInProgress;
    // With before 0.25, a share of 0.1 and progress 0.3, t is 0.05 / 0.1 = 0.5.
    const float t = share > 0.0f ? Engine::Mathf::Clamp01((progress - before) / share) : 0.0f;
    return Vec3::LerpUnclamped(preComputedPath[k].position, preComputedPath[k + 1].position, t);
}

// Rotates the local point first and then adds the anchor position; no scale is applied.
Vec3 Curve::EvalWorld(Vec3 curveAnchorPosition, Quat curveAnchorOrientation, float progress) {
    return curveAnchorPosition + curveAnchorOrientation * EvalLocal(progress);
}

Vec3 Curve::EvalWorld(const Engine::Transform* curveAnchor, float progress) {
    if (!curveAnchor) return EvalWorld(Vec3{}, Quat::Identity, progress);
    return EvalWorld(curveAnchor->position(), curveAnchor->rotation(), progress);
}

// Walks the table with progress as the sum of the shares before the current point. Squared
// distances give the same order without a square root. An empty table returns 0.
float Curve::ClosestNodeOnCurve(Vec3 curveAnchorPosition, Quat curveAnchorOrientation, Vec3 worldPosition) {
    if (preComputedPath.empty()) ComputePath();
    float progress = 0.0f;
    float best = 0.0f;
    float bestDistance = 0.0f;
    bool found = false;
    for (const ComputedPath& point : preComputedPath) {
        const Vec3 world = curveAnchorPosition + curveAnchorOrientation * point.position;
        const float distance = (world - worldPosition).SqrLength();
        if (!found || distance < bestDistance) {
            found = true;
            bestDistance = distance;
            best = progress;
        }
        progress += point.lengthInProgress;
    }
    return best;
}

float Curve::ClosestNodeOnCurve(const Engine::Transform* curveAnchor, Vec3 position) {
    if (!curveAnchor) return ClosestNodeOnCurve(Vec3{}, Quat::Identity, position);
    return ClosestNodeOnCurve(curveAnchor->position(), curveAnchor->rotation(), position);
}

// Leaves both handles as they are; the new type first matters when a handle is next moved.
void Curve::SwitchNodeType(int nodeID, NodeDataType newType) {
    if (!ValidNode(nodeID)) return;
    path[nodeID].type = newType;
    path[nodeID].isDirty = true;
}

void Curve::MoveNode(int nodeID, Vec3 position) {
    if (ValidNode(nodeID)) path[nodeID] = MoveNode(std::move(path[nodeID]), position);
}

NodeData Curve::MoveNode(NodeData data, Vec3 position) {
    data.position = position;
    data.isDirty = true;
    return data;
}

void Curve::MovedControle_Previous(int nodeID, Vec3 position) {
    if (ValidNode(nodeID)) path[nodeID] = MovedControle_Previous(std::move(path[nodeID]), position);
}

NodeData Curve::MovedControle_Previous(NodeData data, Vec3 position) {
    data.controle_p = position;
    data.controle_n = MovedControle_s(position, data.controle_n, data.type);
    data.isDirty = true;
    return data;
}

void Curve::MovedControle_Next(int nodeID, Vec3 position) {
    if (ValidNode(nodeID)) path[nodeID] = MovedControle_Next(std::move(path[nodeID]), position);
}

NodeData Curve::MovedControle_Next(NodeData data, Vec3 position) {
    data.controle_n = position;
    data.controle_p = MovedControle_s(position, data.controle_p, data.type);
    data.isDirty = true;
    return data;
}

Vec3 Curve::MovedControle_s(Vec3 controle_moved, Vec3 controle_not_moved, NodeDataType nodeType) {
    switch (nodeType) {
        case NodeDataType::Hard:
            return controle_not_moved;
        case NodeDataType::Soft: {
            const float movedLength = controle_moved.Length();
            // A moved handle of 1e-5 or shorter has no usable direction; the zero vector avoids
            // dividing by a length near zero.
            const Vec3 direction = movedLength > 1e-5f ? controle_moved * (1.0f / movedLength) : Vec3{};
            // Moved (0, 0, 3) with another handle of length 2 gives (0, 0, -2); Symmetry would
            // give (0, 0, -3).
            return direction * -controle_not_moved.Length();
        }
        case NodeDataType::Symmetry:
            return controle_moved * -1.0f;
    }
    return Vec3{};
}

}  // namespace StudioWorbel::Tools
