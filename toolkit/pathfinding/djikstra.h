// Djikstra: routes with the fewest hops on a graph built one node at a time.
//
// Nodes are added with an outside identifier (for example a scene object's instance id) and the outside
// identifiers of their neighbours; each node gets an internal id, its index in the node table, in order of
// addition. Every link costs one hop and links are one-way, as given.
//
//     Djikstra graph;
//     int a = graph.AddNode(100, {200});          // 0
//     int b = graph.AddNode(200, {100, 300});     // 1
//     int c = graph.AddNode(300, {200});          // 2
//     std::vector<int> route = graph.ShortestPath(a, c);   // {2, 1, 0}: target first, start last
//
// Identifiers and ids are kept apart: the graph maps each identifier to the id of the first node added
// with it, and every link is resolved once, when both of its ends are known (a link may name a node added
// later). A link whose identifier is never added stays unresolved (-1 in `linkTo`) and is never followed,
// whatever number it holds. An identifier given to a second node keeps naming the first one.
//
// ShortestPath returns the route from `to` back to `from`; `to` alone when `to` cannot be reached (or is
// `from`), and nothing when either id is not a node. Nodes added after a search join the next search.
#pragma once

#include <unordered_map>
#include <vector>

namespace StudioWorbel::Utils {

struct Node {
    int instanceID = 0;       // outside identifier
    int id = 0;               // index in the node table
    std::vector<int> linkTo;  // neighbours' node ids, -1 while unresolved
    int distanceValue = -1;   // hops from the last search's start
    int nodeFromID = 0;       // previous node on the best route of the last search, -1 for none
    bool allLink = false;     // every link resolved

    Node() = default;
    Node(int instanceID, int id, std::vector<int> linkTo);
};

class Djikstra {
public:
    static constexpr int Unresolved = -1;
    static constexpr int Unreached = 2147483647;

    // Adds a node naming its neighbours by outside identifier; returns its id.
    int AddNode(int instanceID, const std::vector<int>& linkTo);
    // Node ids of the route, `to` first and `from` last; empty when `from` or `to` is not a node.
    std::vector<int> ShortestPath(int from, int to);
    // The neighbour of `from` nearest to the last search's start (the first of equals); -1 when `from` has
    // no resolved link or is not a node.
    int ClosesetNode(int from) const;

    // Steps of the search, public for tools: relaxes the link from -> to, and moves the nodes added since
    // the last search into the table.
    bool UpdateDistance(int from, int to);
    void CacheDatas();

    int nodeCount() const { return static_cast<int>(_nodes.size() + _unCachedNodes.size()); }
    // The node with this id (cached or not), nullptr when there is none.
    const Node* GetNode(int id) const;
    bool editSinceCached = false;

private:
    struct PendingLink {
        int node;  // the node whose link waits
        int slot;  // index in its linkTo
    };

    Node* FindNode(int id);
    bool InTable(int id) const { return id >= 0 && id < static_cast<int>(_nodes.size()); }

    std::vector<Node> _unCachedNodes;
    std::vector<Node> _nodes;
    std::unordered_map<int, int> idOfInstance_;
    std::unordered_map<int, std::vector<PendingLink>> pending_;  // by the identifier they wait for
};

}  // namespace StudioWorbel::Utils
