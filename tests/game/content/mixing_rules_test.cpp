// Every world's palette mixes: each pair of its colours has a rule, whose result is a colour of the same
// palette, so painting over a painted part never silently snaps back for want of a rule.
#include <gtest/gtest.h>

#include <string>

#include "engine/core/scene.h"
#include "game/painting/painter.h"
#include "tests/support/engine_fixture.h"

using namespace Engine;
using namespace StudioWorbel::WorbelColors;

namespace {

class WorldMixing : public EngineTest {};

TEST_F(WorldMixing, EveryPairOfPaletteColoursHasARuleInsideThePalette) {
    for (const char* world : {"Forest", "Underwater", "Candy", "Farm"}) {
        SCOPED_TRACE(world);
        SceneManager::LoadScene(world);
        Frames(2);
        Painter* painter = Painter::Existing();
        ASSERT_NE(painter, nullptr);
        const auto& palette = painter->enumCorresp();
        const auto& rules = painter->resCorresp();
        ASSERT_GE(palette.size(), 8u);
        int changing = 0;
        for (const auto& [selected, c1] : palette)
            for (const auto& [surface, c2] : palette) {
                if (selected == surface || surface == painter->bColor) continue;
                auto inner = rules.find(selected);
                ASSERT_NE(inner, rules.end()) << selected << " has no rules";
                auto rule = inner->second.find(surface);
                ASSERT_NE(rule, inner->second.end()) << selected << " over " << surface;
                EXPECT_TRUE(palette.count(rule->second))
                    << selected << " over " << surface << " = " << rule->second;
                changing += rule->second != surface ? 1 : 0;
            }
        // Each unordered pair changes the surface in at least one of its two orders.
        const int pairs = static_cast<int>((palette.size() - 1) * (palette.size() - 2) / 2);
        EXPECT_GE(changing, pairs);
    }
}

}  // namespace
