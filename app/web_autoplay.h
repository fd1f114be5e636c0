// The autoplay in a browser: the same simulated child as the desktop's --autoplay, stepped by the page's
// main loop one frame per animation frame (by 1/30 s of game time, as the headless desktop run steps),
// so the page stays responsive and the tests can watch it.
//
// Started by the page's address (index.html?autoplay=all, or ?autoplay=Forest,Farm) when the game
// starts, or later by window.worbelAutoplay("all"); window.worbelAutoplayState() reports progress and
// the result (see web_autoplay.cpp for its fields).
#pragma once

namespace StudioWorbel::WorbelColors::App {

// At the game's start: plays the worlds the page's address asks for; false when it asks for none or the
// request is wrong (the game then loads its start-up scene itself).
bool StartWebAutoplayFromAddress();

// Steps one frame of a running autoplay; false when none is running (the loop steps the game itself).
bool StepWebAutoplay();

}  // namespace StudioWorbel::WorbelColors::App
