/*
 * Checks a paged menu of worlds on a small scene built in memory, where turning a page folds the
 * shown world and unfolds the next. The fixture registers a clip and a controller, pastes a few
 * settings into the scene text and loads it; tests then drive the menu through its turn methods or
 * by direct fold and unfold requests. Results are read from the animator state of each piece, so
 * frames have to be played between a request and the check of a state. Load must run before a test
 * touches menu.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "engine/animation/animator.h"
#include "engine/core/game_object.h"
#include "engine/core/resources.h"
#include "engine/core/runtime.h"
#include "engine/core/scene.h"
#include "engine/core/time.h"
#include "engine/math/random.h"
#include "engine/platform/application.h"
#include "engine/render/material.h"
#include "engine/render/renderer.h"
#include "game/menu/menu_fold_unfold.h"
#include "game/painting/colors_menu.h"
#include "game/painting/object_menu.h"
#include "support/engine_fixture.h"

using namespace Engine;
using namespace StudioWorbel::WorbelColors;

namespace {

using Levels = MenuFoldUnfold::Levels;

constexpr float kDt = 0.05f;

// What a test can vary about the scene. The two strings are pasted into the scene text as they
// stand, so each must be a valid JSON array. In levelsOrder 2 is Candy and 3 is Farm, which is why
// the default order shows Farm before Candy.
struct MenuScene {
    std::string levelsOrder = "[0, 1, 3, 2]";
    float delayMin = 0.0f, delayMax = 0.0f;
    std::string forestItems = R"(["#tree", "#bush"])";
};

// A book of five pieces: Tree and Bush (Forest, a menu flower under the tree), Fish (Underwater), Cake
// (Candy), Cow (Farm). Each piece's controller goes from any state to Folded on "Fold" and to Unfolded on
// "Unfold" at once, so its state tells the last trigger it took.
class Menu : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        // The length of 0.25 s is what the touch test measures against: at 0.05 s a frame the
        // opening lasts five frames.
        Resources::RegisterText("anims/Open", R"({ "type": "AnimationClip", "length": 0.25 })");
        Resources::RegisterText("anims/Piece", R"({ "type": "AnimatorController",
            "parameters": [ { "name": "Fold", "type": "Trigger" }, { "name": "Unfold", "type": "Trigger" } ],
            "layers": [ { "name": "Base Layer", "defaultState": "Idle",
              "states": [ { "name": "Idle" }, { "name": "Folded" },
                          { "name": "Unfolded", "clip": "@anims/Open" } ],
              "anyStateTransitions": [
                { "to": "Folded", "conditions": [ { "parameter": "Fold", "mode": "If" } ] },
                { "to": "Unfolded", "conditions": [ { "parameter": "Unfold", "mode": "If" } ] } ] } ] })");
    }

    void Load(const MenuScene& s = {}) {
        // The children text goes between the brackets unchecked; left empty, it still gives a
        // valid empty array.
        auto piece = [](const char* name, const char* id, const std::string& children = "") {
            return std::string(R"({ "name": ")") + name + R"(", "id": ")" + id +
                   R"(", "components": [ { "type": "Animator", "controller": "@anims/Piece" } ], "children": [ )" +
                   children + " ] }";
        };
        const std::string flower =
            R"({ "name": "Flower", "components": [ { "type": "ObjectMenu" }, { "type": "MeshRenderer" } ] })";
        // The palette holds a single colour, red, so the flower's colour after start-up is known.
        SceneManager::RegisterSceneText(
            "Menu",
            R"({ "objects": [
            { "name": "Palette", "components": [ { "type": "ColorsMenu", "colors": [ [1, 0, 0, 1] ] } ] },
            { "name": "Book", "components": [ { "type": "MenuFoldUnfold", "triggerFold": "Fold",
                "triggerUnfold": "Unfold", "unfoldedState": "Unfolded", "levelsOrder": )" +
                s.levelsOrder + R"(, "delay": { "limitMin": 0, "limitMax": 5, "min": )" +
                std::to_string(s.delayMin) + R"(, "max": )" + std::to_string(s.delayMax) +
                R"( }, "forestItems": )" + s.forestItems +
                R"(, "underwaterItems": ["#fish"], "candyItems": ["#cake"], "farmItems": ["#cow"] } ] },
            )" + piece("Tree", "tree", flower) +
                ", " + piece("Bush", "bush") + ", " + piece("Fish", "fish") + ", " + piece("Cake", "cake") +
                ", " + piece("Cow", "cow") + " ] }");
        SceneManager::LoadScene("Menu");
        Frames(2, kDt);
        menu = Find<MenuFoldUnfold>();
        ASSERT_NE(menu, nullptr);
    }

    template <class T>
    static T* Find(const std::string& name = "") {
        // An empty name matches all objects. An object with the right name but no T is passed over
        // and the search goes on.
        for (GameObject* go : Runtime::Current().AllObjects())
            if (name.empty() || go->name() == name)
                if (T* c = go->GetComponent<T>()) return c;
        return nullptr;
    }
    static std::string StateOf(const std::string& piece) {
        // A piece that cannot be found or sits in an unexpected state yields a word of its own, so
        // a failed comparison says what was wrong.
        Animator* a = Find<Animator>(piece);
        if (!a) return "missing";
        for (const char* s : {"Idle", "Folded", "Unfolded"})
            if (a->GetCurrentAnimatorStateInfo(0).IsName(s)) return s;
        return "other";
    }
    // Compared as a whole set, which catches both a piece of the shown world that stayed shut and
    // a piece of another world left open.
    static std::set<std::string> UnfoldedPieces() {
        std::set<std::string> out;
        for (const char* p : {"Tree", "Bush", "Fish", "Cake", "Cow"})
            if (StateOf(p) == "Unfolded") out.insert(p);
        return out;
    }
    static std::set<std::string> PiecesOf(Levels level) {
        switch (level) {
            case Levels::Forest:
                return {"Tree", "Bush"};
            case Levels::Underwater:
                return {"Fish"};
            case Levels::Candy:
                return {"Cake"};
            case Levels::Farm:
                return {"Cow"};
        }
        return {};
    }
    static Rgba FlowerColor() {
        // The flower's colour is read from the renderer's property block in slot 0, not from its
        // material.
        MaterialPropertyBlock block;
        Find<Renderer>("Flower")->GetPropertyBlock(block, 0);
        return block.GetColor("_Color");
    }
    // Fold the shown page, then move and unfold, as the arrows' two events do.
    void Turn(bool right) {
        // The call with 1 folds the shown page and leaves current alone; the call with 0 moves
        // current and unfolds. The order matters: after a move, the folding call would hit the
        // page just opened.
        if (right) {
            menu->TurnRight(1);
            menu->TurnRight(0);
        } else {
            menu->TurnLeft(1);
            menu->TurnLeft(0);
        }
    }

    MenuFoldUnfold* menu = nullptr;
};

TEST_F(Menu, StartUpSetsTheFrameRateFoldsEveryWorldAndUnfoldsTheShownOne) {
    // Set to something other than 30 first, so the value checked below can only come from the menu
    // starting up.
    Application::SetTargetFrameRate(-1);
    Load();
    EXPECT_EQ(Application::TargetFrameRate(), 30);
    EXPECT_EQ(UnfoldedPieces(), PiecesOf(Levels::Forest));
    for (const char* p : {"Fish", "Cake", "Cow"}) EXPECT_EQ(StateOf(p), "Folded") << p;

    const int tree = Find<Animator>("Tree")->GetHashCode();
    // The count is checked before the map is indexed, because operator[] would add an empty entry
    // for a key that is not there.
    ASSERT_EQ(menu->cor.count(tree), 1u);
    ASSERT_EQ(menu->cor[tree].size(), 1u);
    // The map is keyed by the hash code of a piece's animator and holds the menu objects below
    // that piece: the flower for the tree, nothing for the bush.
    EXPECT_EQ(menu->cor[tree][0].Get(), Find<ObjectMenu>("Flower"));
    EXPECT_TRUE(menu->cor[Find<Animator>("Bush")->GetHashCode()].empty());
}

// One turn and what it must lead to. The field current is a position in levelsOrder, not the
// number of a level: position 2 is Farm, whose number is 3.
struct TurnStep {
    bool right;
    int current;
    Levels shown;
};

TEST_F(Menu, PagesTurnInOrderWithWrapAround) {
    Load();
    // Default order Forest, Underwater, Farm, Candy.
    const std::vector<TurnStep> steps{
        {false, 3, Levels::Candy}, {true, 0, Levels::Forest}, {true, 1, Levels::Underwater},
        {true, 2, Levels::Farm},   {true, 3, Levels::Candy},  {true, 0, Levels::Forest},
        {false, 3, Levels::Candy}, {false, 2, Levels::Farm},
    };
    for (size_t i = 0; i < steps.size(); ++i) {
        Turn(steps[i].right);
        // One frame is enough here because the default delays are zero and the controller switches
        // state at once.
        Frame(kDt);
        EXPECT_EQ(menu->current, steps[i].current) << "step " << i;
        EXPECT_EQ(menu->shownLevel(), steps[i].shown) << "step " << i;
        EXPECT_EQ(UnfoldedPieces(), PiecesOf(steps[i].shown))
            << "step " << i << ": only the shown world is open";
    }

    menu->TurnRight(1);  // the first half of a turn folds the shown world and stays on its page
    Frame(kDt);
    EXPECT_EQ(menu->current, 2);
    EXPECT_TRUE(UnfoldedPieces().empty());
}

TEST_F(Menu, EachPieceWaitsItsOwnDelayWhileMenuObjectsRecolourAtOnce) {
    // A fixed seed makes the drawn delays the same on each run.
    Random::InitState(7);
    Load({.delayMin = 0.25f, .delayMax = 0.75f});
    // The start-up's unfold of the forest: nothing before the shortest delay, everything by the longest.
    std::vector<float> opened;
    std::set<std::string> seen;
    // Thirty frames are 1.5 s, twice the longest delay. Each piece is recorded once, at the first
    // frame that finds it unfolded.
    for (int i = 0; i < 30; ++i) {
        for (const char* p : {"Tree", "Bush"})
            if (!seen.count(p) && StateOf(p) == "Unfolded") {
                seen.insert(p);
                opened.push_back(Time::time());
            }
        Frame(kDt);
    }
    ASSERT_EQ(opened.size(), 2u);
    for (float t : opened) {
        EXPECT_GE(t, 0.25f);
        // The state is sampled once per frame and start-up takes frames too, so the upper bound
        // gets three frames of slack: 0.75 + 0.15 = 0.90 s.
        EXPECT_LE(t, 0.75f + 3 * kDt);
    }

    // The palette turns blue after start-up has painted the flower red, so the flower's colour
    // tells whether a recolouring has run since.
    Find<ColorsMenu>()->colors = {Rgba{0, 0, 1, 1}};
    menu->SetLevel(Levels::Forest, false);
    EXPECT_EQ(FlowerColor(), (Rgba{1, 0, 0, 1})) << "folding leaves the colour";
    // No frame is played between this call and the check, so the recolouring has to happen inside
    // SetLevel and cannot wait for the delay of at least 0.25 s.
    menu->SetLevel(Levels::Forest, true);
    EXPECT_EQ(FlowerColor(), (Rgba{0, 0, 1, 1})) << "unfolding recolours before any trigger";
}

TEST_F(Menu, TheLastRequestForAWorldWinsHoweverFastPagesTurn) {
    Load();
    // The forest is open. An unfold still waiting when a quicker fold is issued must not land afterwards.
    menu->delay.min = menu->delay.max = 1.0f;
    // This unfold falls due after one second and the fold issued next after none, so the older
    // request would land last if it were not dropped.
    menu->SetLevel(Levels::Forest, true);
    menu->delay.min = menu->delay.max = 0.0f;
    menu->SetLevel(Levels::Forest, false);
    // Two seconds, so the moment at which the older unfold was due has passed.
    Frames(40, kDt);
    EXPECT_TRUE(UnfoldedPieces().empty());

    // A fold sent to a folded piece stays set in its controller; the next unfold must not be undone by it.
    menu->SetLevel(Levels::Underwater, false);
    // The frames let the fold reach the controller before the unfold is asked for.
    Frames(2, kDt);
    menu->SetLevel(Levels::Underwater, true);
    // Half a second rather than one frame, so a leftover fold would have time to shut the piece
    // again.
    Frames(10, kDt);
    EXPECT_EQ(StateOf("Fish"), "Unfolded");
    // Puts the pieces back in step with current, which is still at the forest. A turn folds only
    // the shown page, so an open Underwater would otherwise spoil the checks below.
    menu->SetLevel(Levels::Underwater, false);
    menu->SetLevel(Levels::Forest, true);
    Frames(2, kDt);
    ASSERT_EQ(UnfoldedPieces(), PiecesOf(Levels::Forest));

    // Random delays in [0, 1] s and a turn every 0.1 s: after things settle, only the shown world is open.
    menu->delay.max = 1.0f;
    for (uint32_t seed = 1; seed <= 20; ++seed) {
        Random::InitState(seed);
        for (int turn = 0; turn < 5; ++turn) {
            // Even seeds turn right throughout. Odd seeds turn right on turns 0 and 3 and left on
            // 1, 2 and 4, so pages are revisited while their delays are still running.
            Turn(seed % 2 == 0 || turn % 3 == 0);
            Frames(2, kDt);
        }
        // The 1.5 s exceed the longest delay of one second, so no request is still waiting when
        // the states are compared.
        Frames(30, kDt);
        ASSERT_EQ(UnfoldedPieces(), PiecesOf(menu->shownLevel())) << "seed " << seed;
    }
}

TEST_F(Menu, DecorationsTakeTouchesOnlyOnceTheirPageHasUnfolded) {
    Load();
    auto* flower = Find<ObjectMenu>("Flower");
    flower->Enabled(true);  // touchable by design
    // Six frames are 0.3 s, just longer than the opening clip of 0.25 s.
    Frames(6, kDt);
    ASSERT_TRUE(flower->Enabled()) << "the shown page has played its opening";

    Turn(true);  // the forest folds away
    // Read with no frame in between: touches must be off as soon as the turn is requested, not
    // once the fold has played.
    EXPECT_FALSE(flower->Enabled()) << "folded: not even in the frame the page turns";
    Frames(10, kDt);
    EXPECT_FALSE(flower->Enabled()) << "a folded page's decorations are flat at its origin";

    Turn(false);  // back to the forest: the page unfolds again
    EXPECT_FALSE(flower->Enabled());
    // Only 0.05 s of the 0.25 s clip have played, so the page is open in state but not yet in
    // shape.
    Frame(kDt);
    EXPECT_FALSE(flower->Enabled()) << "still unfolding";
    Frames(6, kDt);
    EXPECT_TRUE(flower->Enabled());
}

TEST_F(Menu, AnEmptyOrderTurnsNothing) {
    Load({.levelsOrder = "[]"});
    Frames(5, kDt);
    menu->TurnLeft(0);
    menu->TurnRight(0);
    menu->TurnRight(1);
    Frames(5, kDt);
    EXPECT_EQ(menu->current, 0);
    // Idle is left on the first trigger of either kind, so it shows that neither start-up nor the
    // turns sent one.
    for (const char* p : {"Tree", "Bush", "Fish", "Cake", "Cow"}) EXPECT_EQ(StateOf(p), "Idle") << p;
}

TEST_F(Menu, APieceListedTwiceIsReportedAndTheMenuStillOpens) {
    Load({.forestItems = R"(["#tree", "#tree"])"});
    EXPECT_TRUE(log.Contains(LogLevel::Error, "\"Tree\" is listed twice"));
    // The bush is not in this list, so it belongs to no world and never gets an unfold.
    EXPECT_EQ(UnfoldedPieces(), (std::set<std::string>{"Tree"}));
    // The flower is collected once although its piece is listed twice; a second entry would handle
    // it double.
    EXPECT_EQ(menu->cor[Find<Animator>("Tree")->GetHashCode()].size(), 1u);
}

}  // namespace
