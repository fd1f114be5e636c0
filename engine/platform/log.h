// Engine log: plain info, warning and error lines on stderr.
//
// Game code writes diagnostics as fixed prefixes followed by a name ("HIT : ", "Mix : "), so the
// log keeps lines exactly as given. Tests install a capture to assert on lines; while a capture
// is installed the lines still reach stderr unless it says otherwise.
//
// Names and texts that come from data files or saves can be of any length; a message quotes them through
// Log::Clip, and a whole line longer than kMaxLineBytes is cut as it is written, so a hostile file can
// never turn into a megabyte of log.
#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace Engine {

enum class LogLevel { Info, Warning, Error };

struct LogLine {
    LogLevel level;
    std::string text;
};

namespace Log {
constexpr size_t kMaxClipBytes = 200;
constexpr size_t kMaxLineBytes = 16384;

// `text` as is when it is at most `maxBytes` long; otherwise its first bytes (never half a UTF-8
// character) + "... (<n> bytes)".
std::string Clip(std::string_view text, size_t maxBytes = kMaxClipBytes);

void Info(std::string_view text);
void Warning(std::string_view text);
void Error(std::string_view text);
void Write(LogLevel level, std::string_view text);

// Silences stderr output (e.g. for benchmarks); captures still see every line.
void SetQuiet(bool quiet);
}  // namespace Log

// Collects every line written while it lives. Captures nest; each sees all lines.
class LogCapture {
public:
    explicit LogCapture(bool echo = false);
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    const std::vector<LogLine>& Lines() const { return lines_; }
    bool Contains(std::string_view fragment) const;
    bool Contains(LogLevel level, std::string_view fragment) const;
    int Count(LogLevel level) const;
    void Clear() { lines_.clear(); }

private:
    friend void Log::Write(LogLevel, std::string_view);
    std::vector<LogLine> lines_;
    bool echo_;
};

}  // namespace Engine
