/*
 * Wraps the engine's file functions so that callers get plain values: a failed write is logged and
 * becomes false, a failed read becomes an empty result. A caller therefore cannot tell a missing
 * file from an empty one.
 */
#include "toolkit/saves/file_handler.h"

#include <string_view>

#include "engine/core/log.h"
#include "engine/platform/files.h"

namespace StudioWorbel::Tools {
namespace {

constexpr std::string_view kUtf8Bom = "\xEF\xBB\xBF";

bool Reported(bool written, const std::string& file) {
    if (!written) Engine::Log::Error("FileHandler: cannot write " + file);
    return written;
}

}  // namespace

bool FileHandler::WriteFile(const std::string& file, const std::string& text, bool append) {
    if (append) return Reported(Engine::AppendText(file, text), file);
    return Reported(Engine::WriteAllTextAtomic(file, text), file);
}

bool FileHandler::WriteFile(const std::string& file, const std::vector<std::uint8_t>& datas) {
    return Reported(Engine::WriteAllBytesAtomic(file, datas), file);
}

std::string FileHandler::ReadFile(const std::string& file) {
    std::optional<std::string> text = Engine::ReadAllText(file);
    if (!text) return {};
    // Only text loses the mark; ReadBytes returns those three bytes with the rest.
    if (text->starts_with(kUtf8Bom)) text->erase(0, kUtf8Bom.size());
    // Without the move, returning the optional's content would copy the whole string.
    return std::move(*text);
}

std::vector<std::uint8_t> FileHandler::ReadBytes(const std::string& file) {
    return Engine::ReadAllBytes(file).value_or(std::vector<std::uint8_t>{});
}

}  // namespace StudioWorbel::Tools
