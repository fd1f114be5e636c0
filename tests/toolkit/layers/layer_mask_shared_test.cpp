/*
 * Checks the lookup between layer names, indices and bit masks, first on the engine's own layers
 * and then on a table given to SetMask. The table is shared static state, so it has to end with
 * the runtime that was current when it was set.
 */
#include "toolkit/layers/layer_mask_shared.h"

#include <gtest/gtest.h>

#include "support/engine_fixture.h"

using StudioWorbel::Tools::LayerMaskEnum;
using StudioWorbel::Tools::LayerMaskShared;

namespace {

class LayerMaskSharedTest : public EngineTest {};

TEST_F(LayerMaskSharedTest, WithoutATableTheEngineLayersAnswer) {
    EXPECT_EQ(LayerMaskShared::NameToLayer("UI"), 5);
    EXPECT_EQ(LayerMaskShared::NameToLayer("Nope"), -1);
    EXPECT_EQ(LayerMaskShared::LayerToName(0), "Default");
    EXPECT_EQ(LayerMaskShared::GetMask({"Default", "UI"}), 1 + 32);
}

TEST_F(LayerMaskSharedTest, TheTableReplacesTheEngineLayers) {
    LayerMaskShared::SetMask({"Ground", "Colourable", "Sky"});
    EXPECT_EQ(LayerMaskShared::NameToLayer("Sky"), 2);
    // Ground is entry 0 and Sky entry 2, so the mask is 1 + 4 = 5.
    EXPECT_EQ(LayerMaskShared::GetMask({"Ground", "Sky"}), 5);
    try {
        LayerMaskShared::NameToLayer("UI");
        FAIL() << "an unlisted name must raise";
    } catch (const std::exception& e) {
        EXPECT_STREQ(e.what(), "Layer cannot be found");
    }
    EXPECT_THROW(LayerMaskShared::GetMask({"Ground", "Water"}), std::exception);

    EXPECT_EQ(LayerMaskShared::LayerToName(1), "Colourable");
    EXPECT_EQ(LayerMaskShared::LayerToName(-1), "");
    // Index 20 has no name in the table yet is no error; 40 gives the same empty name but also
    // logs.
    EXPECT_EQ(LayerMaskShared::LayerToName(20), "");
    EXPECT_FALSE(log.Contains("Layer index out of bounds"));
    EXPECT_EQ(LayerMaskShared::LayerToName(40), "");
    EXPECT_TRUE(log.Contains("Layer index out of bounds"));
}

TEST_F(LayerMaskSharedTest, ANewRuntimeStartsOnTheEngineTable) {
    LayerMaskShared::SetMask({"Only"});
    runtime.reset();
    runtime = std::make_unique<Engine::Runtime>();
    EXPECT_EQ(LayerMaskShared::NameToLayer("UI"), 5);
}

TEST(LayerMaskEnum, BitMaskWrapsTheLayerNumber) {
    EXPECT_EQ((LayerMaskEnum{0, 8}).BitMask(), 256u);
    // The shift wraps at 32 bits: 33 becomes 1, and 1 << 1 is 2.
    EXPECT_EQ((LayerMaskEnum{0, 33}).BitMask(), 2u);
}

}  // namespace
