// The rules every generated world keeps (tools/make_scenes.py refuses to write a world that breaks them):
// its palette names are unique, and every colour name the painter's records use is one of them; the colour
// selected when the level opens is not the base colour; a copy never has more parts than its spawner; every
// pair of palette colours has a mixing rule, so painting over a painted part never snaps back for want of
// one.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "engine/core/scene.h"
#include "game/painting/color_button.h"
#include "game/painting/painter.h"
#include "game/sequence/object_color.h"
#include "tests/support/engine_fixture.h"

using namespace Engine;
using namespace StudioWorbel::WorbelColors;

namespace {

const char* const kLevels[] = {"Forest", "Underwater", "Candy", "Farm"};

template <class T>
std::vector<T*> All() {
    std::vector<T*> out;
    for (GameObject* go : Runtime::Current().AllObjects())
        for (T* c : go->GetComponents<T>()) out.push_back(c);
    return out;
}

class WorldRules : public EngineTest {};

TEST_F(WorldRules, EveryWorldsPaletteResolvesEveryNameItsRecordsUse) {
    for (const char* level : kLevels) {
        SCOPED_TRACE(level);
        log.Clear();
        SceneManager::LoadScene(level);
        Frames(2, 1.0f / 30.0f);
        Painter* painter = Painter::Existing();
        ASSERT_NE(painter, nullptr);

        std::set<std::string> palette;
        for (const ColorEnumeration& e : painter->enumeration)
            EXPECT_TRUE(palette.insert(e.name).second) << "\"" << e.name << "\" is listed twice";
        auto known = [&](const std::string& name, const std::string& field) {
            EXPECT_TRUE(palette.count(name)) << field << ": \"" << name << "\" is not in the palette";
        };
        known(painter->bColor, "bColor");
        for (const ColorResult& r : painter->result) {
            known(r.iresult, "iresult of " + r.iprimary + " + " + r.isecondary);
            known(r.iprimary, "iprimary");
            known(r.isecondary, "isecondary");
        }
        for (const ColorVariation& v : painter->variations) {
            known(v.main, "variations.main");
            for (const std::string& name : v.variants) known(name, "variants of " + v.main);
        }

        int defaults = 0;
        for (ColorButton* b : All<ColorButton>()) {
            known(b->colorToUse, "colour button");
            if (!b->defaultButton) continue;
            ++defaults;
            EXPECT_NE(b->colorToUse, painter->bColor) << "the default button paints the base colour";
        }
        EXPECT_EQ(defaults, 1);

        for (ObjectColor* copy : All<ObjectColor>()) {
            if (!copy->IsSpawn()) continue;
            ASSERT_NE(copy->spawner.Get(), nullptr) << copy->gameObject()->name() << " has no spawner";
            EXPECT_LE(copy->touches().size(), copy->spawner->touches().size())
                << copy->gameObject()->name() << " has more parts than its spawner";
        }
        EXPECT_FALSE(log.Contains(LogLevel::Error, "is not a colour of the palette"));
    }
}

TEST_F(WorldRules, EveryPairOfPaletteColoursMixes) {
    for (const char* level : kLevels) {
        SCOPED_TRACE(level);
        SceneManager::LoadScene(level);
        Frames(2, 1.0f / 30.0f);
        Painter* painter = Painter::Existing();
        ASSERT_NE(painter, nullptr);
        const auto& palette = painter->enumCorresp();
        const auto& rules = painter->resCorresp();
        ASSERT_GE(palette.size(), 8u);
        for (const auto& [selected, c1] : palette)
            for (const auto& [surface, c2] : palette) {
                // An unpainted surface takes the selected colour whatever the rules say.
                if (selected == surface || surface == painter->bColor) continue;
                auto inner = rules.find(selected);
                ASSERT_NE(inner, rules.end()) << selected << " has no rules";
                auto rule = inner->second.find(surface);
                ASSERT_NE(rule, inner->second.end()) << "no rule for " << selected << " over " << surface;
            }
    }
}

}  // namespace
