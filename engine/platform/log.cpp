/*
 * Sends each log line to the installed captures and, unless silenced, to stderr. Info, Warning and
 * Error all go through Write, which cuts overlong lines and then holds one mutex while it fills
 * the captures and prints. The same mutex guards the capture list and the quiet flag.
 */
#include "engine/platform/log.h"

#include <cstdio>
#include <mutex>
#include <string>

namespace Engine {
namespace {
std::mutex g_logMutex;
// Not owned: each capture adds itself on construction and removes itself on destruction.
std::vector<LogCapture*> g_captures;
bool g_quiet = false;

const char* Prefix(LogLevel level) {
    switch (level) {
        case LogLevel::Info:
            return "";
        case LogLevel::Warning:
            return "warning: ";
        case LogLevel::Error:
            return "error: ";
    }
    return "";
}
}  // namespace

namespace Log {
std::string Clip(std::string_view text, size_t maxBytes) {
    if (text.size() <= maxBytes) return std::string(text);
    // Steps back to the start of a split character: "abc€" (6 bytes) with maxBytes 4 cuts at 3,
    // giving "abc... (6 bytes)". The suffix comes on top of maxBytes.
    size_t cut = maxBytes;
    while (cut > 0 && (static_cast<unsigned char>(text[cut]) & 0xC0) == 0x80) --cut;  // continuation byte
    return std::string(text.substr(0, cut)) + "... (" + std::to_string(text.size()) + " bytes)";
}

void Write(LogLevel level, std::string_view original) {
    const std::string clipped =
        original.size() > kMaxLineBytes ? Clip(original, kMaxLineBytes) : std::string();
    // A clipped text is never empty because of its suffix, so empty means the original fits.
    const std::string_view text = clipped.empty() ? original : std::string_view(clipped);
    std::lock_guard lock(g_logMutex);
    bool echo = !g_quiet;
    for (LogCapture* capture : g_captures) {
        capture->lines_.push_back({level, std::string(text)});
        // One capture without echo is enough to keep the line off stderr.
        echo = echo && capture->echo_;
    }
    if (echo) std::fprintf(stderr, "%s%.*s\n", Prefix(level), static_cast<int>(text.size()), text.data());
}
void Info(std::string_view text) {
    Write(LogLevel::Info, text);
}
void Warning(std::string_view text) {
    Write(LogLevel::Warning, text);
}
void Error(std::string_view text) {
    Write(LogLevel::Error, text);
}
void SetQuiet(bool quiet) {
    std::lock_guard lock(g_logMutex);
    g_quiet = quiet;
}
}  // namespace Log

LogCapture::LogCapture(bool echo) : echo_(echo) {
    std::lock_guard lock(g_logMutex);
    g_captures.push_back(this);
}

LogCapture::~LogCapture() {
    std::lock_guard lock(g_logMutex);
    std::erase(g_captures, this);
}

// Searches the text as stored, without the "warning: " or "error: " that only stderr gets.
bool LogCapture::Contains(std::string_view fragment) const {
    for (const LogLine& line : lines_)
        if (line.text.find(fragment) != std::string::npos) return true;
    return false;
}

bool LogCapture::Contains(LogLevel level, std::string_view fragment) const {
    for (const LogLine& line : lines_)
        if (line.level == level && line.text.find(fragment) != std::string::npos) return true;
    return false;
}

int LogCapture::Count(LogLevel level) const {
    int n = 0;
    for (const LogLine& line : lines_) n += line.level == level ? 1 : 0;
    return n;
}

}  // namespace Engine
