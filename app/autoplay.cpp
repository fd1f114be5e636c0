/*
 * Plays the game through simulated touches, one frame at a time, and gathers milestones, frame
 * costs and the reason for a failure. The play is a tree of coroutines under Main; the innermost
 * one waits for a number of frames or for a condition, and wait_ and resume_ hold that wait and
 * the step to resume. Start runs the play up to its first wait, then each Advance steps one frame,
 * checks the wait and resumes the step when it is over. Fail throws a Failure, which Start or
 * Advance catches and End turns into the result. Boot has to come before any world, because it
 * creates the phase watch that the world steps use.
 */
#include "app/autoplay.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <filesystem>
#include <map>
#include <thread>
#include <utility>

#include "app/scene_probe.h"
#include "engine/core/log.h"
#include "engine/core/runtime.h"
#include "engine/core/scene.h"
#include "engine/gpu/frame_stats.h"
#include "engine/gpu/screen.h"
#include "engine/input/input.h"
#include "engine/platform/application.h"
#include "engine/ui/canvas.h"
#include "engine/ui/graphic.h"
#include "engine/ui/selectable.h"
#include "game/flow/i_game_state.h"
#include "game/menu/button_home.h"
#include "game/menu/load_level.h"
#include "game/menu/menu_fold_unfold.h"
#include "game/menu/paint_end.h"
#include "game/painting/color_button.h"
#include "game/painting/color_mix.h"
#include "game/painting/object_menu.h"
#include "game/painting/painter.h"
#include "game/painting/part_touch.h"
#include "game/photos/galerie.h"
#include "game/reactions/push_paper.h"
#include "game/reactions/reaction_button.h"
#include "game/reactions/reaction_touch.h"
#include "game/reactions/reactions.h"
#include "game/sequence/object_color.h"
#include "game/shared_copy/transition/transition.h"
#include "toolkit/popup/pop_up_base.h"

namespace StudioWorbel::WorbelColors::App {

using Engine::GameObject;
using Engine::Vec2;
using States = GameMode::States;

namespace {

using Clock = std::chrono::steady_clock;

// Seconds on a steady clock with no meaningful zero: only differences count, and a change of the
// system's time does not disturb them.
double WallNow() {
    return std::chrono::duration<double>(Clock::now().time_since_epoch()).count();
}

std::string StateName(States s) {
    switch (s) {
        case States::MainMenu:
            return "MainMenu";
        case States::Transition:
            return "Transition";
        case States::Camera:
            return "Camera";
        case States::Paint:
            return "Paint";
        case States::End:
            return "End";
        case States::EndStatic:
            return "EndStatic";
        default:
            return "State" + std::to_string(static_cast<int>(s));
    }
}

// With no active scene the empty name simply fails the comparisons with scene names in the wait
// conditions.
std::string ActiveSceneName() {
    Engine::Scene* scene = Engine::SceneManager::GetActiveScene();
    return scene ? scene->name() : std::string();
}

// Asks for the existing game mode instead of creating one, so Where can report a phase even during
// start-up. MainMenu stands in until there is a mode.
States CurrentState() {
    auto mode = GameMode::Existing();
    return mode ? mode->currentState() : States::MainMenu;
}

// Every name other than the three tested gives Forest, so a new world needs its own line here.
MenuFoldUnfold::Levels LevelOf(const std::string& world) {
    if (world == "Underwater") return MenuFoldUnfold::Levels::Underwater;
    if (world == "Candy") return MenuFoldUnfold::Levels::Candy;
    if (world == "Farm") return MenuFoldUnfold::Levels::Farm;
    return MenuFoldUnfold::Levels::Forest;
}

// A change of scene runs behind the curtain until it has opened again.
bool CurtainBusy() {
    for (Transition* t : FindAll<Transition>(true))
        if (t->loading) return true;
    return false;
}

// Looked up again at each use, because the menu scene is left and loaded again between worlds and
// an old pointer would not survive that.
MenuFoldUnfold* Menu() {
    auto menus = FindAll<MenuFoldUnfold>();
    return menus.empty() ? nullptr : menus.front();
}

// Null when no such button is found; TapControl then goes on looking until its budget runs out.
ReactionButton* ModeButton(Reactions::Actions action) {
    for (ReactionButton* b : FindAll<ReactionButton>())
        if (b->action == action) return b;
    return nullptr;
}

bool Contains(const std::vector<Engine::Ref<Engine::Collider>>& list, const Engine::Collider* c) {
    return std::any_of(list.begin(), list.end(), [c](const auto& r) { return r.Get() == c; });
}

}  // namespace

// Every phase GameMode announces, plus the phase seen at each frame (the curtain changes it silently).
class Autoplay::PhaseWatch : public IGameState {
public:
    PhaseWatch() {
        mode_ = GameMode::Instance();
        mode_->Register(this);
    }
    // The mode may have been replaced since, so the watch unregisters only from the one it
    // registered with.
    ~PhaseWatch() override {
        if (auto mode = GameMode::Existing(); mode && mode == mode_) mode->Unregister(this);
    }
    // Adds the states one by one to an empty set, so the watch covers every state below
    // STATE_COUNT.
    GameMode::States States() const override {
        GameMode::States all{};
        for (int s = 0; s < GameMode::STATE_COUNT; ++s)
            all = GameMode::With(all, static_cast<GameMode::States>(s));
        return all;
    }
    // When a state is enabled the current phase is noted, and when one is disabled the phase that
    // follows it. Both may report the same change; Note drops the repeat.
    void OnStateEnable(GameMode::States) override { Note(CurrentState()); }
    void OnStateDisable(GameMode::States next) override { Note(next); }

    void Sample() { Note(CurrentState()); }
    // Restarts the record with the present phase as its only entry, so each world's list begins
    // where its own play begins.
    void Begin() { record_.assign(1, CurrentState()); }
    const std::vector<GameMode::States>& record() const { return record_; }

private:
    // Only a repeat of the last entry is dropped: Camera, Paint, Paint, Camera is kept as Camera,
    // Paint, Camera.
    void Note(GameMode::States s) {
        if (record_.empty() || record_.back() != s) record_.push_back(s);
    }
    // Shared ownership keeps the mode's address from being reused, which makes the comparison in
    // the destructor reliable.
    std::shared_ptr<GameMode> mode_;
    std::vector<GameMode::States> record_;
};

// Start and Advance catch this type alone; an exception of another type passes through them to the
// caller.
struct Autoplay::Failure {
    std::string message;
};

// What the play awaits: a number of frames, or a condition within a budget of game time. It lives in the
// awaiting step's frame; the driver checks it after each frame and resumes the step once it is over.
struct Autoplay::Wait {
    Autoplay* play;
    int frames = 0;  // frames still to step; a condition when `done` is set
    std::function<bool()> done;
    // A point on the gameSeconds_ clock, fixed when the wait is made and not when it is first
    // awaited.
    double until = 0.0;  // game seconds
    // The length of the budget, kept for the failure message.
    float seconds = 0.0f;
    std::string what;
    bool fails = true;  // a budget that runs out fails the play; else the wait ends unmet (Within)
    bool met = false;

    // A condition that already holds, or a count of zero frames, lets the step run on without a
    // frame in between.
    bool await_ready() {
        met = done ? done() : frames <= 0;
        return met;
    }
    // Stores the address of this wait, which stays valid while the step is suspended. There is one
    // slot, so only one wait can be pending at a time.
    void await_suspend(std::coroutine_handle<> step) {
        play->wait_ = this;
        play->resume_ = step;
    }
    // False only for a wait made by Within whose budget ran out; for the others the play fails
    // instead of resuming.
    bool await_resume() const { return met; }
};

// The body reads options_ and not the parameter, which has been moved from by then.
Autoplay::Autoplay(Engine::Runtime& runtime, AutoplayOptions options)
    : runtime_(runtime), options_(std::move(options)) {
    milestones_ = std::make_unique<MilestoneLog>(options_.progress, options_.outDir);
    milestones_->listener = options_.onMilestone;
    log_ = std::make_unique<Engine::LogCapture>(/*echo=*/true);
    // The starting point for the choice of colours, so the same seed walks through the palette in
    // the same way. Only the low 32 bits of the seed are kept.
    choice_ = static_cast<uint32_t>(runtime.options().seed);
}

// Defined here because PhaseWatch, which phases_ owns, is a complete type only in this file.
Autoplay::~Autoplay() = default;

// Gives the cost that the stated share of frames does not exceed, or 0 for no frames. The list is
// taken by value, so sorting leaves the caller's order alone.
int64_t FrameCostShare(std::vector<int64_t> costs, double share) {
    if (costs.empty()) return 0;
    std::sort(costs.begin(), costs.end());
    // Rank counted from 1, then turned into an index: 10 costs with share 0.95 give 9.5, rounded
    // up to 10, so index 9; 4 costs with share 0.5 give index 1. Share 0 would give -1 and is held
    // at 0.
    const double at = std::clamp(share, 0.0, 1.0) * static_cast<double>(costs.size());
    const size_t index = std::min(costs.size() - 1, static_cast<size_t>(std::max(0.0, std::ceil(at) - 1.0)));
    return costs[index];
}

PlayStep Autoplay::Main() {
    PLAY_AWAIT(Boot());
    for (const std::string& world : options_.worlds) {
        // Added before the world is played, because Frame and End write to the last entry while it
        // is in progress. The references handed to the world's steps stay valid since nothing is
        // added until the world is over.
        worlds_.push_back(WorldResult{.world = world});
        const int before = frames_;
        PLAY_AWAIT(PlayWorld(world));
        worlds_.back().frames = frames_ - before;
    }
}

// Blocks until the play is over. If Start has already failed, the first Advance returns false
// without stepping a frame.
AutoplayResult Autoplay::Run() {
    Start();
    while (Advance(NextDelta())) {
    }
    return result_;
}

// ---- the start screen and the menu ----

PlayStep Autoplay::Boot() {
    // All scenes are checked before anything loads, so a missing last world is reported at once
    // and not after the others have been played.
    std::vector<std::string> scenes{"Boot", "Menu"};
    scenes.insert(scenes.end(), options_.worlds.begin(), options_.worlds.end());
    for (const std::string& scene : scenes)
        if (!Engine::SceneManager::SceneExists(scene))
            Fail("missing asset: scene \"" + scene + "\" (" + Engine::Application::AssetsPath() + "/scenes/" +
                 scene + ".json)");
    Engine::SceneManager::LoadScene("Boot");
    PLAY_AWAIT(WaitUntil([] { return ActiveSceneName() == "Boot"; }, 5.0f, "the start-up scene to load"));
    PLAY_AWAIT(WaitFrames(12));
    Reach("", "boot", "start-up loader");
    PLAY_AWAIT(WaitUntil([] { return ActiveSceneName() == "Menu" && Menu(); }, 30.0f,
                         "the start-up loader to open the menu"));
    PLAY_AWAIT(WaitUntil([] { return !CurtainBusy() && UiTapPoint(FindObject("ArrowRight")); }, 15.0f,
                         "the menu to take taps (curtain open)"));
    // A child waits for the start-up picture to fade before tapping; so does the menu's screenshot.
    PLAY_AWAIT(WaitUntil(
        [] {
            // A loader that is missing, inactive or without a CanvasGroup counts as faded, since
            // nothing is left to wait for.
            const Engine::GameObject* loader = FindObject("Loader");
            const Engine::CanvasGroup* fade = loader ? loader->GetComponent<Engine::CanvasGroup>() : nullptr;
            return !loader || !loader->activeInHierarchy() || !fade || fade->alpha < 0.01f;
        },
        15.0f, "the start-up loader to fade out"));
    // Only now: the game mode finds the menu's curtain when it is first created, and watching phases
    // earlier would create it in the start-up scene, where there is no curtain to find.
    phases_ = std::make_unique<PhaseWatch>();
    Reach("", "menu",
          "pop-up book, world " + std::to_string(Menu()->current + 1) + " of " +
              std::to_string(Menu()->levelsOrder.size()));
}

// The steps take the name by value because a coroutine keeps its own copy of such a parameter,
// which then lasts across every wait.
PlayStep Autoplay::PlayWorld(std::string world) {
    PLAY_AWAIT(OpenWorld(world));
    PLAY_AWAIT(ColourLevel(worlds_.back()));
    PLAY_AWAIT(FinalView(worlds_.back()));
    // Copied before going home, so the way back to the menu stays out of the world's record.
    worlds_.back().phases = phases_->record();
    PLAY_AWAIT(GoHome(world));
}

PlayStep Autoplay::OpenWorld(std::string world) {
    // A pop-up for the grown-ups (a rating request that fell due) is closed as a child would: with back.
    if (!StudioWorbel::Tools::PopUpBase::Shown().empty()) {
        // The key is held for one stepped frame so that the game sees it down before it is
        // released.
        Engine::InputInjector::KeyDown("escape");
        PLAY_AWAIT(WaitFrames(1));
        Engine::InputInjector::KeyUp("escape");
        PLAY_AWAIT(WaitUntil([] { return StudioWorbel::Tools::PopUpBase::Shown().empty(); }, 3.0f,
                             "the grown-ups' pop-up to close on the back key"));
    }
    MenuFoldUnfold* menu = Menu();
    // Fail throws and does not return, so the code below may use menu without a further check.
    if (!menu) Fail("no menu (MenuFoldUnfold) in scene \"" + ActiveSceneName() + "\"");
    const auto level = LevelOf(world);
    const auto& order = menu->levelsOrder;
    const auto at = std::find(order.begin(), order.end(), level);
    if (at == order.end()) Fail("the menu has no page for " + world);
    const int n = static_cast<int>(order.size());
    const int target = static_cast<int>(at - order.begin());
    // Steps to the right around the ring. With 4 pages, going from 3 to 0 gives -3, which % leaves
    // negative; adding 4 makes it 1. Going from 0 to 3 gives 3, so one turn to the left is
    // shorter; a tie of 2 goes right.
    const int right = ((target - menu->current) % n + n) % n;
    // The shortest way round; a page already shown is turned away and back, as a child would.
    std::vector<std::string> turns;
    if (right == 0)
        turns = {"ArrowRight", "ArrowLeft"};
    else if (right <= n - right)
        turns.assign(static_cast<size_t>(right), "ArrowRight");
    else
        turns.assign(static_cast<size_t>(n - right), "ArrowLeft");
    // Each turn has to show in current before the next arrow is tapped, otherwise two taps could
    // fall into one page turn.
    for (const std::string& arrow : turns) {
        const int from = Menu()->current;
        PLAY_AWAIT(TapControl(arrow, [arrow] { return FindObject(arrow); }));
        PLAY_AWAIT(WaitUntil([from] { return Menu() && Menu()->current != from; }, 3.0f,
                             "the page to turn after " + arrow));
    }
    // Searches again at each call and gives null while no matching button is found, so the same
    // function serves this wait and the tap at the end.
    auto playButton = [world]() -> GameObject* {
        for (LoadLevel* l : FindAll<LoadLevel>())
            if (l->scene == world) return l->gameObject();
        return nullptr;
    };
    PLAY_AWAIT(WaitUntil([&] { return UiTapPoint(playButton()).has_value(); }, 8.0f,
                         "the play button of " + world + " to unfold"));
    Reach(world, "menu-page", std::to_string(turns.size()) + " page turn(s)");

    // A decoration of the page floods with a new colour when tapped, once the page has unfolded (before
    // that it takes no touches).
    std::string decoration;
    std::vector<std::string> tried;
    for (const auto& piece : menu->ItemsOf(level)) {
        if (!piece.Get()) continue;
        for (ObjectMenu* om : piece->gameObject()->GetComponentsInChildren<ObjectMenu>()) {
            if (!om->isTouchable) continue;
            GameObject* go = om->gameObject();
            const Engine::Ref<ObjectMenu> ref(om);
            PLAY_AWAIT(WaitUntil([ref] { return !ref.Get() || ref->Enabled(); }, 3.0f,
                                 "the page of " + world + " to unfold under " + go->name()));
            auto p =
                SceneTapPoint(om->rs(), [om](const Engine::Collider* c) { return Contains(om->c(), c); });
            // A piece without a reachable point is passed over and not added to tried, which is
            // why the message below can tell "none in reach" from "tapped without effect".
            if (!p) continue;
            PLAY_AWAIT(Tap(p->x, p->y));
            // One that does not flood is noted and the next one tried; none flooding fails the run.
            auto flood = Within([om] { return om->running(); }, 2.0f);
            // Awaited directly because its answer is needed: false after 2 seconds of game time
            // without a flood, and the play goes on.
            if (!co_await flood) {
                tried.push_back(go->name());
                continue;
            }
            decoration = go->name();
            break;
        }
        if (!decoration.empty()) break;
    }
    if (decoration.empty()) {
        std::string names;
        for (const std::string& n : tried) names += (names.empty() ? "" : ", ") + n;
        Fail("no decoration of the page of " + world + " flooded when tapped" +
             (tried.empty() ? std::string(" (none in reach of a tap)") : " (tapped: " + names + ")"));
    }
    PLAY_AWAIT(WaitFrames(20));
    Reach(world, "menu-tap", "decoration: " + decoration);

    // Begins just before the tap, so the record holds the phase in the menu followed by those of
    // the level.
    phases_->Begin();
    PLAY_AWAIT(TapControl("play button of " + world, playButton));
}

// ---- colouring ----

PlayStep Autoplay::ColourLevel(WorldResult& result) {
    const std::string world = result.world;
    double loadMs = 0.0;
    // Counts frames by hand instead of using WaitUntil, because the cost of each frame is wanted:
    // loadMs ends as the duration of the frame after which the scene was active. The limit is 30
    // seconds' worth of frames, 1800 for a dt of 1/60.
    for (int guard = 0; ActiveSceneName() != world; ++guard) {
        if (guard > static_cast<int>(30.0f / options_.dt))
            Fail("the scene " + world + " never became active");
        PLAY_AWAIT(WaitFrames(1));
        loadMs = lastFrameMs_;
    }
    result.loadMs = loadMs;
    PLAY_AWAIT(WaitFrames(3));
    Painter* painter = Painter::Existing();
    if (!painter) Fail("the level " + world + " has no painter");
    // Objects with a negative order are left out of the number reported.
    int offered = 0;
    for (ObjectColor* o : FindAll<ObjectColor>())
        if (o->IdOrder() >= 0) ++offered;
    char detail[160];
    std::snprintf(detail, sizeof detail, "%d objects to colour, %zu colours; loaded in %.0f ms", offered,
                  painter->enumeration.size(), loadMs);
    Reach(world, "level", detail);
    for (int index = 0;; ++index) {
        // Either phase ends the wait: Paint means another object is offered, EndStatic that the
        // sequence is over.
        PLAY_AWAIT(
            WaitUntil([] { return CurrentState() == States::Paint || CurrentState() == States::EndStatic; },
                      30.0f, "the camera to bring the next object (or the final view)"));
        if (CurrentState() == States::EndStatic) break;
        // The index starts at 0, so 32 objects are accepted and the 33rd fails the play.
        if (index >= 32) Fail("more than 32 objects offered: the colouring sequence does not end");
        PLAY_AWAIT(ColourObject(result, index));
    }
}

PlayStep Autoplay::ColourObject(WorldResult& result, int index) {
    PLAY_AWAIT(WaitUntil(
        [] { return !CurtainBusy() && ObjectColor::Current() && ObjectColor::Current()->WasActivated(); },
        5.0f, "an object to be offered for painting (curtain open)"));
    ObjectColor* object = ObjectColor::Current();
    // The object may be gone once its turn has ended, so later waits go through this reference;
    // the plain pointer is then only compared.
    const Engine::Ref<ObjectColor> objectRef(object);
    const std::string name = object->gameObject()->name();
    Painter* painter = Painter::Existing();
    std::vector<ColorButton*> buttons;
    // The base colour is left out because a part that still has it after a tap is treated as a
    // failure below.
    for (ColorButton* b : FindAll<ColorButton>())
        if (b->colorToUse != painter->bColor) buttons.push_back(b);
    if (buttons.empty())
        Fail("the palette of " + result.world + " has no colour button besides the base colour");
    auto buttonOf = [&](const std::string& colour) -> ColorButton* {
        for (ColorButton* b : buttons)
            if (b->colorToUse == colour) return b;
        return nullptr;
    };
    // A rule whose two ingredients are on the palette, a different one for each object where possible.
    const ColorResult* rule = nullptr;
    std::vector<const ColorResult*> rules;
    for (const ColorResult& r : painter->Result())
        if (buttonOf(r.iprimary) && buttonOf(r.isecondary) && r.iprimary != r.isecondary) rules.push_back(&r);
    // Goes round the usable rules: with 3 of them, objects 0, 1, 2 and 3 take rules 0, 1, 2 and 0.
    // Without a usable rule the first part gets a plain colour like the others.
    if (!rules.empty()) rule = rules[static_cast<size_t>(index) % rules.size()];

    // (Steps named here live in this step's frame, so what they refer to outlives them.)
    auto select = [&](std::string colour) -> PlayStep {
        // Not checked for null: callers pass only colours for which a button has been found.
        ColorButton* b = buttonOf(colour);
        const Engine::Ref<GameObject> go(b->gameObject());
        PLAY_AWAIT(TapControl("colour button " + colour, [go] { return go.Get(); }));
        PLAY_AWAIT(WaitUntil([painter, colour] { return painter->selectedColor() == colour; }, 3.0f,
                             "the painter to select " + colour));
    };
    auto paint = [&](PartTouch* part, std::string what) -> PlayStep {
        const std::string partName = part->gameObject()->name();
        // Filled by the condition below, which ends only once there is a point, so it can be read
        // after the wait.
        std::optional<Vec2> p;
        PLAY_AWAIT(WaitUntil(
            [&] {
                p = SceneTapPoint(part->rs(),
                                  [part](const Engine::Collider* c) { return Contains(part->c(), c); });
                return p.has_value();
            },
            3.0f, "a point of " + name + "/" + partName + " in reach of a tap"));
        // Tap itself lets a few frames pass, so a short fill may be over by the time of the check;
        // a changed colour therefore counts as a start too.
        const std::string before = part->actual;
        PLAY_AWAIT(Tap(p->x, p->y));
        PLAY_AWAIT(WaitUntil([part, before] { return part->running() || part->actual != before; }, 2.0f,
                             name + "/" + partName + " to start filling with " + what));
        PLAY_AWAIT(WaitUntil([part] { return !part->running(); }, 6.0f,
                             name + "/" + partName + " to finish filling"));
    };

    std::string detail = name + ":";
    const auto& parts = object->touches();
    for (size_t i = 0; i < parts.size(); ++i) {
        PartTouch* part = parts[i].Get();
        if (!part) continue;
        const std::string partName = part->gameObject()->name();
        // The first part takes both ingredients, one after the other. The first fill has to finish
        // before the second colour goes over it, which paint ensures by waiting for the end of the
        // fill.
        if (i == 0 && rule) {
            PLAY_AWAIT(select(rule->iprimary));
            PLAY_AWAIT(paint(part, rule->iprimary));
            PLAY_AWAIT(select(rule->isecondary));
            PLAY_AWAIT(paint(part, rule->isecondary + " over " + rule->iprimary));
            if (part->actual != rule->iresult)
                Fail("mixing on " + name + "/" + partName + ": " + rule->isecondary + " over " +
                     rule->iprimary + " gave " + part->actual + ", not " + rule->iresult);
            // One mix is kept for each world, the first that worked.
            if (result.mixRule.empty())
                result.mixRule = rule->iprimary + " + " + rule->isecondary + " = " + rule->iresult;
            detail +=
                " " + partName + " " + part->actual + " (" + rule->iprimary + "+" + rule->isecondary + ")";
        } else {
            // The counter runs on across parts, objects and worlds. From 7 with 5 buttons, the
            // next parts take buttons 2, 3, 4 and 0.
            const std::string colour = buttons[choice_++ % buttons.size()]->colorToUse;
            PLAY_AWAIT(select(colour));
            PLAY_AWAIT(paint(part, colour));
            detail += " " + partName + " " + part->actual;
        }
        if (part->actual == painter->bColor)
            Fail(name + "/" + partName + " kept the base colour " + painter->bColor + " after a tap");
        result.painted.push_back({name, partName, part->actual});
    }
    result.objects.push_back(name);
    Reach(result.world, "painted", detail);
    // One visit for each world, with its first object.
    if (index == 0) PLAY_AWAIT(VisitMixingPanel(result.world));

    auto finish = []() -> GameObject* {
        auto ends = FindAll<PaintEnd>();
        return ends.empty() ? nullptr : ends.front()->gameObject();
    };
    // The button takes a press only once the object has been paintable for a while.
    PLAY_AWAIT(WaitUntil(
        [] {
            auto ends = FindAll<PaintEnd>();
            return !ends.empty() && ends.front()->Ready();
        },
        3.0f, "the finish button to take a press for " + name));
    PLAY_AWAIT(TapControl("finish button", finish));
    // An object that no longer exists counts as finished.
    PLAY_AWAIT(WaitUntil([objectRef] { return !objectRef.Get() || objectRef->IsFinished(); }, 3.0f,
                         "the finish button to end " + name + "'s turn"));
    PLAY_AWAIT(WaitFrames(6));
    ObjectColor* next = ObjectColor::Current();
    Reach(
        result.world, "finished",
        name + (next && next != object ? ", next " + next->gameObject()->name() : ", on to the final view"));
}

PlayStep Autoplay::VisitMixingPanel(std::string world) {
    if (!FindObject("MixButton")) co_return;  // a palette without a mixing panel
    // Gives null when no panel is found, which is also how the last wait recognises that it has
    // closed.
    auto mixer = [] {
        auto panels = FindAll<ColorMix>();
        return panels.empty() ? nullptr : panels.front();
    };
    PLAY_AWAIT(TapControl("mixing panel button", [] { return FindObject("MixButton"); }));
    PLAY_AWAIT(WaitUntil([&] { return mixer() && UiTapPoint(FindObject("MixClose")); }, 3.0f,
                         "the mixing panel to open"));
    PLAY_AWAIT(WaitStill(mixer()->gameObject(), 3.0f, "the mixing panel to finish opening"));
    int rows = 0;
    // Counts only active children with a Mixture, so other parts of the panel do not count as
    // rules.
    for (Engine::Transform* child : mixer()->transform()->children())
        if (child->gameObject()->activeInHierarchy() && child->gameObject()->GetComponent<Mixture>()) ++rows;
    Reach(world, "mixing-panel", std::to_string(rows) + " mixing rule(s) shown");
    PLAY_AWAIT(TapControl("mixing panel close button", [] { return FindObject("MixClose"); }));
    PLAY_AWAIT(WaitUntil([&] { return !mixer(); }, 3.0f,
                         "the mixing panel to close (it pauses the scene's touches)"));
}

// ---- the final view ----

PlayStep Autoplay::FinalView(WorldResult& result) {
    const std::string world = result.world;
    Reactions* reactions = Reactions::Existing();
    if (!reactions) Fail("the final view of " + world + " has no reaction manager");
    PLAY_AWAIT(WaitFrames(15));  // the mode buttons slide in
    Reach(world, "final-view", std::to_string(result.objects.size()) + " objects coloured");

    // Waits until the reaction manager reports the mode, because a tap in the scene made too early
    // would still act in the previous one.
    auto chooseMode = [&](Reactions::Actions action) -> PlayStep {
        const std::string mode = Reactions::ActionName(action);
        PLAY_AWAIT(TapControl(mode + " mode button", [action]() -> GameObject* {
            ReactionButton* b = ModeButton(action);
            return b ? b->gameObject() : nullptr;
        }));
        PLAY_AWAIT(WaitUntil(
            [action] { return Reactions::Existing() && Reactions::Existing()->CurrentAction() == action; },
            3.0f, "mode " + mode));
    };

    // Touch every object that can react.
    PLAY_AWAIT(chooseMode(Reactions::Actions::Touch));
    std::vector<GameObject*> targets;
    for (ObjectColor* o : FindAll<ObjectColor>()) targets.push_back(o->gameObject());
    for (ReactionTouch* r : FindAll<ReactionTouch>()) targets.push_back(r->gameObject());
    // Only lines logged from here on are counted, so reactions of earlier worlds do not help this
    // one to pass.
    const size_t linesBefore = log_->Lines().size();
    int tapped = 0;
    for (GameObject* target : targets) {
        std::vector<Engine::Collider*> colliders = target->GetComponentsInChildren<Engine::Collider>();
        // A hit on any collider under the same root counts, so another part of the same hierarchy
        // may lie in front of the target.
        Engine::Transform* root = target->transform()->root();
        auto p = SceneTapPointOnColliders(
            colliders, [root](const Engine::Collider* c) { return c->transform()->root() == root; });
        // An object out of reach is skipped; the check fails only if not a single reaction was
        // logged.
        if (!p) continue;
        PLAY_AWAIT(Tap(p->x, p->y));
        PLAY_AWAIT(WaitFrames(8));
        ++tapped;
    }
    PLAY_AWAIT(WaitFrames(10));
    // The search starts and must match at position 0, which makes it a test of the line's
    // beginning. It depends on the exact wording the game logs.
    for (size_t i = linesBefore; i < log_->Lines().size(); ++i)
        if (log_->Lines()[i].text.rfind("Reaction : Touch On ", 0) == 0) ++result.touchReactions;
    if (result.touchReactions == 0)
        Fail("no object of " + world + " reacted to a touch in the final view (" + std::to_string(tapped) +
             " tapped)");
    Reach(world, "touched",
          std::to_string(result.touchReactions) + " reaction(s) from " + std::to_string(tapped) + " of " +
              std::to_string(targets.size()) + " objects");

    // Throw a ball into the scene, from a point not covered by the UI.
    PLAY_AWAIT(chooseMode(Reactions::Actions::Throw));
    const float w = static_cast<float>(Engine::Screen::width()),
                h = static_cast<float>(Engine::Screen::height());
    // The candidates are fractions of the screen: on 1280x720, (0.5, 0.65) becomes (640, 468). The
    // first with no UI under it is used; without an event system none qualifies.
    std::optional<Vec2> aim;
    for (Vec2 f :
         {Vec2{0.5f, 0.5f}, Vec2{0.5f, 0.65f}, Vec2{0.4f, 0.5f}, Vec2{0.6f, 0.6f}, Vec2{0.5f, 0.35f}}) {
        Vec2 p{f.x * w, f.y * h};
        auto* events = Engine::EventSystem::Current();
        if (events && events->RaycastAll(p).empty()) {
            aim = p;
            break;
        }
    }
    if (!aim) Fail("the final view's UI covers every point to throw a ball at");
    PLAY_AWAIT(Tap(aim->x, aim->y));
    PLAY_AWAIT(WaitUntil([] { return !FindAll<PushPaper>().empty(); }, 3.0f, "a ball to be thrown"));
    PLAY_AWAIT(WaitFrames(8));
    Reach(world, "ball",
          "thrown at (" + std::to_string(static_cast<int>(aim->x)) + ", " +
              std::to_string(static_cast<int>(aim->y)) + ")");

    // A photo with the shutter of the photo controls.
    PLAY_AWAIT(chooseMode(Reactions::Actions::Camera));
    Galerie* galerie = nullptr;
    for (Galerie* g : FindAll<Galerie>(true)) galerie = galerie ? galerie : g;
    if (!galerie) Fail("the final view of " + world + " has no gallery");
    const Engine::Ref<Galerie> galerieRef(galerie);
    // Taken before the shutter is pressed, since the photo is recognised by the album having
    // grown.
    const size_t photosBefore = galerie->img.size();
    const Engine::Ref<GameObject> controls(reactions->camera.Get());
    PLAY_AWAIT(TapControl("shutter", [controls]() -> GameObject* {
        if (!controls.Get()) return nullptr;
        auto* b = controls->GetComponentInChildren<Engine::Button>();
        return b ? b->gameObject() : nullptr;
    }));
    PLAY_AWAIT(WaitUntil(
        [galerieRef, photosBefore] { return galerieRef.Get() && galerieRef->img.size() > photosBefore; },
        10.0f, "the photo to reach the album " + Galerie::AlbumPath()));
    // The new photo is read from the end of the list, and its file has to exist as well as its
    // entry.
    result.photo = galerie->img.back().imgPath;
    if (!std::filesystem::is_regular_file(result.photo))
        Fail("the album lists " + result.photo + ", which is no file");
    Reach(world, "photo", result.photo);

    // The gallery shows it.
    PLAY_AWAIT(chooseMode(Reactions::Actions::Viewer));
    PLAY_AWAIT(WaitUntil(
        [galerieRef] {
            return galerieRef.Get() && galerieRef->GO_galerie.Get() &&
                   galerieRef->GO_galerie->activeInHierarchy();
        },
        3.0f, "the gallery viewer to open"));
    PLAY_AWAIT(WaitFrames(6));
    // An empty viewer is reported in the milestone's text but does not fail the play.
    Engine::RawImage* shown = galerie->rawImage.Get();
    Reach(world, "gallery",
          std::to_string(galerie->img.size()) + " photo(s) in the album; the viewer shows " +
              (shown && shown->texture.Get() ? shown->texture->name() : std::string("no photo")));
}

// Ends only when the menu takes taps again, because the next world's OpenWorld starts from there.
PlayStep Autoplay::GoHome(std::string world) {
    PLAY_AWAIT(TapControl("home button", []() -> GameObject* {
        auto homes = FindAll<ButtonHome>();
        return homes.empty() ? nullptr : homes.front()->gameObject();
    }));
    PLAY_AWAIT(WaitUntil([] { return ActiveSceneName() == "Menu" && Menu(); }, 30.0f,
                         "the home button to bring back the menu"));
    PLAY_AWAIT(WaitUntil([] { return !CurtainBusy() && UiTapPoint(FindObject("ArrowRight")); }, 15.0f,
                         "the menu to take taps again (curtain open)"));
    Reach(world, "home", "back in the menu");
}

// ---- frames and input ----

// ---- the driver ----

Autoplay::Wait Autoplay::WaitFrames(int frames) {
    // With done left empty, the wait counts frames and has no time budget.
    return Wait{.play = this, .frames = frames};
}

// The budget is in game time, so a slow machine does not use it up faster when the time step is
// fixed.
Autoplay::Wait Autoplay::WaitUntil(std::function<bool()> done, float seconds, std::string what) {
    return Wait{.play = this,
                .done = std::move(done),
                .until = gameSeconds_ + seconds,
                .seconds = seconds,
                .what = std::move(what)};
}

// Needs no description, because running out is an answer here and not a failure.
Autoplay::Wait Autoplay::Within(std::function<bool()> done, float seconds) {
    return Wait{.play = this,
                .done = std::move(done),
                .until = gameSeconds_ + seconds,
                .seconds = seconds,
                .fails = false};
}

void Autoplay::Start() {
    // Does nothing while a play is under way or after it has ended, so a second call cannot
    // restart it.
    if (main_.Done() && !finished_ && !resume_) {
        startWall_ = WallNow();
        main_ = Main();
        try {
            main_.Resume();
            // The play can end without a single wait, for example when Boot finds a scene missing;
            // the error it holds is then thrown again here and caught below.
            if (main_.Done()) {
                main_.RethrowError();
                End("");
            }
        } catch (const Failure& f) {
            End(f.message);
        }
    }
}

bool Autoplay::Advance(float dt) {
    if (finished_) return false;
    try {
        // A budget that ran out ends its wait before another frame is stepped.
        while (wait_ && wait_->done && gameSeconds_ >= wait_->until) {
            if (wait_->fails) {
                char budget[32];
                std::snprintf(budget, sizeof budget, "%.1f s", wait_->seconds);
                Fail("stuck waiting for " + wait_->what + " (gave up after " + budget + ")");
            }
            wait_->met = false;
            Continue();
            if (finished_) return false;
        }
        Frame(dt);
        // Checked once after each frame. WaitFrames(2) goes from 2 to 1 and stays suspended, then
        // from 1 to 0 and resumes after the second frame.
        if (wait_ && (wait_->done ? wait_->done() : --wait_->frames <= 0)) {
            wait_->met = true;
            Continue();
        }
    } catch (const Failure& f) {
        End(f.message);
    }
    return !finished_;
}

// Both slots are emptied before the step runs, since it usually sets its next wait before
// returning; clearing them afterwards would erase that wait and the play would never resume.
void Autoplay::Continue() {
    wait_ = nullptr;
    PlayStep::Run(std::exchange(resume_, {}));
    if (main_.Done()) {
        main_.RethrowError();
        End("");
    }
}

// An empty error means success. It is called when no step is running, so the coroutines can be
// destroyed here.
void Autoplay::End(const std::string& error) {
    wait_ = nullptr;
    resume_ = {};
    main_ = PlayStep();  // also the steps a failure left suspended
    AutoplayResult& result = result_;
    result.ok = error.empty();
    result.error = error;
    // A failed world has not reached the point where PlayWorld keeps its phases, or was already on
    // its way home, so the record is taken here.
    if (!result.ok && !worlds_.empty() && phases_) worlds_.back().phases = phases_->record();
    std::string shotError;
    // Finish is called in either case, but its error is used only if the play succeeded, so it
    // cannot hide an earlier reason.
    if (!milestones_->Finish(shotError) && result.ok) {
        result.ok = false;
        result.error = shotError;
    }
    phases_.reset();
    result.worlds = worlds_;
    result.frames = frames_;
    result.gameSeconds = gameSeconds_;
    result.wallSeconds = WallNow() - startWall_;
    result.stepSeconds = stepSeconds_;
    finished_ = true;
}

float Autoplay::NextDelta() {
    // A fixed step makes game time independent of the machine's speed; the rest of the method
    // applies only to real-time play.
    if (!options_.realtime) return options_.dt;
    const int fps = Engine::Application::TargetFrameRate();
    const double now = WallNow();
    if (fps > 0 && lastFrameWall_ > 0.0) {
        // At 60 frames a second, a frame begun at 10.000 makes the next one due at 10.017; at
        // 10.010 the thread sleeps for about 7 ms.
        const double due = lastFrameWall_ + 1.0 / fps;
        if (now < due) std::this_thread::sleep_for(std::chrono::duration<double>(due - now));
    }
    // Read again after the sleep, so a sleep that took too long is part of the step. The step is
    // capped at 0.25 s: a load of 2 s moves the game by a quarter of a second instead of using up
    // a wait's budget at once.
    const double start = WallNow();
    const float dt =
        lastFrameWall_ > 0.0 ? static_cast<float>(std::min(0.25, start - lastFrameWall_)) : options_.dt;
    lastFrameWall_ = start;
    return dt;
}

void Autoplay::Frame(float dt) {
    const double start = WallNow();
    runtime_.Step(dt);
    const double took = WallNow() - start;
    stepSeconds_ += took;
    lastFrameMs_ = took * 1000.0;
    ++frames_;
    gameSeconds_ += dt;
    // Costs are kept only for frames that drew something in the world's own scene, which leaves
    // out the menu. Both lists grow together, so equal indices mean the same frame.
    if (!worlds_.empty() && ActiveSceneName() == worlds_.back().world &&
        Engine::FrameStats::Last().drawCalls) {
        worlds_.back().drawCalls.push_back(Engine::FrameStats::Last().drawCalls);
        worlds_.back().triangles.push_back(Engine::FrameStats::Last().triangles);
    }
    if (phases_) phases_->Sample();
    const auto& lines = log_->Lines();
    // The position is kept between frames and moves on even when nothing is printed, so no line is
    // shown twice.
    for (; logShown_ < lines.size(); ++logShown_)
        if (options_.echoWarnings && lines[logShown_].level != Engine::LogLevel::Info)
            std::fprintf(stderr, "%s: %s\n",
                         lines[logShown_].level == Engine::LogLevel::Error ? "error" : "warning",
                         lines[logShown_].text.c_str());
    // Comes last so that the closing frame's costs and log lines are already recorded when the
    // play fails.
    if (runtime_.quitRequested() || Engine::Application::IsQuitRequested()) Fail("the game was closed");
}

PlayStep Autoplay::WaitStill(GameObject* object, float seconds, std::string what) {
    const Engine::Ref<GameObject> ref(object);
    // Taken before the wait, whose first check runs at once and already finds it equal. That makes
    // still 1, so three unchanged frames bring it to 4; any movement starts again from 0. An
    // object that is gone counts as still.
    Engine::Mat4 last = object->transform()->localToWorldMatrix();
    int still = 0;
    PLAY_AWAIT(WaitUntil(
        [&] {
            if (!ref.Get()) return true;
            const Engine::Mat4 now = ref->transform()->localToWorldMatrix();
            still = now == last ? still + 1 : 0;
            last = now;
            return still >= 4;
        },
        seconds, what));
}

// The finger stays down for two frames and two more pass after the release, so the game has
// handled both before the caller looks for an effect.
PlayStep Autoplay::Tap(float x, float y) {
    Engine::InputInjector::TouchBegin(0, {x, y});
    PLAY_AWAIT(WaitFrames(2));
    Engine::InputInjector::TouchEnd(0);
    PLAY_AWAIT(WaitFrames(2));
}

PlayStep Autoplay::TapControl(std::string controlName, std::function<GameObject*()> find, float seconds) {
    // A control still sliding or growing into place may move out from under the finger before the
    // release, so the same point has to be on top for a few frames.
    std::optional<Vec2> p, last;
    int steady = 0;
    PLAY_AWAIT(WaitUntil(
        [&] {
            GameObject* go = find();
            auto* selectable = go ? go->GetComponent<Engine::Selectable>() : nullptr;
            // A control without a Selectable only needs a free point; one that has it must also be
            // interactable.
            p = go && (!selectable || selectable->IsInteractable()) ? UiTapPoint(go) : std::nullopt;
            // The first sighting has no earlier point and gives 0, so the tap comes three checks
            // later at the earliest. A shift of half a pixel or more, or a hidden control, starts
            // the count again.
            steady = p && last && (*p - *last).Length() < 0.5f ? steady + 1 : 0;
            last = p;
            return steady >= 3;
        },
        seconds, "the " + controlName + " to be shown and take a tap"));
    PLAY_AWAIT(Tap(p->x, p->y));
}

void Autoplay::Reach(const std::string& world, const std::string& name, const std::string& detail) {
    milestones_->Reach(world, name, detail, frames_, gameSeconds_);
}

std::string Autoplay::Where() const {
    // A scene name too long for the buffer is cut off; snprintf keeps the text terminated.
    char at[96];
    std::snprintf(at, sizeof at, " [phase %s, scene \"%s\", frame %d, %.1f s]",
                  StateName(CurrentState()).c_str(), ActiveSceneName().c_str(), frames_, gameSeconds_);
    return at;
}

// The position is added at the moment of the throw, before End clears the state of the play.
void Autoplay::Fail(const std::string& what) const {
    throw Failure{what + Where()};
}

}  // namespace StudioWorbel::WorbelColors::App
