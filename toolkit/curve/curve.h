// Curve: an editable 3D path of nodes joined by cubic Bezier segments, evaluated by distance travelled.
//
// Each node carries two handles relative to its position: `controle_p` towards the previous node and
// `controle_n` towards the next. Segment i runs from node i to node i + 1 with the control points
// node[i].position + node[i].controle_n and node[i+1].position + node[i+1].controle_p. A node's type says
// how moving one handle recouples the other: Hard leaves it, Soft points it the opposite way at its own
// length, Symmetry mirrors it.
//
//     Curve curve;
//     curve.path = {NodeData({0, 0, 0}, {}, {}, NodeDataType::Soft), NodeData({10, 0, 0}, {}, {},
//     NodeDataType::Soft)}; curve.ComputePath();                       // sample every segment into the table
//     Vec3 p = curve.EvalLocal(0.5f);            // half way along the path's length
//     Vec3 w = curve.EvalWorld(anchor, 0.5f);    // through the anchor's position and rotation
//     float at = curve.ClosestNodeOnCurve(anchor, touchPoint);
//
// The sampled table (`preComputedPath`) is a cache: ComputePath() samples `precision` + 1 points per segment
// (a segment's first point repeats the previous segment's last) and stores with each point its distance to
// the next as a share of the whole length. Progress 0..1 then maps to distance, not to the Bezier parameter.
// Editing operations only mark nodes dirty; call ComputePath() after editing. Evaluation builds the table
// on demand only when it is empty.
//
// A path that cannot be sampled (fewer than two nodes) evaluates to the first node's position, or to the
// origin when it has none; a precision below 1 samples as 1; a path of zero length evaluates to its first
// point. Out-of-range node ids are ignored by the editing operations.
#pragma once

#include <string>
#include <vector>

#include "engine/math/quat.h"
#include "engine/math/vector.h"

namespace Engine {
class Transform;
}

namespace StudioWorbel::Tools {

enum class NodeDataType { Hard = 0, Soft = 1, Symmetry = 2 };

struct NodeData {
    std::string name;
    Engine::Vec3 position;
    Engine::Vec3 controle_p;  // handle towards the previous node, relative to position
    Engine::Vec3 controle_n;  // handle towards the next node, relative to position
    NodeDataType type = NodeDataType::Hard;
    float length = 0.0f;            // of the segment to the next node, set by ComputePath
    float lengthInProgress = 0.0f;  // that length as a share of the path, set by ComputePath
    bool isDirty = true;
    int preComputedPathStart = -1;  // the segment's first point in the table

    NodeData() = default;
    NodeData(Engine::Vec3 position, Engine::Vec3 controle_p, Engine::Vec3 controle_n, NodeDataType type,
             std::string name = {});

    template <class V>
    void Fields(V& v) {
        v("name", name);
        v("position", position);
        v("controle_p", controle_p);
        v("controle_n", controle_n);
        v("type", type);
        v("length", length);
        v("lengthInProgress", lengthInProgress);
        v("isDirty", isDirty);
        v("preComputedPathStart", preComputedPathStart);
    }
};

struct ComputedPath {
    Engine::Vec3 position;          // local space
    float lengthInProgress = 0.0f;  // distance to the next point as a share of the path; 0 for the last

    template <class V>
    void Fields(V& v) {
        v("position", position);
        v("lengthInProgress", lengthInProgress);
    }
};

class Curve {
public:
    std::vector<NodeData> path;
    bool loop = false;       // kept with the path; sampling does not close it
    bool clamp2dXY = false;  // kept with the path for the authoring view
    bool autoCompute = true;
    int precision = 10;  // steps per segment
    std::vector<ComputedPath> preComputedPath;
    float length = 0.0f;

    template <class V>
    void Fields(V& v) {
        v("path", path);
        v("loop", loop);
        v("clamp2dXY", clamp2dXY);
        v("autoCompute", autoCompute);
        v("precision", precision);
        v("preComputedPath", preComputedPath);
        v("length", length);
    }

    // Rebuilds the table, the nodes' lengths and the total length.
    void ComputePath();
    float PathLength() const { return length; }

    // Position at `progress` (clamped to 0..1) of the path's length, in the path's local space.
    Engine::Vec3 EvalLocal(float progress);
    Engine::Vec3 EvalWorld(Engine::Vec3 curveAnchorPosition, Engine::Quat curveAnchorOrientation,
                           float progress);
    // Through the anchor's world position and rotation; a null anchor is the origin.
    Engine::Vec3 EvalWorld(const Engine::Transform* curveAnchor, float progress);

    // Progress (0..1) of the table point nearest to a world position; the first of equally near points wins.
    float ClosestNodeOnCurve(Engine::Vec3 curveAnchorPosition, Engine::Quat curveAnchorOrientation,
                             Engine::Vec3 worldPosition);
    float ClosestNodeOnCurve(const Engine::Transform* curveAnchor, Engine::Vec3 position);

    void SwitchNodeType(int nodeID, NodeDataType newType);
    void MoveNode(int nodeID, Engine::Vec3 position);
    static NodeData MoveNode(NodeData data, Engine::Vec3 position);
    // Sets one handle and recouples the other by the node's type.
    void MovedControle_Previous(int nodeID, Engine::Vec3 position);
    static NodeData MovedControle_Previous(NodeData data, Engine::Vec3 position);
    void MovedControle_Next(int nodeID, Engine::Vec3 position);
    static NodeData MovedControle_Next(NodeData data, Engine::Vec3 position);
    // The other handle once `controle_moved` has been moved.
    static Engine::Vec3 MovedControle_s(Engine::Vec3 controle_moved, Engine::Vec3 controle_not_moved,
                                        NodeDataType nodeType);

private:
    bool ValidNode(int nodeID) const { return nodeID >= 0 && nodeID < static_cast<int>(path.size()); }
};

}  // namespace StudioWorbel::Tools
