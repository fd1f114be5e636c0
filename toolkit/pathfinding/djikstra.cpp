/*
 * Finds fewest-hop routes on a one-way graph with a breadth-first search. New nodes gather in a
 * side list and join the main table before the next search, keeping their ids. Distances and back
 * pointers live on the nodes, so a search overwrites the results of the one before.
 */
#include "toolkit/pathfinding/djikstra.h"

#include <algorithm>
#include <deque>
#include <utility>

namespace StudioWorbel::Utils {

Node::Node(int instanceID_, int id_, std::vector<int> linkTo_)
    : instanceID(instanceID_), id(id_), linkTo(std::move(linkTo_)) {}

namespace {

bool AllResolved(const Node& node) {
    return std::none_of(node.linkTo.begin(), node.linkTo.end(), [](int link) { return link < 0; });
}

}  // namespace

int Djikstra::AddNode(int instanceID, const std::vector<int>& linkTo) {
    editSinceCached = true;
    const int id = nodeCount();
    // The first node added with an identifier keeps it, so a self-link resolves to this node.
    const bool named = idOfInstance_.emplace(instanceID, id).second;

    Node node(instanceID, id, std::vector<int>(linkTo.size(), Unresolved));
    std::vector<PendingLink> waiting;
    for (size_t slot = 0; slot < linkTo.size(); ++slot) {
        auto known = idOfInstance_.find(linkTo[slot]);
        if (known != idOfInstance_.end())
            node.linkTo[slot] = known->second;
        else
            waiting.push_back({id, static_cast<int>(slot)});
    }
    node.allLink = waiting.empty();
    _unCachedNodes.push_back(std::move(node));
    // For example, adding 100 with {200} leaves node 0 holding {-1} and files (0, 0) under 200;
    // adding 200 then writes id 1 into that slot.
    for (const PendingLink& link : waiting) pending_[linkTo[static_cast<size_t>(link.slot)]].push_back(link);

    if (named) {
        auto it = pending_.find(instanceID);
        if (it != pending_.end()) {
            for (const PendingLink& link : it->second) {
                // Looked up by id because the owner may have changed lists, or been reallocated,
                // since its link began to wait.
                Node* owner = FindNode(link.node);
                owner->linkTo[static_cast<size_t>(link.slot)] = id;
                owner->allLink = AllResolved(*owner);
            }
            pending_.erase(it);
        }
    }
    return id;
}

void Djikstra::CacheDatas() {
    // Appending in order after the existing nodes keeps each id equal to its index, which links
    // and lookups rely on.
    for (Node& node : _unCachedNodes) _nodes.push_back(std::move(node));
    _unCachedNodes.clear();
    editSinceCached = false;
}

std::vector<int> Djikstra::ShortestPath(int from, int to) {
    if (editSinceCached) CacheDatas();
    if (!InTable(from) || !InTable(to)) return {};

    for (Node& node : _nodes) {
        node.distanceValue = Unreached;
        node.nodeFromID = -1;
    }
    _nodes[static_cast<size_t>(from)].distanceValue = 0;
    std::deque<int> queue{from};
    while (!queue.empty()) {
        const int u = queue.front();
        queue.pop_front();
        for (int v : _nodes[static_cast<size_t>(u)].linkTo) {
            if (!InTable(v)) continue;
            // Every link costs one hop, so a node's first distance is already its shortest. Cycles
            // end because a second visit never brings a smaller one.
            if (UpdateDistance(u, v)) queue.push_back(v);
        }
    }

    std::vector<int> route;
    // The start and unreached nodes both hold -1, so the walk ends at the start, or at once when
    // `to` was not reached.
    for (int current = to; current >= 0; current = _nodes[static_cast<size_t>(current)].nodeFromID)
        route.push_back(current);
    return route;
}

bool Djikstra::UpdateDistance(int from, int to) {
    Node* a = FindNode(from);
    Node* b = FindNode(to);
    // An unreached start would overflow the sum.
    if (!a || !b || a->distanceValue == Unreached || a->distanceValue + 1 >= b->distanceValue) return false;
    b->distanceValue = a->distanceValue + 1;
    b->nodeFromID = from;
    return true;
}

int Djikstra::ClosesetNode(int from) const {
    const Node* node = GetNode(from);
    if (!node) return -1;
    int best = -1;
    int bestDistance = 0;
    for (int link : node->linkTo) {
        const Node* neighbour = GetNode(link);
        if (!neighbour) continue;
        if (best < 0 || neighbour->distanceValue < bestDistance) {
            best = link;
            bestDistance = neighbour->distanceValue;
        }
    }
    return best;
}

const Node* Djikstra::GetNode(int id) const {
    if (id < 0) return nullptr;
    const size_t index = static_cast<size_t>(id);
    if (index < _nodes.size()) return &_nodes[index];
    // The index is at least _nodes.size() here, so the subtraction cannot wrap: with three cached
    // nodes, id 4 is _unCachedNodes[1].
    if (index - _nodes.size() < _unCachedNodes.size()) return &_unCachedNodes[index - _nodes.size()];
    return nullptr;
}

Node* Djikstra::FindNode(int id) {
    return const_cast<Node*>(std::as_const(*this).GetNode(id));
}

}  // namespace StudioWorbel::Utils
