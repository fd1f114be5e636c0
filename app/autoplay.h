// Autoplay: a simulated child plays the game from the start screen, through injected touches only.
//
//     Engine::Runtime runtime(...);  Engine::Display::Open(w, h, true);
//     Autoplay play(runtime, {.worlds = {"Forest"}, .outDir = "shots"});
//     AutoplayResult result = play.Run();
//     if (!result.ok) std::fprintf(stderr, "%s\n", result.error.c_str());
//
// Run steps the runtime itself until the end. Where something else owns the loop (a browser's animation
// frames), the same play advances by one frame per call instead, and never blocks:
//
//     play.Start();                                // runs up to the first wait, before any frame
//     ... once per frame: if (!play.Advance(1.0f / 30)) report(play.result());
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
#include "app/play_step.h"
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
    double stepSeconds = 0.0;  // of the wall time, inside the runtime's frames
};

class Autoplay {
public:
    Autoplay(Engine::Runtime& runtime, AutoplayOptions options);
    ~Autoplay();
    Autoplay(const Autoplay&) = delete;
    Autoplay& operator=(const Autoplay&) = delete;

    // Plays to the end, stepping the runtime: in real time paced at the target frame rate when
    // `realtime`, else by `dt` per frame.
    AutoplayResult Run();

    // The stepped form of Run. Start runs the play up to its first wait (a missing scene fails it there,
    // before any frame). Advance steps the runtime one frame by `dt` game seconds and the play on to its
    // next wait; false once the play has ended (then result() is complete), also when called again.
    void Start();
    bool Advance(float dt);
    bool finished() const { return finished_; }
    const AutoplayResult& result() const { return result_; }

    // The record of what has been reached so far.
    const MilestoneLog& milestones() const { return *milestones_; }

private:
    class PhaseWatch;
    struct Failure;
    struct Wait;

    PlayStep Main();
    PlayStep Boot();
    PlayStep PlayWorld(std::string world);
    PlayStep OpenWorld(std::string world);
    PlayStep ColourLevel(WorldResult& result);
    PlayStep ColourObject(WorldResult& result, int index);
    PlayStep VisitMixingPanel(std::string world);
    PlayStep FinalView(WorldResult& result);
    PlayStep GoHome(std::string world);

    // ---- waits (awaited with PLAY_AWAIT; each frame is stepped by Advance) ----
    Wait WaitFrames(int frames);
    Wait WaitUntil(std::function<bool()> done, float seconds, std::string what);
    // Frames until `done` or the game-time budget runs out; awaiting it gives false when it ran out.
    Wait Within(std::function<bool()> done, float seconds);
    // Until the object's world transform has not changed for a few frames (an animation has settled).
    PlayStep WaitStill(Engine::GameObject* object, float seconds, std::string what);
    PlayStep Tap(float x, float y);
    PlayStep TapControl(std::string controlName, std::function<Engine::GameObject*()> find,
                        float seconds = 8.0f);

    // ---- the driver ----
    void Frame(float dt);
    float NextDelta();  // Run's frame time: sleeps to pace a window
    void Continue();    // resumes the play at its current wait
    void End(const std::string& error);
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
    double lastFrameMs_ = 0.0;  // wall time of the last frame
    double stepSeconds_ = 0.0;
    double startWall_ = 0.0;
    PlayStep main_;
    Wait* wait_ = nullptr;            // the play's current wait, in its coroutine frame
    std::coroutine_handle<> resume_;  // the step suspended on it
    bool finished_ = false;
    AutoplayResult result_;
    std::vector<WorldResult> worlds_;  // the one being played last
    uint32_t choice_ = 0;              // advances through the palette so that parts differ
};

}  // namespace StudioWorbel::WorbelColors::App
