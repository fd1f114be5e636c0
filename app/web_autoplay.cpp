#include "app/web_autoplay.h"

#include <emscripten.h>

#include <cstdlib>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "app/app_options.h"
#include "app/autoplay.h"
#include "engine/core/runtime.h"

namespace {

namespace App = StudioWorbel::WorbelColors::App;

constexpr float kFrameSeconds = 1.0f / 30.0f;

struct WebAutoplay {
    std::unique_ptr<App::Autoplay> play;
    std::string error;  // a request that could not start
    std::string last;   // the last milestone, as its progress line reads
    int milestones = 0;
};
WebAutoplay gAutoplay;

// clang-format off
EM_JS(char*, AddressAutoplay, (), {
    var worlds = new URLSearchParams(location.search).get("autoplay");
    return worlds ? stringToNewUTF8(worlds) : 0;
});
// clang-format on

std::string Escaped(const std::string& text) {
    std::string out;
    for (char c : text) {
        if (c == '"' || c == '\\') out += '\\';
        out += c == '\n' ? ' ' : c;
    }
    return out;
}

// "all", "Forest" or "Forest,Farm": read as the desktop's --autoplay options are.
bool Start(const std::string& worlds) {
    std::vector<std::string> words{"worbel-colors"};
    std::stringstream list(worlds);
    for (std::string world; std::getline(list, world, ',');) {
        words.push_back("--autoplay");
        words.push_back(world);
    }
    std::vector<char*> argv;
    for (std::string& w : words) argv.push_back(w.data());
    App::AppOptions options;
    gAutoplay = WebAutoplay{};
    if (!App::ParseAppOptions(static_cast<int>(argv.size()), argv.data(), options, gAutoplay.error))
        return false;
    if (options.autoplay.empty()) {
        gAutoplay.error = "no world to play";
        return false;
    }
    Engine::Runtime* runtime = Engine::Runtime::TryCurrent();
    if (!runtime) {
        gAutoplay.error = "the game has not started";
        return false;
    }
    App::AutoplayOptions play{.worlds = options.autoplay, .dt = kFrameSeconds};
    play.onMilestone = [](const App::Milestone& m) {
        ++gAutoplay.milestones;
        gAutoplay.last = (m.world.empty() ? "-" : m.world) + " " + m.name + " " + m.detail;
    };
    gAutoplay.play = std::make_unique<App::Autoplay>(*runtime, play);
    gAutoplay.play->Start();
    return true;
}

}  // namespace

namespace StudioWorbel::WorbelColors::App {

bool StartWebAutoplayFromAddress() {
    char* worlds = AddressAutoplay();
    if (!worlds) return false;
    const std::string asked(worlds);
    std::free(worlds);
    return Start(asked);  // a request that cannot start: the state says why, and the game starts as usual
}

bool StepWebAutoplay() {
    if (!gAutoplay.play || gAutoplay.play->finished()) return false;
    gAutoplay.play->Advance(kFrameSeconds);
    return true;
}

}  // namespace StudioWorbel::WorbelColors::App

extern "C" {
// Starts an autoplay of those worlds now (one already running is dropped); false when the request is
// wrong, with the reason in the state.
EMSCRIPTEN_KEEPALIVE int worbel_autoplay(const char* worlds) {
    return Start(worlds ? worlds : "") ? 1 : 0;
}

// JSON: {"state":"none"|"running"|"passed"|"failed", "error":"..", "milestones":N, "last":"world name
// detail", "frames":N, "gameSeconds":s, "wallSeconds":s, "stepSeconds":s (inside the game's frames),
// "worlds":[{"world":..,"objects":N,"touchReactions":N,"photo":"..","frames":N}]}
EMSCRIPTEN_KEEPALIVE const char* worbel_autoplay_state() {
    static std::string answer;
    const App::Autoplay* play = gAutoplay.play.get();
    std::string state = "none";
    if (play)
        state = !play->finished() ? "running" : play->result().ok ? "passed" : "failed";
    else if (!gAutoplay.error.empty())
        state = "failed";
    const App::AutoplayResult* result = play && play->finished() ? &play->result() : nullptr;
    const std::string error = result ? result->error : gAutoplay.error;
    std::ostringstream json;
    json << "{\"state\":\"" << state << "\",\"error\":\"" << Escaped(error)
         << "\",\"milestones\":" << gAutoplay.milestones << ",\"last\":\"" << Escaped(gAutoplay.last) << "\"";
    if (result) {
        json << ",\"frames\":" << result->frames << ",\"gameSeconds\":" << result->gameSeconds
             << ",\"wallSeconds\":" << result->wallSeconds << ",\"stepSeconds\":" << result->stepSeconds
             << ",\"worlds\":[";
        for (size_t i = 0; i < result->worlds.size(); ++i) {
            const App::WorldResult& w = result->worlds[i];
            json << (i ? "," : "") << "{\"world\":\"" << Escaped(w.world)
                 << "\",\"objects\":" << w.objects.size() << ",\"touchReactions\":" << w.touchReactions
                 << ",\"photo\":\"" << Escaped(w.photo) << "\",\"frames\":" << w.frames << "}";
        }
        json << "]";
    }
    json << "}";
    answer = json.str();
    return answer.c_str();
}
}
