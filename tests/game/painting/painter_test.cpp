/*
 * Checks the painter's colour tables, its place in the game's states, its paint particles, and the
 * panel that lists the mixing rules. A selected colour and a surface's name go through MixColor,
 * which returns the new name and remembers it; GetColor turns names into colours and falls back to
 * the base colour. Records are normally filled in before the object is activated, because that is
 * when they are checked and reported. The panel reads the painter's rules when it is switched on
 * and makes one row for each, up to its limit.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "engine/core/log.h"
#include "engine/math/random.h"
#include "engine/ui/graphic.h"
#include "game/flow/game_mode.h"
#include "game/painting/color_mix.h"
#include "game/shared_copy/touch/touch_event_manager.h"
#include "painting_fixture.h"

using namespace Engine;
using namespace PaintingTesting;

namespace {

class PainterTest : public PaintingTest {};

TEST_F(PainterTest, MixingTableDecidesTheNewColourOfASurface) {
    MakePainter();
    struct Case {
        const char* selected;
        const char* surface;
        const char* expected;
    };
    const Case cases[] = {
        {"Red", "White", "Red"},        // unpainted takes the selection, though (White, Red -> Pink) exists
        {"Blue", "Red", "Purple"},      // rule (Red, Blue -> Purple) ...
        {"Red", "Blue", "Purple"},      // ... works both ways
        {"Green", "Red", "Red"},        // no rule: the surface keeps its colour
        {"Red", "Red", "Red"},          // a colour over itself
        {"Red", "Unknown", "Unknown"},  // an unknown surface keeps its name
    };
    // One painter runs through all the cases, so each result has to depend on the current
    // selection and surface alone. lastMix() is set by every call, also when no rule applies and
    // the name comes back unchanged.
    for (const Case& c : cases) {
        painter->SelectColor(c.selected);
        EXPECT_EQ(painter->MixColor(c.surface), c.expected) << c.selected << " over " << c.surface;
        ASSERT_TRUE(painter->lastMix().has_value());
        EXPECT_EQ(*painter->lastMix(), c.expected);
    }
    EXPECT_TRUE(log.Contains("Mix : Purple = Red + Blue"));
    EXPECT_TRUE(log.Contains("Selected : Green"));
}

TEST_F(PainterTest, LaterRuleForTheSamePairWins) {
    GameObject* go = GameObject::Create("Painter");
    go->SetActive(false);
    auto* p = go->AddComponent<Painter>();
    p->bColor = "White";
    p->enumeration = {{kWhite, "White"}, {kRed, "Red"}, {kBlue, "Blue"}};
    // A record reads result, primary, secondary. Both records name the same pair in opposite
    // orders, and as the order does not matter they compete for one result: the second replaces
    // Purple with Green for Red over Blue and for Blue over Red.
    p->result = {{"Purple", "Red", "Blue"}, {"Green", "Blue", "Red"}};
    go->SetActive(true);
    p->SelectColor("Red");
    EXPECT_EQ(p->MixColor("Blue"), "Green");
    p->SelectColor("Blue");
    EXPECT_EQ(p->MixColor("Red"), "Green");
}

TEST_F(PainterTest, UnknownNamesFallBackToTheBaseColourAndBadRecordsAreReported) {
    GameObject* go = GameObject::Create("Painter");
    go->SetActive(false);
    auto* p = go->AddComponent<Painter>();
    p->bColor = "White";
    p->enumeration = {{kWhite, "White"}, {kRed, "Red"}, {kBlue, "Blue"}};
    // Red has two records, so the second is reported and dropped and its variants stay Pink alone.
    // Blue is in the palette with no record, which is logged as having no variation.
    p->variations = {{"Red", {"Pink"}}, {"Red", {"Blue"}}, {"White", {}}};
    go->SetActive(true);

    EXPECT_EQ(p->GetColor(""), kWhite);
    EXPECT_EQ(p->GetColor("Nope"), kWhite);
    EXPECT_EQ(p->GetColor("Blue"), kBlue);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "Red Color present multiple time : refresh from editor"));
    EXPECT_TRUE(log.Contains("Blue Color has no variation"));
    EXPECT_FALSE(log.Contains("Red Color has no variation"));
    ASSERT_EQ(p->varCorresp().at("Red").size(), 1u);
    EXPECT_EQ(p->varCorresp().at("Red")[0], "Pink");  // the first record stays
    // Before the first fill the last mixed colour is the base colour.
    EXPECT_FALSE(p->lastMix().has_value());
    EXPECT_EQ(p->LastMixedColor(), kWhite);
    EXPECT_EQ(p->selectedColor(), "White");
}

TEST_F(PainterTest, NamesThePaletteLacksAreReportedWithTheirFieldAtLoad) {
    GameObject* go = GameObject::Create("Painter");
    go->SetActive(false);
    auto* p = go->AddComponent<Painter>();
    p->bColor = "Ivory";
    p->enumeration = {{kWhite, "White"}, {kRed, "Red"}, {kBlue, "Blue"}};
    // Each list mixes known and unknown names, so the index in the message is put to the test:
    // Crimson is the third field of result[1], Pink the second variant of variations[0].
    p->result = {{"Purple", "Red", "Blue"}, {"Red", "White", "Crimson"}};
    p->variations = {{"Red", {"Blue", "Pink"}}, {"Teal", {}}};
    go->SetActive(true);

    // Built from the live scene's name, so the expected text holds whatever the fixture calls its
    // scene.
    const std::string where = "Painter: scenes/" + go->scene()->name() + ".json, object \"Painter\", ";
    for (const char* fault :
         {"bColor: \"Ivory\"", "result[0].iresult: \"Purple\"", "result[1].isecondary: \"Crimson\"",
          "variations[0].variants[1]: \"Pink\"", "variations[1].main: \"Teal\""})
        EXPECT_TRUE(log.Contains(LogLevel::Error, where + fault + " is not a colour of the palette"))
            << fault;
    EXPECT_EQ(log.Count(LogLevel::Error), 5) << "names the palette has are not reported";
}

TEST_F(PainterTest, VariantsComeFromTheListOrKeepTheOwnName) {
    MakePainter();
    std::set<std::string> seen;
    // Two variants over 200 draws leave practically no chance of missing one. Red is not in its
    // own list, so it must not turn up.
    for (int i = 0; i < 200; ++i) seen.insert(painter->GetVariantColor("Red"));
    EXPECT_EQ(seen, (std::set<std::string>{"Pink", "Orange"}));
    EXPECT_EQ(painter->GetVariantColor("Blue"), "Blue");      // empty list
    EXPECT_EQ(painter->GetVariantColor("Yellow"), "Yellow");  // no record
}

TEST_F(PainterTest, TablesAreBuiltWhenFirstUsedBeforeThePainterIsCreated) {
    // A part of an object earlier in the scene asks for colours before the painter's object is created.
    GameObject* go = GameObject::Create("Painter");
    go->SetActive(false);
    auto* p = go->AddComponent<Painter>();
    p->bColor = "White";
    p->enumeration = {{kWhite, "White"}, {kRed, "Red"}};
    // The object is still inactive here, so the call itself has to build the tables.
    EXPECT_EQ(p->GetColor("Red"), kRed);
    go->SetActive(true);
    EXPECT_EQ(p->GetColor("Red"), kRed);
    // Activation after the early build leaves the two entries as they were.
    EXPECT_EQ(p->enumCorresp().size(), 2u);
}

TEST_F(PainterTest, IsAParticipantOfThePaintStateOnly) {
    MakePainter();
    EXPECT_EQ(Painter::Existing(), nullptr);  // registers before its first frame
    Frame();
    ASSERT_EQ(Painter::Existing(), painter);
    auto mode = GameMode::Instance();
    // Registered, but the game is not in the Paint state yet, so the component is switched off
    // until ChangeState turns it on.
    EXPECT_FALSE(painter->enabled());
    mode->ChangeState(GameMode::States::Paint);
    EXPECT_TRUE(painter->enabled());
    mode->ChangeState(GameMode::States::Camera);
    EXPECT_FALSE(painter->enabled());

    Object::Destroy(painter->gameObject());
    // The painter leaves both Existing() and the Paint state's list once a frame has passed; a
    // stale entry there would be called on the next change of state.
    Frame();
    EXPECT_EQ(Painter::Existing(), nullptr);
    mode->ChangeState(GameMode::States::Paint);  // the destroyed painter is no longer told
    EXPECT_TRUE(mode->linkObjects(GameMode::States::Paint).empty());
}

TEST_F(PainterTest, ExistingNeverCreatesAPainter) {
    EXPECT_EQ(Painter::Existing(), nullptr);
    Frame();
    EXPECT_EQ(Painter::Existing(), nullptr);
    for (GameObject* go : Runtime::Current().AllObjects()) EXPECT_EQ(go->GetComponent<Painter>(), nullptr);
}

TEST_F(PainterTest, PaintHereSpawnsParticlesOffsetInTheRaysFrame) {
    GameObject* splash = GameObject::Create("Splash");
    splash->SetActive(false);  // the particle template
    GameObject* go = GameObject::Create("Painter");
    go->SetActive(false);
    auto* p = go->AddComponent<Painter>();
    auto* fx = go->AddComponent<TouchCovfefe>();
    fx->particle = {splash};
    p->bColor = "White";
    // Both entries are index 0, so the same template is spawned twice, which gives the two clones
    // counted below.
    p->onPaintParticle = {0, 0};
    // Looking along +Z with the camera's down as up turns the frame half a turn about Z.
    p->offsetParticle = {0.5f, 1.0f, 0.1f};
    go->SetActive(true);
    ASSERT_EQ(p->cofee(), fx);

    p->PaintHere({1, 2, 3}, Ray({0, 0, -10}, {0, 0, 1}));
    int clones = 0;
    for (GameObject* o : Runtime::Current().AllObjects()) {
        if (o == splash || o->name().find("Splash") == std::string::npos) continue;
        ++clones;
        const Vec3 at = o->transform()->position();
        EXPECT_NEAR(at.x, 1.5f, 1e-4f);
        EXPECT_NEAR(at.y, 3.0f, 1e-4f);
        EXPECT_NEAR(at.z, 2.9f, 1e-4f);
        EXPECT_EQ(o->parentObject(), nullptr);
    }
    EXPECT_EQ(clones, 2);

    // Without a feedback component painting is silent.
    MakePainter();
    painter->onPaintParticle = {0};
    painter->PaintHere({0, 0, 0}, Ray({0, 0, -10}, {0, 0, 1}));
    EXPECT_EQ(painter->cofee(), nullptr);
}

// ---- mixing panel ----

class ColorMixTest : public PaintingTest {
protected:
    // A painter with `rules` rules "C<i> = A<i> + B<i>", and a panel with a row object.
    ColorMix* MakePanel(int rules, int instances, bool random) {
        // Of the rule names only A0, B0 and C0 are in the palette, so the rows after the first
        // show the fallback colour. The panel is returned inactive, and a test switches it on when
        // the rows are to be built.
        GameObject* pgo = GameObject::Create("Painter");
        pgo->SetActive(false);
        painter = pgo->AddComponent<Painter>();
        painter->bColor = "White";
        painter->enumeration = {{kWhite, "White"}, {kRed, "A0"}, {kBlue, "B0"}, {kPurple, "C0"}};
        for (int i = 0; i < rules; ++i) {
            const std::string n = std::to_string(i);
            painter->result.push_back({"C" + n, "A" + n, "B" + n});
        }
        pgo->SetActive(true);

        GameObject* panel = GameObject::Create("Panel");
        panel->SetActive(false);
        GameObject* row = GameObject::Create("Row");
        row->transform()->SetParent(panel->transform(), false);
        auto* mixture = row->AddComponent<Mixture>();
        // Walks over pointers to the row's three slots, so each one gets an image of its own as a
        // child of the row.
        for (auto* slot : {&mixture->color1, &mixture->color2, &mixture->result}) {
            GameObject* img = GameObject::Create("Image");
            img->transform()->SetParent(row->transform(), false);
            *slot = img->AddComponent<Image>();
        }
        auto* mix = panel->AddComponent<ColorMix>();
        mix->toCopy = row;
        mix->instances = instances;
        mix->random = random;
        return mix;
    }
};

TEST_F(ColorMixTest, ShowsOneRowPerRuleUpToTheLimit) {
    ColorMix* mix = MakePanel(10, 3, false);
    mix->gameObject()->SetActive(true);
    ASSERT_EQ(mix->rows().size(), 3u);
    EXPECT_EQ(mix->rows()[0]->name(), "Mixture(A0 + B0 = C0)");
    EXPECT_EQ(mix->rows()[2]->name(), "Mixture(A2 + B2 = C2)");
    EXPECT_EQ(mix->rows()[1]->parentObject(), mix->gameObject());
    auto* first = mix->rows()[0]->GetComponent<Mixture>();
    EXPECT_EQ(first->color1->color, kRed);
    EXPECT_EQ(first->color2->color, kBlue);
    EXPECT_EQ(first->result->color, kPurple);
    // Unknown ingredient names show the base colour.
    EXPECT_EQ(mix->rows()[1]->GetComponent<Mixture>()->color1->color, kWhite);

    // A limit of 0 means no limit: all ten rules get a row.
    ColorMix* all = MakePanel(10, 0, false);
    all->gameObject()->SetActive(true);
    EXPECT_EQ(all->rows().size(), 10u);
}

TEST_F(ColorMixTest, RandomOrderIsAPermutationOfTheRules) {
    ColorMix* mix = MakePanel(10, 0, true);
    mix->gameObject()->SetActive(true);
    std::set<std::string> names;
    for (const auto& row : mix->rows()) names.insert(row->name());
    EXPECT_EQ(names.size(), 10u);
    for (int i = 0; i < 10; ++i) {
        const std::string n = std::to_string(i);
        EXPECT_TRUE(names.count("Mixture(A" + n + " + B" + n + " = C" + n + ")"));
    }
}

TEST_F(ColorMixTest, TheShuffleFollowsTheRunsSeed) {
    auto order = [this](uint32_t seed) {
        // Seeding anew for each panel starts the shuffle from the same point, so two panels with
        // seed 7 agree; seeds 7 and 8 are expected to part among the 10! = 3628800 orders.
        Random::InitState(seed);
        ColorMix* mix = MakePanel(10, 0, true);
        mix->gameObject()->SetActive(true);
        std::vector<std::string> names;
        for (const auto& row : mix->rows()) names.push_back(row->name());
        return names;
    };
    const std::vector<std::string> first = order(7);
    EXPECT_EQ(order(7), first);
    EXPECT_NE(order(8), first);
}

TEST_F(ColorMixTest, PausesTouchWhileShown) {
    GameObject* tgo = GameObject::Create("Touch");
    auto* touch = tgo->AddComponent<TouchEventManager>();
    Frame();
    ColorMix* mix = MakePanel(2, 0, false);
    mix->gameObject()->SetActive(true);
    // The pause follows the panel's enabled state: it is lifted when the component is disabled and
    // when the object is destroyed, as a lost panel would otherwise leave the game without touch.
    EXPECT_TRUE(touch->paused());
    mix->SetEnabled(false);
    EXPECT_FALSE(touch->paused());
    mix->SetEnabled(true);
    EXPECT_TRUE(touch->paused());
    Object::Destroy(mix->gameObject());
    Frame();
    EXPECT_FALSE(touch->paused());
}

}  // namespace
