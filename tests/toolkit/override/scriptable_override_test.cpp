/*
 * Checks how a class derived from ScriptableOverride finds its assets, initialises them, picks one
 * default and gives them identifiers. Each test registers JSON texts under the folder of its own
 * table class, then asks that class for its data, which triggers the load. The tables count their
 * Init calls, so a repeated load would show up as a higher number. Registration has to come before
 * the first query in each test, since later queries return what was already loaded.
 */
#include "toolkit/override/scriptable_override.h"

#include <gtest/gtest.h>

#include "engine/core/reflect.h"
#include "support/engine_fixture.h"

namespace StudioWorbel::Tools {

// Registered asset texts outlive a runtime, so each test owns a class (and so a folder) of its own.
#define TOOL_TABLE(Name)                              \
    class Name : public ScriptableOverride<Name> {    \
        ENGINE_OBJECT(Name, ScriptableOverride<Name>) \
    public:                                           \
        int value = 0;                                \
        int inits = 0;                                \
        template <class V>                            \
        void Fields(V& v) {                           \
            Base::Fields(v);                          \
            v("value", value);                        \
        }                                             \
        void Init() override { ++inits; }             \
    };                                                \
    ENGINE_REGISTER(Name) {}

TOOL_TABLE(LoadTable)
TOOL_TABLE(FlagTable)
TOOL_TABLE(PlainTable)
TOOL_TABLE(EmptyTable)
TOOL_TABLE(GuidTable)

}  // namespace StudioWorbel::Tools

using namespace StudioWorbel::Tools;

namespace {

class ScriptableOverrideTest : public EngineTest {
protected:
    // Registers one asset of class T in the folder named after its type. The fields text is pasted
    // in after the type with a comma, and an empty text adds no comma: for a type named GuidTable
    // it gives {"type": "GuidTable"}, which is still valid JSON.
    template <class T>
    static void Asset(const std::string& name, const std::string& fields) {
        const std::string type = T::StaticType().name;
        Engine::Resources::RegisterText(
            "resources/" + type + "/" + name,
            R"({"type": ")" + type + "\"" + (fields.empty() ? "" : ", " + fields) + "}");
    }
};

TEST_F(ScriptableOverrideTest, LoadsTheClassFolderOnceAndInitsEachAsset) {
    Asset<LoadTable>("a", R"("value": 1)");
    Asset<LoadTable>("b", R"("value": 2)");
    auto first = LoadTable::GetDatas();
    auto second = LoadTable::GetDatas();
    ASSERT_EQ(first.size(), 2u);
    EXPECT_EQ(first, second);
    EXPECT_EQ(first[0]->value, 1);
    EXPECT_EQ(first[1]->value, 2);
    // GetDatas has run twice by now, so a count of 1 shows that Init belongs to the load and not
    // to the query.
    EXPECT_EQ(first[0]->inits, 1);
    EXPECT_EQ(first[1]->inits, 1);

    // A new runtime loads the assets afresh.
    runtime.reset();
    // The old runtime is reset first because a plain assignment would build the new one while the
    // old one still existed.
    runtime = std::make_unique<Engine::Runtime>();
    auto reloaded = LoadTable::GetDatas();
    ASSERT_EQ(reloaded.size(), 2u);
    EXPECT_EQ(reloaded[0]->inits, 1);
    EXPECT_EQ(reloaded[1]->value, 2);
}

TEST_F(ScriptableOverrideTest, FirstFlaggedAssetIsTheOnlyDefault) {
    Asset<FlagTable>("a", R"("value": 1)");
    Asset<FlagTable>("b", R"("value": 2, "IsDefault": true)");
    Asset<FlagTable>("c", R"("value": 3, "IsDefault": true)");
    // Assets b and c both carry the flag in their texts. The first flagged one in order wins, and
    // c reads false afterwards, so at most one default is left.
    FlagTable* def = FlagTable::GetDefaultData();
    ASSERT_NE(def, nullptr);
    EXPECT_EQ(def->value, 2);
    auto all = FlagTable::GetDatas();
    EXPECT_FALSE(all[0]->IsDefault);
    EXPECT_TRUE(all[1]->IsDefault);
    EXPECT_FALSE(all[2]->IsDefault);

    // A default whose flag was taken away is chosen again.
    all[1]->IsDefault = false;
    // The flag moves from b to c after b was already chosen, so a remembered default must be
    // checked against its flag before it is returned again.
    all[2]->IsDefault = true;
    EXPECT_EQ(FlagTable::GetDefaultData(), all[2]);
}

TEST_F(ScriptableOverrideTest, WithoutFlagsTheFirstAssetBecomesDefault) {
    Asset<PlainTable>("a", R"("value": 1)");
    Asset<PlainTable>("b", R"("value": 2)");
    PlainTable* def = PlainTable::GetDefaultData();
    ASSERT_NE(def, nullptr);
    EXPECT_EQ(def->value, 1);
    // Neither text sets the flag; choosing the first asset sets it on the loaded object.
    EXPECT_TRUE(def->IsDefault);
}

TEST_F(ScriptableOverrideTest, NoAssetsGiveNoDefault) {
    EXPECT_TRUE(EmptyTable::GetDatas().empty());
    // An empty folder gives null, not a default-made object.
    EXPECT_EQ(EmptyTable::GetDefaultData(), nullptr);
}

TEST_F(ScriptableOverrideTest, InitGuidKeepsAnExistingIdentifier) {
    Asset<GuidTable>("a", R"("GUID": "kept")");
    Asset<GuidTable>("b", "");
    auto all = GuidTable::GetDatas();
    all[0]->InitGUID();
    all[1]->InitGUID();
    EXPECT_EQ(all[0]->GUID, "kept");
    // Asset b has no identifier in its text, so InitGUID generates one of 36 characters. The
    // second call must leave it alone, or stored references to it would stop matching.
    ASSERT_EQ(all[1]->GUID.size(), 36u);
    EXPECT_EQ(all[1]->GUID[8], '-');
    std::string before = all[1]->GUID;
    all[1]->InitGUID();
    EXPECT_EQ(all[1]->GUID, before);
}

}  // namespace
