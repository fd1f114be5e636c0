/*
 * Exercises a list of named GUID entries and the lookups built on it: a name from an id, the
 * cached id and name lists, the default entry, and a selector that reads its names from a GUIDData
 * asset. The list tests each start from a fresh set of three colours and read ids back through
 * ID() instead of writing them down. Only the selector test needs the engine fixture, because it
 * registers asset texts and loads them.
 */
#include "toolkit/override/guid_data.h"

#include <gtest/gtest.h>

#include "support/engine_fixture.h"

using namespace StudioWorbel::Tools;

namespace {

GUIDs ThreeColours() {
    GUIDs list;
    list._data = {GUID("Red"), GUID("Green"), GUID("Blue")};
    return list;
}

TEST(GUIDs, NameFromIdFindsEntriesAndMissesWithEmptyText) {
    GUIDs list = ThreeColours();
    EXPECT_EQ(list.NameFromId(list._data[1].ID()), "Green");
    EXPECT_EQ(list.NameFromId("not-an-id"), "");
    EXPECT_EQ(list.NameFromId(""), "");
}

TEST(GUIDs, CachesFollowTheListLength) {
    GUIDs list = ThreeColours();
    ASSERT_EQ(list.GetNames().size(), 3u);
    // The entry goes straight into _data, with no call that announces the change. The names were
    // already read at length three, so finding Pink shows that the lookup noticed the fourth
    // entry.
    list._data.push_back(GUID("Pink"));
    EXPECT_EQ(list.NameFromId(list._data[3].ID()), "Pink");
    EXPECT_EQ(list.GetIds().size(), 4u);
    // Erasing the front entry takes the length from four back to three and shifts the rest, so the
    // names must be read anew instead of repeating the first three.
    list._data.erase(list._data.begin());
    EXPECT_EQ(list.GetNames(), (std::vector<std::string>{"Green", "Blue", "Pink"}));
}

TEST(GUIDs, NewEntriesGetDistinctHyphenatedIds) {
    GUID a, b;
    EXPECT_EQ(a.name, "");
    ASSERT_EQ(a.id.size(), 36u);
    // Hyphens at 8, 13, 18 and 23 split the 36 characters into groups of 8, 4, 4, 4 and 12.
    for (int dash : {8, 13, 18, 23}) EXPECT_EQ(a.id[static_cast<size_t>(dash)], '-');
    EXPECT_NE(a.id, b.id);
}

TEST(GUIDs, DefaultValueIsTheEntryWithTheDefaultId) {
    GUIDs list = ThreeColours();
    // Until _defaultValue holds the id of an entry the result is null, so a caller has to check it
    // before use.
    EXPECT_EQ(list.DefaultValue(), nullptr);
    list._defaultValue = list._data[2].ID();
    ASSERT_NE(list.DefaultValue(), nullptr);
    EXPECT_EQ(list.DefaultValue()->name, "Blue");
}

class GUIDSelectTest : public EngineTest {};

TEST_F(GUIDSelectTest, PicksFromItsOwnListElseFromTheDefaultAsset) {
    Engine::Resources::RegisterText("resources/GUIDData/Animals", R"({"type": "GUIDData", "data": {"_data": [
        {"name": "Cat", "id": "11111111-0000-4000-8000-000000000000"}]}})");
    // The flag sits on the asset registered second, so finding Red below depends on IsDefault and
    // not on the order of registration.
    Engine::Resources::RegisterText("resources/GUIDData/Colours", R"({"type": "GUIDData", "IsDefault": true,
        "data": {"_data": [{"name": "Red", "id": "22222222-0000-4000-8000-000000000000"}]}})");

    GUIDSelect pick;
    pick.value = "22222222-0000-4000-8000-000000000000";
    EXPECT_EQ(pick.Name(), "Red");  // no list of its own: the default asset

    pick.data = Engine::Resources::Load<GUIDData>("GUIDData/Animals");
    ASSERT_TRUE(pick.data);
    EXPECT_EQ(pick.Name(), "");  // its own list does not have that id
    pick.value = "11111111-0000-4000-8000-000000000000";
    EXPECT_EQ(pick.Name(), "Cat");

    GUIDSelectOverride over;
    over.value = "22222222-0000-4000-8000-000000000000";
    EXPECT_EQ(over.Name(), "Red");
}

}  // namespace
