/*
 * Runs the game as a child process on a private Xvfb display and drives it from outside through
 * xdotool, xwd and the game's log. The constructor has to obtain a display number first; games and
 * tools are then spawned with that number in DISPLAY. Tools run one at a time to completion and
 * hand results back through files in the output folder, while the game keeps running and is
 * watched through its stderr log. The two long-lived process ids are session state: -1 means
 * nothing to stop, and stopping also reaps the child.
 */
#include "real_window_session.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <thread>

#include "engine/platform/files.h"
#include "engine/render/image_codec.h"

extern char** environ;

namespace {

// Takes the first executable match in PATH order, or in /usr/bin and /bin when PATH is unset. An
// empty path means not found, which MissingTool relies on.
std::filesystem::path FindOnPath(const std::string& tool) {
    const char* path = std::getenv("PATH");
    std::stringstream dirs(path ? path : "/usr/bin:/bin");
    std::string dir;
    while (std::getline(dirs, dir, ':')) {
        std::filesystem::path candidate = std::filesystem::path(dir) / tool;
        if (::access(candidate.c_str(), X_OK) == 0) return candidate;
    }
    return {};
}

// The game built beside this test binary (<build>/tests/app_tests -> <build>/app/worbel-colors).
std::filesystem::path GameBinary() {
    return std::filesystem::canonical("/proc/self/exe").parent_path().parent_path() / "app" / "worbel-colors";
}

// Sends the signal, then polls for up to about 2 s (100 x 20 ms) before turning to SIGKILL and a
// blocking wait. A waitpid result of 0 means still running; the pid or an error both end the loop.
// Setting pid to -1 makes a second call do nothing.
void Stop(pid_t& pid, int sig) {
    if (pid <= 0) return;
    ::kill(pid, sig);
    int status = 0;
    for (int i = 0; i < 100 && ::waitpid(pid, &status, WNOHANG) == 0; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    if (::waitpid(pid, &status, WNOHANG) == 0) {
        ::kill(pid, SIGKILL);
        ::waitpid(pid, &status, 0);
    }
    pid = -1;
}

// Reads four bytes, most significant first: 00 00 05 00 gives 1280. The caller must make sure that
// at + 3 is inside the data. The casts to uint32_t keep a high first byte from being shifted into
// the sign bit of an int.
uint32_t Be32(const std::vector<uint8_t>& d, size_t at) {
    return (uint32_t{d[at]} << 24) | (uint32_t{d[at + 1]} << 16) | (uint32_t{d[at + 2]} << 8) | d[at + 3];
}

}  // namespace

// Empties outDir before use, so anything to be kept there must be put in after the session is
// constructed. Each failure sets error_ and returns with display_ still -1, which is what
// displayReady tests.
RealWindowSession::RealWindowSession(std::filesystem::path outDir, int screenWidth, int screenHeight)
    : outDir_(std::move(outDir)) {
    std::filesystem::remove_all(outDir_);
    std::filesystem::create_directories(outDir_);
    if (!MissingTool().empty()) {
        error_ = MissingTool() + " is not installed (scripts/install-deps.sh installs it)";
        return;
    }
    int fds[2];
    if (::pipe(fds) != 0) {
        error_ = "no pipe for Xvfb";
        return;
    }
    // -displayfd: Xvfb picks a free display number itself and writes it to the pipe, so sessions running
    // at the same time never collide.
    xvfb_ = Spawn({FindOnPath("Xvfb").string(), "-displayfd", std::to_string(fds[1]), "-screen", "0",
                   std::to_string(screenWidth) + "x" + std::to_string(screenHeight) + "x24", "-nolisten",
                   "tcp", "-noreset"},
                  {}, outDir_ / "xvfb.out", outDir_ / "xvfb.err", fds[1]);
    ::close(fds[1]);
    std::string number;
    pollfd p{fds[0], POLLIN, 0};
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    // Xvfb may deliver the number in pieces, so reading goes on until the newline that ends it.
    // Polling in 200 ms slices lets the 30 s limit take effect even when nothing arrives.
    while (std::chrono::steady_clock::now() < deadline && number.find('\n') == std::string::npos) {
        if (::poll(&p, 1, 200) <= 0) continue;
        char buf[32];
        const ssize_t n = ::read(fds[0], buf, sizeof buf);
        // The parent has closed its own copy of the write end, so an Xvfb that exits early gives
        // end of file here instead of using up the whole wait.
        if (n <= 0) break;
        number.append(buf, static_cast<size_t>(n));
    }
    ::close(fds[0]);
    // Without the newline the digits could be incomplete, such as the 1 of 12, so they are not
    // used.
    if (number.find('\n') == std::string::npos) {
        error_ = "Xvfb did not report a display (see " + (outDir_ / "xvfb.err").string() + ")";
        return;
    }
    display_ = std::stoi(number);
}

// The game goes first because it is a client of the X server. Xvfb gets SIGTERM rather than
// SIGKILL so that it can remove its lock file and socket. Both calls do nothing for a process that
// was not started.
RealWindowSession::~RealWindowSession() {
    Stop(game_, SIGKILL);
    Stop(xvfb_, SIGTERM);
}

std::string RealWindowSession::MissingTool() {
    for (const char* tool : {"Xvfb", "xdotool", "xwd"})
        if (FindOnPath(tool).empty()) return tool;
    return {};
}

pid_t RealWindowSession::Spawn(const std::vector<std::string>& argv, const std::vector<std::string>& env,
                               const std::filesystem::path& out, const std::filesystem::path& err,
                               int keepFd) {
    // Everything the child needs is built before fork: after it only async-signal-safe calls are made.
    std::vector<char*> args;
    // These pointers refer to the caller's strings, which stay alive until the child has called
    // execve. The cast is there because execve takes non-const char pointers.
    for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    std::vector<std::string> envStrings;
    for (char** e = environ; *e; ++e) {
        const std::string entry(*e);
        const std::string key = entry.substr(0, entry.find('='));
        bool replaced = false;
        // An entry passed in env takes the place of the inherited one with the same key: with
        // DISPLAY=:7 given, an inherited DISPLAY=:0 is left out, so the child sees one value.
        for (const std::string& mine : env) replaced = replaced || mine.substr(0, mine.find('=')) == key;
        // The tests run with the offscreen video driver; the game here must open a real window.
        if (!replaced && key != "SDL_VIDEODRIVER") envStrings.push_back(entry);
    }
    envStrings.insert(envStrings.end(), env.begin(), env.end());
    std::vector<char*> envp;
    // Pointers are taken once envStrings is complete; adding a string later could move the others
    // and leave them dangling.
    for (const std::string& e : envStrings) envp.push_back(const_cast<char*>(e.c_str()));
    envp.push_back(nullptr);
    const std::string outPath = out.string(), errPath = err.string();

    const pid_t pid = ::fork();
    // The parent leaves here with the child's pid, or with -1 when fork failed. Everything below
    // runs in the child, which must end in execve or _exit and not return into the test program's
    // code.
    if (pid != 0) return pid;
    const int o = ::open(outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    const int e = ::open(errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (o >= 0) ::dup2(o, 1);
    if (e >= 0) ::dup2(e, 2);
    // Inherited descriptors are closed so that the child does not hold files or pipes of the test
    // process open. Only keepFd survives, for Xvfb's number pipe; the default of -1 matches no
    // descriptor.
    for (int fd = 3; fd < 1024; ++fd)
        if (fd != keepFd) ::close(fd);
    ::execve(args[0], args.data(), envp.data());
    ::_exit(127);
}

// The first element is a bare tool name, resolved here because execve does not search PATH. Blocks
// until the tool exits and gives its exit code, or -1 when a signal ended it.
int RealWindowSession::RunTool(const std::vector<std::string>& argv, const std::filesystem::path& out) {
    std::vector<std::string> full = argv;
    full[0] = FindOnPath(argv[0]).string();
    pid_t pid = Spawn(full, {"DISPLAY=:" + std::to_string(display_)}, out, outDir_ / "tools.err");
    int status = 0;
    ::waitpid(pid, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// Replaces a game that is still running. Each run gets its own numbered log, so log waits cannot
// match lines of an earlier run. True means that the process was created; whether the game came up
// shows in its log.
bool RealWindowSession::StartGame(const std::filesystem::path& dataDir,
                                  const std::vector<std::string>& extraArgs) {
    if (!displayReady()) return false;
    Stop(game_, SIGKILL);
    gameLog_ = outDir_ / ("game-" + std::to_string(++gameRuns_) + ".log");
    std::vector<std::string> args{GameBinary().string(), "--verbose", "--data-dir", dataDir.string()};
    // The default size is passed only when there are no extra arguments. A caller who wants the
    // remembered window can pass a harmless one, such as a second --verbose.
    if (extraArgs.empty())
        args.insert(args.end(), {"--size", std::to_string(WIDTH) + "x" + std::to_string(HEIGHT)});
    args.insert(args.end(), extraArgs.begin(), extraArgs.end());
    game_ = Spawn(args,
                  // Two software-rendering threads: the other tests run beside this one.
                  {"DISPLAY=:" + std::to_string(display_), "SDL_AUDIODRIVER=dummy",
                   "WORBEL_DATA_DIR=" + dataDir.string(), "LP_NUM_THREADS=2"},
                  outDir_ / ("game-" + std::to_string(gameRuns_) + ".out"), gameLog_);
    return game_ > 0;
}

// xdotool prints one window id per line and fails when nothing matches; the first id is used, and
// an empty string means no window yet.
std::string RealWindowSession::GameWindow() {
    const std::filesystem::path found = outDir_ / "window.txt";
    if (RunTool({"xdotool", "search", "--name", "Worbel Colors"}, found) != 0) return {};
    std::string id = Engine::ReadAllText(found).value_or("");
    return id.substr(0, id.find('\n'));
}

bool RealWindowSession::Key(const std::string& key) {
    const std::string window = GameWindow();
    if (window.empty()) return false;
    // With no window manager nothing else assigns the keyboard focus, and the key below goes to
    // whichever window has it.
    RunTool({"xdotool", "windowfocus", "--sync", window});
    return RunTool({"xdotool", "key", key}) == 0;
}

bool RealWindowSession::MoveWindow(int x, int y) {
    const std::string window = GameWindow();
    return !window.empty() &&
           RunTool({"xdotool", "windowmove", "--sync", window, std::to_string(x), std::to_string(y)}) == 0;
}

bool RealWindowSession::WindowGeometry(int& x, int& y, int& width, int& height) {
    const std::string window = GameWindow();
    if (window.empty()) return false;
    const std::filesystem::path shell = outDir_ / "geometry.txt";
    if (RunTool({"xdotool", "getwindowgeometry", "--shell", window}, shell) != 0) return false;
    std::stringstream lines(Engine::ReadAllText(shell).value_or(""));
    std::string line;
    int found = 0;
    while (std::getline(lines, line)) {
        // For WIDTH=800, eq is 5, the key is WIDTH and the number is read from index 6. Other keys
        // get no slot and are skipped.
        const size_t eq = line.find('=');
        if (eq == std::string::npos) continue;
        const std::string key = line.substr(0, eq);
        const int value = std::atoi(line.c_str() + eq + 1);
        int* slot = key == "X"        ? &x
                    : key == "Y"      ? &y
                    : key == "WIDTH"  ? &width
                    : key == "HEIGHT" ? &height
                                      : nullptr;
        if (slot) *slot = value, ++found;
    }
    // The outputs may be partly filled when this is false, so they count only on true.
    return found == 4;
}

void RealWindowSession::KillGame() {
    Stop(game_, SIGKILL);
}

bool RealWindowSession::TerminateGame(double seconds) {
    if (game_ <= 0) return false;
    ::kill(game_, SIGTERM);
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    int status = 0;
    while (std::chrono::steady_clock::now() < deadline) {
        const pid_t ended = ::waitpid(game_, &status, WNOHANG);
        if (ended == game_ || ended < 0) {  // < 0: already reaped
            game_ = -1;
            return true;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    // Out of time: the game is killed and reaped all the same, so no process is left for the next
    // StartGame.
    Stop(game_, SIGKILL);
    return false;
}

bool RealWindowSession::gameRunning() const {
    // Signal 0 still succeeds for a child that has ended but is not reaped, so waitpid has to
    // confirm that it runs. That call reaps an ended game, which is why TerminateGame and Stop
    // accept a waitpid error as ended.
    return game_ > 0 && ::kill(game_, 0) == 0 && ::waitpid(game_, nullptr, WNOHANG) == 0;
}

std::string RealWindowSession::LogText() const {
    return Engine::ReadAllText(gameLog_).value_or("");
}

int RealWindowSession::LogCount(const std::string& text) const {
    const std::string log = LogText();
    int n = 0;
    // Counts occurrences that do not overlap, so two on one line count twice. The search advances
    // by the text's length, so the text must not be empty.
    for (size_t at = log.find(text); at != std::string::npos; at = log.find(text, at + text.size())) ++n;
    return n;
}

bool RealWindowSession::WaitForLog(const std::string& text, double seconds, int count) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (std::chrono::steady_clock::now() < deadline) {
        if (LogCount(text) >= count) return true;
        // The game may have written its last lines between the count above and its exit, so the
        // log is read once more.
        if (!gameRunning()) return LogCount(text) >= count;
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    return LogCount(text) >= count;
}

// No --sync: xdotool 3 then waits about 17 s for a motion that never comes when the pointer is already there
// (a second click at one point). The server handles the move before the click either way.
bool RealWindowSession::Click(int x, int y) {
    // The coordinates are screen pixels; for a window placed at 100, 50 the caller adds that
    // offset.
    return RunTool({"xdotool", "mousemove", std::to_string(x), std::to_string(y), "click", "1"}) == 0;
}

Shot RealWindowSession::Screenshot(const std::string& name) {
    Shot shot;
    const std::filesystem::path xwd = outDir_ / (name + ".xwd");
    if (RunTool({"xwd", "-root", "-silent", "-out", xwd.string()}) != 0) return shot;
    const std::vector<uint8_t> d = Engine::ReadAllBytes(xwd).value_or(std::vector<uint8_t>{});
    std::filesystem::remove(xwd);
    // The fixed XWD header is 25 fields of 4 bytes, so this check covers each field read below.
    // Field n starts at byte 4n: bits per pixel, field 11, is at 44.
    if (d.size() < 100) return shot;
    // XWD: a big-endian header (size, version, format, depth, width, height, x offset, byte order, ...,
    // bits per pixel at 11, bytes per line at 12, colour count at 19), colours, then the pixels.
    const uint32_t headerSize = Be32(d, 0), width = Be32(d, 16), height = Be32(d, 20),
                   byteOrder = Be32(d, 28);
    const uint32_t bpp = Be32(d, 44), stride = Be32(d, 48), colours = Be32(d, 76);
    // Each colour entry takes 12 bytes: a header of 160 bytes and 256 colours put the first pixel
    // at 3232.
    const size_t start = headerSize + colours * 12u;
    // Other depths and truncated files give the empty shot, for which ok() is false.
    if (bpp != 32 || d.size() < start + static_cast<size_t>(stride) * height) return shot;
    shot.width = static_cast<int>(width);
    shot.height = static_cast<int>(height);
    shot.rgb.resize(static_cast<size_t>(width) * height * 3);
    // Filled with 255 so that alpha is opaque; the loop writes just the three colour bytes.
    std::vector<uint8_t> rgba(static_cast<size_t>(width) * height * 4, 255);
    for (uint32_t y = 0; y < height; ++y)
        for (uint32_t x = 0; x < width; ++x) {
            // Rows are found by stride, not width * 4, as a row may carry padding at its end.
            const uint8_t* p = &d[start + static_cast<size_t>(y) * stride + x * 4];
            const uint32_t v =
                byteOrder == 0 ? (uint32_t{p[3]} << 24 | uint32_t{p[2]} << 16 | uint32_t{p[1]} << 8 | p[0])
                               : Be32(d, static_cast<size_t>(p - d.data()));
            const size_t i = static_cast<size_t>(y) * width + x;
            for (int c = 0; c < 3; ++c) {
                // Shifts of 16, 8 and 0 pick red, green and blue: 0x00336CFF gives 33, 6C and FF.
                const uint8_t value = static_cast<uint8_t>(v >> (16 - 8 * c));
                shot.rgb[i * 3 + c] = value;
                rgba[i * 4 + c] = value;
            }
        }
    const std::vector<uint8_t> png =
        Engine::ImageCodec::EncodePNG(rgba.data(), shot.width, shot.height, /*bottomUp=*/false);
    Engine::WriteAllBytesAtomic(outDir_ / (name + ".png"), png);
    return shot;
}
