// Which swipes over the album turn a photo: long enough and more sideways than up or down.
#include "game/photos/album_swipe.h"

#include <gtest/gtest.h>

#include "engine/core/game_object.h"
#include "tests/support/engine_fixture.h"

using namespace Engine;
using StudioWorbel::WorbelColors::AlbumSwipe;

namespace {

class AlbumSwipeTest : public EngineTest {};

TEST_F(AlbumSwipeTest, ALongSidewaysSwipeTurnsAShortOrSteepOneDoesNot) {
    auto* swipe = GameObject::Create("Album")->AddComponent<AlbumSwipe>();
    swipe->minFraction = 0.08f;  // of a 1000-pixel screen: 80 pixels
    struct Case {
        const char* what;
        Vec2 to;
        int turn;
    };
    const Case cases[] = {
        {"left, long: next", {-200, 10}, 1},       {"right, long: previous", {200, -10}, -1},
        {"left, just too short", {-79, 0}, 0},     {"left, just long enough", {-80, 0}, 1},
        {"steeper than sideways", {-120, 130}, 0}, {"no move", {0, 0}, 0}};
    for (const Case& c : cases)
        EXPECT_EQ(swipe->TurnFor({500, 300}, Vec2{500, 300} + c.to, 1000.0f), c.turn) << c.what;
}

}  // namespace
