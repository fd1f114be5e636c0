// Autoplay: a simulated child plays the game from the start screen, through injected touches only.
//
//     Engine::Runtime runtime(...);  Engine::Display::Open(w, h, true);
//     Autoplay play(runtime, {.worlds = {"Forest"}, .outDir = "shots"});
//     AutoplayResult result = play.Run();
//     if (!result.ok) std::fprintf(stderr, "%s\n", result.error.c_str());
//
// Run loads "Boot" and waits for the menu; then, for each world: turns the menu's pages to it (a turn
// there and back when it is already shown), taps a decoration of its page once the page has unfolded (the
// run fails when none floods), presses its play button, and
// in the level colours every object it is offered (one colour per part from the palette buttons, and a
// mixing rule of the painter painted over one part: its first ingredient, then its second), opens and
// closes the mixing panel, presses finish; in the final view it taps every object in mode Touch, throws a
// ball, takes a photo with the shutter, opens the gallery and goes home to the menu.
//
// To aim it reads the scene (scene_probe.h) and the game's state (GameMode, ObjectColor::Current(), the
// painter's tables, the gallery's list); it acts only through Engine::InputInjector. Every wait has a
// budget of game time: headless frames step the game clock by `dt`, a window steps in real time paced at
// the application's target frame rate. A budget that runs out, a missing scene or control, a part that
// does not take its colour, a photo that never reaches the album: Run stops and reports the reason in
// `error`, with the phase and scene at that moment.
//
// The phases of each level are recorded as the game goes through them (every change GameMode announces,
// and the state sampled each frame, repeats collapsed), from the press of the world's play button on.
#pragma once

#include <cstdint>
#include <cstdio>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/milestones.h"
#include "game/flow/game_mode.h"

namespace Engine {
class Runtime;
class LogCapture;
}  // namespace Engine

namespace StudioWorbel::WorbelColors::App {

struct AutoplayOptions {
    std::vector<std::string> worlds;  // played in this order
    std::string outDir;               // screenshots; empty: none
    bool realtime = false;            // a window: real time, paced at the target frame rate
    float dt = 1.0f / 30.0f;          // game seconds per frame when not in real time
    std::FILE* progress = stdout;     // milestone lines; nullptr: silent
    bool echoWarnings = false;        // the game's warnings and errors on stderr (when its log is quiet)
    // Called at every milestone, after its line; the scene is exactly as the milestone describes it.
    std::function<void(const Milestone&)> onMilestone;
};

struct PaintedPart {
    std::string object, part, color;
};

struct WorldResult {
    std::string world;
    std::vector<GameMode::States> phases;  // from the play button on
    std::vector<std::string> objects;      // coloured, in the order offered
    std::vector<PaintedPart> painted;
    std::string mixRule;     // e.g. "Red + Yellow = Orange"; empty when the palette has none
    int touchReactions = 0;  // "Reaction : Touch On ..." lines in the final view
    std::string photo;       // path of the photo in the album
    double loadMs = 0.0;     // wall time of the frame that activated the level scene
    int frames = 0;
    // What each drawn frame of the level scene cost (Engine::FrameStats), in frame order.
    std::vector<int> drawCalls;
    std::vector<int64_t> triangles;
};

// The cost that `share` (0..1) of the frames stay at or under: 0.95 gives the 95th percentile; 0 when
// no frame was drawn.
int64_t FrameCostShare(std::vector<int64_t> costs, double share);

struct AutoplayResult {
    bool ok = false;
    std::string error;
    std::vector<WorldResult> worlds;
    int frames = 0;
    double gameSeconds = 0.0;
    double wallSeconds = 0.0;
};

class Autoplay {
public:
    Autoplay(Engine::Runtime& runtime, AutoplayOptions options);
    ~Autoplay();
    Autoplay(const Autoplay&) = delete;
    Autoplay& operator=(const Autoplay&) = delete;

    AutoplayResult Run();

    // The record of what has been reached so far.
    const MilestoneLog& milestones() const { return *milestones_; }

private:
    class PhaseWatch;
    struct Failure;

    void Boot();
    void PlayWorld(const std::string& world);
    void OpenWorld(const std::string& world);
    void ColourLevel(WorldResult& result);
    void ColourObject(WorldResult& result, int index);
    void VisitMixingPanel(const std::string& world);
    void FinalView(WorldResult& result);
    void GoHome(const std::string& world);

    // ---- frames and input ----
    void Frame();
    void WaitFrames(int frames);
    // Until the object's world transform has not changed for a few frames (an animation has settled).
    void WaitStill(Engine::GameObject* object, float seconds, const std::string& what);
    void WaitUntil(const std::function<bool()>& done, float seconds, const std::string& what);
    // Steps frames until `done` or the game-time budget runs out; false when it ran out.
    bool Within(const std::function<bool()>& done, float seconds);
    void Tap(float x, float y);
    void TapControl(const std::string& controlName, const std::function<Engine::GameObject*()>& find,
                    float seconds = 8.0f);
    [[noreturn]] void Fail(const std::string& what) const;
    void Reach(const std::string& world, const std::string& name, const std::string& detail);
    std::string Where() const;

    Engine::Runtime& runtime_;
    AutoplayOptions options_;
    std::unique_ptr<MilestoneLog> milestones_;
    std::unique_ptr<Engine::LogCapture> log_;
    std::unique_ptr<PhaseWatch> phases_;
    size_t logShown_ = 0;
    int frames_ = 0;
    double gameSeconds_ = 0.0;
    double lastFrameWall_ = 0.0;
    std::vector<WorldResult> worlds_;  // the one being played last
    uint32_t choice_ = 0;              // advances through the palette so that parts differ
};

}  // namespace StudioWorbel::WorbelColors::App
