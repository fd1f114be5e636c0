/*
 * Reads the command line in one left-to-right pass and holds the help text. Each argument is
 * compared with the known option names, and an option that takes a value pulls the next argument
 * through a local lambda that moves the loop index on. Results go straight into the caller's
 * AppOptions, so options read before an error stay applied when parsing returns false. The helpers
 * in the anonymous namespace decide whether a value is well formed; the error wording stays in the
 * main loop.
 */
#include "app/app_options.h"

#include "engine/platform/system_language.h"

#include <cctype>
#include <charconv>
#include <string_view>

namespace StudioWorbel::WorbelColors::App {

namespace {

// The lengths are compared first because the loop indexes both texts by the length of a.
bool SameName(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    // tolower is defined only for EOF and values that fit an unsigned char, so a char that may be
    // negative is cast first.
    for (size_t i = 0; i < a.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    return true;
}

// Accepts a text only if the number fills it: "1280" passes, while "1280px" stops at the p and
// fails, with out already holding 1280. A value too large for T fails through ec.
template <class T>
bool ParseNumber(std::string_view text, T& out) {
    if (text.empty()) return false;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
    return ec == std::errc() && end == text.data() + text.size();
}

// Splits at the first x: "1920x1080" gives 1920 and 1080, while "1920x1080x2" leaves "1080x2" as
// the height and fails. The caller's w and h change only after both numbers and their range have
// passed.
bool ParseSize(std::string_view text, int& w, int& h) {
    const size_t x = text.find_first_of("xX");
    if (x == std::string_view::npos) return false;
    int pw = 0, ph = 0;
    if (!ParseNumber(text.substr(0, x), pw) || !ParseNumber(text.substr(x + 1), ph)) return false;
    if (!WindowSizeFits(pw, ph)) return false;
    w = pw;
    h = ph;
    return true;
}

}  // namespace

const std::vector<std::string>& WorldNames() {
    // Built on the first call and kept until the program ends, so the returned reference stays
    // valid.
    static const std::vector<std::string> names{"Forest", "Underwater", "Farm", "Candy"};
    return names;
}

// The loop starts at 1 because argv[0] is the program's name. Help does not end the pass, so a bad
// option after it still fails.
bool ParseAppOptions(int argc, const char* const* argv, AppOptions& options, std::string& error) {
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        // Takes the next argument whatever it looks like: "--out --verbose" names a folder
        // "--verbose". Advancing i here keeps the loop from reading the value as an option.
        auto value = [&](std::string_view& out) {
            if (i + 1 >= argc) {
                error = std::string(arg) + " needs a value";
                return false;
            }
            out = argv[++i];
            return true;
        };
        std::string_view v;
        if (arg == "--help" || arg == "-h") {
            options.help = true;
        } else if (arg == "--headless") {
            options.headless = true;
        } else if (arg == "--verbose") {
            options.verbose = true;
        } else if (arg == "--first-frame") {
            options.firstFrame = true;
        } else if (arg == "--first-drawn-frame") {
            options.firstDrawnFrame = true;
        } else if (arg == "--fullscreen") {
            options.fullscreen = true;
        } else if (arg == "--kiosk") {
            options.kiosk = true;
            options.fullscreen = true;
        } else if (arg == "--autoplay") {
            if (!value(v)) return false;
            if (SameName(v, "all")) {
                options.autoplay.insert(options.autoplay.end(), WorldNames().begin(), WorldNames().end());
                continue;
            }
            // An earlier --autoplay may have filled the list, so an unknown name shows as an
            // unchanged size, not as an empty list.
            const size_t before = options.autoplay.size();
            for (const std::string& world : WorldNames())
                if (SameName(v, world)) options.autoplay.push_back(world);
            if (options.autoplay.size() == before) {
                error = "unknown world \"" + std::string(v) + "\" (Forest, Underwater, Farm, Candy or all)";
                return false;
            }
        } else if (arg == "--out") {
            if (!value(v)) return false;
            // An empty outDir means that no screenshots are wanted, so an empty value is refused
            // instead of silently turning them off.
            if (v.empty()) {
                error = "--out needs a folder";
                return false;
            }
            options.outDir = v;
        } else if (arg == "--size") {
            if (!value(v)) return false;
            if (!ParseSize(v, options.width, options.height)) {
                error =
                    "--size wants WIDTHxHEIGHT between 64x64 and 8192x8192, not \"" + std::string(v) + "\"";
                return false;
            }
            options.sizeGiven = true;
        } else if (arg == "--seed") {
            if (!value(v)) return false;
            if (!ParseNumber(v, options.seed)) {
                error = "--seed wants a non-negative whole number, not \"" + std::string(v) + "\"";
                return false;
            }
        } else if (arg == "--data-dir") {
            if (!value(v)) return false;
            if (v.empty()) {
                error = "--data-dir needs a folder";
                return false;
            }
            options.dataDir = v;
        } else if (arg == "--language") {
            if (!value(v)) return false;
            // The lookup serves only as a check; the text itself is what the options keep.
            if (Engine::LanguageOfLocale(v) == Engine::SystemLanguage::Unknown) {
                error = "--language wants a language code such as fr, de, zh-Hans or ja, not \"" +
                        std::string(v) + "\"";
                return false;
            }
            options.language = v;
        } else {
            error = "unknown option \"" + std::string(arg) + "\"";
            return false;
        }
    }
    return true;
}

// The default size, the default seed and the world names are written out here, so they have to be
// changed together with AppOptions and WorldNames.
std::string AppUsage() {
    return "Usage: worbel-colors [options]\n"
           "\n"
           "Worbel Colors: colour the worlds of a pop-up book. Without options the game opens in a window;\n"
           "the mouse stands in for a finger and escape goes back.\n"
           "\n"
           "  --headless          render offscreen (no window)\n"
           "  --autoplay WORLD    play WORLD (Forest, Underwater, Farm, Candy) or all of them from the "
           "start\n"
           "                      screen to a photo in the album, through simulated touches; one line per\n"
           "                      milestone on stdout, exit status 1 with the reason on a failure;\n"
           "                      given again, plays those worlds after the others (memory over rounds)\n"
           "  --out DIR           save a screenshot at each milestone in DIR\n"
           "  --size WxH          frame size in pixels (default: the window's size last time, else "
           "1280x720)\n"
           "  --fullscreen        the whole screen (F11 switches between full screen and a window)\n"
           "  --kiosk             full screen for good: F11, the back key and the window's close do not\n"
           "                      leave the game\n"
           "  --seed N            seed of the game's random choices (default 12345)\n"
           "  --data-dir DIR      folder for settings and the photo album (DIR/album/)\n"
           "  --language CODE     play in that language (en, fr, de, es, it, pt, nl, zh-Hans, zh-Hant, ja,\n"
           "                      ar...) instead of the desktop's\n"
           "  --verbose           also print the game's log lines on stderr\n"
           "  --first-frame       start, show the first frame and quit (to time the start-up); with --out,\n"
           "                      that frame is saved as DIR/first-frame.png\n"
           "  --first-drawn-frame the same, up to the first frame that draws something over its clear\n"
           "                      colour (the boot screen fades in from a cleared frame)\n"
           "  --help              this text\n";
}

}  // namespace StudioWorbel::WorbelColors::App
