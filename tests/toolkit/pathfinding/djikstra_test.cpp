#include "toolkit/pathfinding/djikstra.h"

#include <gmock/gmock.h>

using StudioWorbel::Utils::Djikstra;
using testing::ElementsAre;
using testing::IsEmpty;

TEST(Djikstra, ChainGetsIdsInOrderAndRoutesTargetFirst) {
    Djikstra graph;
    EXPECT_EQ(graph.AddNode(100, {200}), 0);
    EXPECT_EQ(graph.AddNode(200, {100, 300}), 1);
    EXPECT_EQ(graph.AddNode(300, {200}), 2);
    EXPECT_THAT(graph.ShortestPath(0, 2), ElementsAre(2, 1, 0));
    EXPECT_THAT(graph.ShortestPath(2, 0), ElementsAre(0, 1, 2));
    EXPECT_THAT(graph.ShortestPath(1, 1), ElementsAre(1));
    EXPECT_TRUE(graph.GetNode(0)->allLink);
}

TEST(Djikstra, FewestHopsWinsOverTheFirstLinkListed) {
    // 0 -> 1 -> 2 -> 3 and a shortcut 0 -> 3 listed last.
    Djikstra graph;
    graph.AddNode(10, {11, 13});
    graph.AddNode(11, {12});
    graph.AddNode(12, {13});
    graph.AddNode(13, {});
    EXPECT_THAT(graph.ShortestPath(0, 3), ElementsAre(3, 0));
    EXPECT_EQ(graph.GetNode(2)->distanceValue, 2);
    // Of 0's neighbours, the one nearest to the last search's start (0 itself).
    EXPECT_EQ(graph.ClosesetNode(0), 1);
    graph.ShortestPath(3, 3);
    EXPECT_EQ(graph.ClosesetNode(0), 3) << "a strictly nearer later link replaces the first";
    EXPECT_EQ(graph.ClosesetNode(3), -1) << "no links";
}

TEST(Djikstra, UnreachableAndOneWayTargetsReturnThemselves) {
    Djikstra graph;
    graph.AddNode(1, {2});
    graph.AddNode(2, {});
    graph.AddNode(3, {});
    EXPECT_THAT(graph.ShortestPath(0, 2), ElementsAre(2)) << "no link at all";
    EXPECT_THAT(graph.ShortestPath(1, 0), ElementsAre(0)) << "links are one-way";
    EXPECT_EQ(graph.GetNode(0)->distanceValue, Djikstra::Unreached);
}

TEST(Djikstra, OutOfRangeIdsGiveNoRoute) {
    Djikstra graph;
    EXPECT_THAT(graph.ShortestPath(0, 0), IsEmpty()) << "empty graph";
    graph.AddNode(5, {6});
    graph.AddNode(6, {5});
    EXPECT_THAT(graph.ShortestPath(-1, 1), IsEmpty());
    EXPECT_THAT(graph.ShortestPath(0, 2), IsEmpty());
    EXPECT_THAT(graph.ShortestPath(0, -3), IsEmpty());
    EXPECT_EQ(graph.ClosesetNode(9), -1);
    EXPECT_FALSE(graph.UpdateDistance(0, 7));
}

TEST(Djikstra, SmallIdentifiersNeverPassForNodeIds) {
    // Identifiers 1, 0, 2 overlap the ids 0, 1, 2: node "1" (id 0) links to "0" (id 1) only.
    Djikstra graph;
    graph.AddNode(1, {0});
    graph.AddNode(0, {});
    graph.AddNode(2, {1});
    EXPECT_EQ(graph.GetNode(0)->linkTo, std::vector<int>{1});
    EXPECT_EQ(graph.GetNode(2)->linkTo, std::vector<int>{0});
    EXPECT_THAT(graph.ShortestPath(2, 1), ElementsAre(1, 0, 2));
    EXPECT_THAT(graph.ShortestPath(1, 0), ElementsAre(0)) << "node \"0\" has no link, whatever the numbers";

    // A link to an identifier never added stays unresolved, even when that number is a node id.
    Djikstra dangling;
    dangling.AddNode(50, {1, -4});
    dangling.AddNode(60, {});
    EXPECT_THAT(dangling.GetNode(0)->linkTo, ElementsAre(Djikstra::Unresolved, Djikstra::Unresolved));
    EXPECT_FALSE(dangling.GetNode(0)->allLink);
    EXPECT_THAT(dangling.ShortestPath(0, 1), ElementsAre(1));
}

TEST(Djikstra, LinksResolveWhicheverEndComesFirstAndAllDuplicatesResolve) {
    Djikstra graph;
    graph.AddNode(7, {9, 9, 8});  // names two nodes added later, one of them twice
    graph.AddNode(8, {});
    EXPECT_THAT(graph.ShortestPath(0, 1), ElementsAre(1, 0));
    graph.AddNode(9, {7});  // added after a search: next id, found by the next search
    EXPECT_THAT(graph.GetNode(0)->linkTo, ElementsAre(2, 2, 1));
    EXPECT_TRUE(graph.GetNode(0)->allLink);
    EXPECT_TRUE(graph.editSinceCached);
    EXPECT_THAT(graph.ShortestPath(1, 2), ElementsAre(2)) << "8 has no link";
    EXPECT_THAT(graph.ShortestPath(2, 1), ElementsAre(1, 0, 2));
    EXPECT_FALSE(graph.editSinceCached);

    // A second node with a known identifier does not take it over.
    graph.AddNode(8, {});
    graph.AddNode(11, {8});
    EXPECT_THAT(graph.GetNode(4)->linkTo, ElementsAre(1));
}
