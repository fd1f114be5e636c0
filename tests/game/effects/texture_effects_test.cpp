/*
 * Checks three components that animate a material over time: a sprite sheet stepped cell by cell,
 * a list of textures shown in turn, and a texture offset that scrolls. The tests build an inactive
 * object with WithMaterial, set the fields, activate it and run frames of known length. They then
 * read the renderer's sharedMaterial(), which by that time is the renderer's own copy, and compare
 * it with the material they started from, which has to stay unwritten.
 */
#include <gtest/gtest.h>

#include <vector>

#include "effects_fixture.h"
#include "engine/render/texture.h"
#include "game/effects/animate_uv.h"
#include "game/effects/scrolling_uvs.h"
#include "game/effects/water_effect.h"
#include "support/engine_fixture.h"

using namespace Engine;
using namespace StudioWorbel::WorbelColors;
using EffectsTesting::Inactive;
using EffectsTesting::WithMaterial;

namespace {

// Appends `value` unless it repeats the last one: the sequence of distinct states over frames.
template <class T>
void Note(std::vector<T>& seen, const T& value) {
    // The empty check must come first, as back() on an empty vector is undefined. The states 0, 0,
    // 1, 1, 0 are kept as 0, 1, 0, so a return to an earlier state still counts.
    if (seen.empty() || !(seen.back() == value)) seen.push_back(value);
}

class AnimateUVTest : public EngineTest {
protected:
    // Builds a 2 by 2 sheet at 10 cells per second, so a cell lasts 0.1 s. It also points go and
    // shared at the new object, and Own() follows the latest call.
    AnimateUV* Sheet(bool runOnce) {
        go = Inactive("Sheet");
        shared = WithMaterial(go);
        auto* sheet = go->AddComponent<AnimateUV>();
        sheet->Columns = 2;
        sheet->Rows = 2;
        sheet->FramesPerSecond = 10.0f;
        sheet->RunOnce = runOnce;
        go->SetActive(true);
        return sheet;
    }
    Material* Own() { return go->GetComponent<Renderer>()->sharedMaterial(); }

    GameObject* go = nullptr;
    Material* shared = nullptr;
};

// One pass takes 4 cells / 10 per second = 0.4 s, while the loop runs 20 * 0.05 = 1 s, so a sheet
// that failed to stop would add extra entries. Texture v grows upwards, which puts the top row at
// y = 0.5 and the bottom row at 0.
TEST_F(AnimateUVTest, TwoByTwoShowsTopRowFirstLeftToRightThenStops) {
    AnimateUV* sheet = Sheet(true);
    EXPECT_FLOAT_EQ(sheet->RunTimeInSeconds(), 0.4f);
    std::vector<Vec2> offsets;
    Note(offsets, Own()->GetTextureOffset("_MainTex"));  // the first cell shows at once
    for (int i = 0; i < 20; ++i) {
        Frame(0.05f);
        Note(offsets, Own()->GetTextureOffset("_MainTex"));
    }
    const std::vector<Vec2> expected{{0, 0.5f}, {0.5f, 0.5f}, {0, 0}, {0.5f, 0}};
    EXPECT_EQ(offsets, expected);

    EXPECT_EQ(Own()->GetTextureScale("_MainTex"), Vec2(0.5f, 0.5f));
    // The renderer draws its own copy; the shared material was never written.
    EXPECT_NE(Own(), shared);
    EXPECT_FALSE(shared->HasProperty("_MainTex_ST"));
}

TEST_F(AnimateUVTest, WithoutRunOnceStartsAgainFromTheTopRow) {
    Sheet(false);
    std::vector<Vec2> offsets;
    Note(offsets, Own()->GetTextureOffset("_MainTex"));
    for (int i = 0; i < 20; ++i) {
        Frame(0.05f);
        Note(offsets, Own()->GetTextureOffset("_MainTex"));
    }
    // Guards the indexing below. Entries 0 to 3 are the first pass, so 4 and 5 are the first two
    // cells of the second.
    ASSERT_GE(offsets.size(), 6u);
    EXPECT_EQ(offsets[4], Vec2(0, 0.5f));
    EXPECT_EQ(offsets[5], Vec2(0.5f, 0.5f));
}

TEST_F(AnimateUVTest, DegenerateSheetsDoNotAnimate) {
    GameObject* empty = Inactive("Empty");
    WithMaterial(empty);
    empty->AddComponent<AnimateUV>()->Columns = 0;
    empty->SetActive(true);
    EXPECT_TRUE(log.Contains("a sheet needs at least one column and row"));

    AnimateUV* still = Sheet(true);
    // The rate is changed while the component is off, so that enabling it again starts the sheet
    // with a rate of 0.
    still->SetEnabled(false);
    still->FramesPerSecond = 0.0f;
    still->SetEnabled(true);  // restarts from the first cell and stays there
    // Half a second would be enough to finish the whole sheet at the original 10 cells per second.
    Frames(10, 0.05f);
    EXPECT_EQ(Own()->GetTextureOffset("_MainTex"), Vec2(0, 0.5f));
}

class WaterEffectTest : public EngineTest {};

// At 10 fps a texture stays for 0.1 s, or two frames of 0.05 s. Running for about 0.55 s covers
// six such slots, which is two rounds of the three textures.
TEST_F(WaterEffectTest, CyclesTheFramesInOrderAtItsRate) {
    GameObject* go = Inactive("Caustics");
    Material* shared = WithMaterial(go);
    auto* water = go->AddComponent<WaterEffect>();
    water->fps = 10.0f;
    std::vector<Texture*> textures;
    for (int i = 0; i < 3; ++i) {
        auto* t = Resources::CreateInMemory<Texture2D>();
        textures.push_back(t);
        water->frames.emplace_back(t);
    }
    go->SetActive(true);

    Material* own = nullptr;
    std::vector<int> shown;
    float elapsed = 0.0f;
    while (elapsed < 0.55f) {
        Frame(0.05f);
        elapsed += 0.05f;
        // Fetched again after the frame, because the component gives the renderer its own material
        // to draw.
        own = go->GetComponent<Renderer>()->sharedMaterial();
        for (int i = 0; i < 3; ++i)
            if (own->mainTexture() == textures[static_cast<size_t>(i)]) Note(shown, i);
    }
    EXPECT_EQ(shown, (std::vector<int>{0, 1, 2, 0, 1, 2}));
    EXPECT_NE(own, shared);
    EXPECT_EQ(shared->mainTexture(), nullptr);
}

TEST_F(WaterEffectTest, NoFramesOrNoRateDoesNotBreak) {
    GameObject* empty = Inactive("Empty");
    WithMaterial(empty);
    empty->AddComponent<WaterEffect>();
    empty->SetActive(true);
    Frames(3);
    EXPECT_TRUE(log.Contains("no frames"));

    GameObject* still = Inactive("Still");
    WithMaterial(still);
    auto* water = still->AddComponent<WaterEffect>();
    // A rate of 0 must still show the first texture, and then hold it.
    water->fps = 0.0f;
    auto* first = Resources::CreateInMemory<Texture2D>();
    water->frames = {first, Resources::CreateInMemory<Texture2D>()};
    still->SetActive(true);
    Frames(10);
    EXPECT_EQ(still->GetComponent<Renderer>()->sharedMaterial()->mainTexture(), first);
}

class ScrollingUVsTest : public EngineTest {};

TEST_F(ScrollingUVsTest, ScrollsTheNamedTextureAndTheBumpMapWhileTheRendererIsOff) {
    GameObject* go = Inactive("River");
    Material* shared = WithMaterial(go);
    auto* scroll = go->AddComponent<ScrollingUVs>();
    scroll->uvAnimationRate = {0.5f, -1.0f};
    go->SetActive(true);
    // Four frames of 0.25 s make 1 s, so the offset equals the rate itself: 0.5 on x and -1 on y.
    Frames(4, 0.25f);
    Material* own = go->GetComponent<Renderer>()->sharedMaterial();
    ASSERT_NE(own, shared);
    EXPECT_NEAR(own->GetTextureOffset("_MainTex").x, 0.5f, 1e-5f);
    EXPECT_NEAR(own->GetTextureOffset("_MainTex").y, -1.0f, 1e-5f);

    go->GetComponent<Renderer>()->SetEnabled(false);
    Frames(2, 0.25f);
    // With the renderer off the main texture keeps its last offset, but the scroll goes on adding
    // up: after 1.5 s the bump map stands at 1.5 * 0.5 = 0.75.
    EXPECT_NEAR(own->GetTextureOffset("_MainTex").x, 0.5f, 1e-5f);
    EXPECT_NEAR(own->GetTextureOffset("_BumpMap").x, 0.75f, 1e-5f);
    EXPECT_FALSE(shared->HasProperty("_MainTex_ST"));

    // The renderer has a single material, so index 3 is out of range and must be logged without
    // ending the run.
    scroll->materialIndex = 3;
    Frames(2);
    EXPECT_TRUE(log.Contains("no material at index 3"));
}

}  // namespace
