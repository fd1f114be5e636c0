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
#include "engine/gpu/screen.h"
#include "engine/net/web_request.h"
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

// ---- the album: any button by its name, and where the final view and its album are ----
// For the browser test of a photo's way from the shutter to the album's viewer and out through the
// parents' corner.
#include "engine/ui/rect_transform.h"
#include "engine/ui/selectable.h"
#include "game/flow/game_mode.h"
#include "game/photos/galerie.h"
#include "toolkit/popup/parental_check_manager.h"

namespace {

// The first shown button of that name that a tap would reach now.
std::optional<Engine::Vec2> AimButton(const std::string& name) {
    for (Engine::Button* b : App::FindAll<Engine::Button>())
        if (b->gameObject()->name() == name)
            if (auto p = App::UiTapPoint(b->gameObject())) return p;
    return std::nullopt;
}

std::string Quoted(const std::string& text) {
    std::string out = "\"";
    for (char c : text) out += c == '"' || c == '\\' || static_cast<unsigned char>(c) < 0x20 ? '\'' : c;
    return out + "\"";
}

}  // namespace

extern "C" {
// As worbel_aim, for the shown button named `name` ("Finish", "Photo", "Shutter", "Gallery", a key of the
// parental check "1", "SavePhotos").
EMSCRIPTEN_KEEPALIVE const char* worbel_aim_button(const char* name) {
    static std::string answer;
    const auto p = AimButton(name ? name : "");
    if (!p) return answer.assign("null").c_str();
    char text[96];
    std::snprintf(text, sizeof text, "{\"x\":%.1f,\"y\":%.1f}", p->x,
                  static_cast<float>(Engine::Screen::height()) - p->y);
    return answer.assign(text).c_str();
}

// JSON {"state":<GameMode state number or -1>,"photos":<the album's list>,"shown":"<the file of the photo
// the viewer shows, decoded; else empty>","viewer":{"x","y","w","h"} (the shown viewer's photo rectangle
// in device pixels from the canvas's top-left corner) or null,"sum":<the parental check's answer, or -1>}.
EMSCRIPTEN_KEEPALIVE const char* worbel_album() {
    namespace Game = StudioWorbel::WorbelColors;
    static std::string answer;
    const auto mode = Game::GameMode::Existing();
    const int state = mode ? static_cast<int>(mode->currentState()) : -1;
    int photos = 0;
    std::string shown, viewer = "null";
    for (Game::Galerie* g : App::FindAll<Game::Galerie>(true)) {
        photos = static_cast<int>(g->img.size());
        Engine::RawImage* raw = g->rawImage.Get();
        if (!raw || !raw->gameObject()->activeInHierarchy()) continue;
        const int at = g->currentID;
        if (at >= 0 && at < photos && g->img[at].imgTexture() &&
            raw->texture.Get() == g->img[at].imgTexture())
            shown = g->img[at].imgPath;
        if (auto* rect = raw->gameObject()->GetComponent<Engine::RectTransform>()) {
            const Engine::Rect r = rect->worldRect();
            char text[128];
            std::snprintf(text, sizeof text, "{\"x\":%.1f,\"y\":%.1f,\"w\":%.1f,\"h\":%.1f}", r.x,
                          static_cast<float>(Engine::Screen::height()) - r.y - r.height, r.width, r.height);
            viewer = text;
        }
    }
    auto* check = StudioWorbel::Tools::ParentalCheckManager::Existing();
    const int sum = check && check->step() == 2 ? check->sum().answer() : -1;
    answer = "{\"state\":" + std::to_string(state) + ",\"photos\":" + std::to_string(photos) +
             ",\"shown\":" + Quoted(shown) + ",\"viewer\":" + viewer + ",\"sum\":" + std::to_string(sum) +
             "}";
    return answer.c_str();
}
}
