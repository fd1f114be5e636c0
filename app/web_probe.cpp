// What the browser tests aim at, read from the live scene like the autoplay child does: the page cannot
// see inside the canvas, so it asks the game where a control or a part is, then taps there as a
// child would (through the browser's own touch and mouse events).
#include <emscripten.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>

#include "app/scene_probe.h"
#include "engine/net/web_request.h"
#include "engine/gpu/screen.h"
#include "game/menu/load_level.h"
#include "game/painting/color_button.h"
#include "game/painting/part_touch.h"

namespace App = StudioWorbel::WorbelColors::App;
namespace Game = StudioWorbel::WorbelColors;

namespace {

std::shared_ptr<Engine::WebRequest> gRequest;

std::optional<Engine::Vec2> Aim(const std::string& what) {
    if (what == "play")
        for (Game::LoadLevel* l : App::FindAll<Game::LoadLevel>())
            if (auto p = App::UiTapPoint(l->gameObject())) return p;
    if (what.rfind("colour:", 0) == 0)
        for (Game::ColorButton* b : App::FindAll<Game::ColorButton>())
            if (b->colorToUse == what.substr(7))
                if (auto p = App::UiTapPoint(b->gameObject())) return p;
    // "part" is the first part in reach, "part:2" the second one, and so on.
    if (what.rfind("part", 0) == 0) {
        int skip = what.size() > 5 ? std::atoi(what.c_str() + 5) - 1 : 0;
        for (Game::PartTouch* part : App::FindAll<Game::PartTouch>()) {
            auto p = App::SceneTapPoint(part->rs(), [part](const Engine::Collider* c) {
                return std::any_of(part->c().begin(), part->c().end(),
                                   [c](const auto& r) { return r.Get() == c; });
            });
            if (p && skip-- == 0) return p;
        }
    }
    return std::nullopt;
}

}  // namespace

extern "C" {
// A web request through the engine, for the tests of the browser's fetch: worbel_fetch starts one (the
// previous one is dropped), worbel_fetch_result says {"done":..,"code":..,"bytes":..,"error":".."}.
EMSCRIPTEN_KEEPALIVE void worbel_fetch(const char* url) {
    gRequest = Engine::WebRequest::Get(url ? url : "");
}
EMSCRIPTEN_KEEPALIVE const char* worbel_fetch_result() {
    static std::string answer;
    if (!gRequest) return answer.assign("null").c_str();
    std::string error;
    for (char c : gRequest->error()) error += c == '"' || c == '\\' ? '\'' : c;
    answer = "{\"done\":" + std::string(gRequest->isDone() ? "true" : "false") +
             ",\"code\":" + std::to_string(gRequest->responseCode()) +
             ",\"bytes\":" + std::to_string(gRequest->bytes().size()) + ",\"error\":\"" + error + "\"}";
    return answer.c_str();
}

// JSON {"x":..,"y":..} in the canvas's device pixels from its top-left corner, or "null" when nothing of
// that kind ("play", "colour:Red", "part", "part:2") is in reach of a tap now.
EMSCRIPTEN_KEEPALIVE const char* worbel_aim(const char* what) {
    static std::string answer;
    const auto p = Aim(what ? what : "");
    if (!p) return answer.assign("null").c_str();
    char text[96];
    std::snprintf(text, sizeof text, "{\"x\":%.1f,\"y\":%.1f}", p->x,
                  static_cast<float>(Engine::Screen::height()) - p->y);
    return answer.assign(text).c_str();
}
}
