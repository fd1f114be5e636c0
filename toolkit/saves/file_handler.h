// FileHandler: whole-file reads and writes by path.
//
//     FileHandler::WriteFile(path, "score=3\n", false);    // replaces the content
//     FileHandler::WriteFile(path, "score=4\n", true);     // appends
//     std::string text = FileHandler::ReadFile(path);      // "" when the file is missing
//     FileHandler::WriteFile(path, bytes);                 // the bytes become the whole content
//     std::vector<std::uint8_t> data = FileHandler::ReadBytes(path);
//
// Replacing writes are atomic: the new content goes to a temporary file beside the target, is flushed and
// renamed over it, so a crash midway leaves either the old content or the new one. Appending adds to the
// end of the file (creating it) and is not atomic. The folder must exist; a write that fails is logged and
// returns false. Text is UTF-8 and written without a byte-order mark; a UTF-8 byte-order mark at the start
// of a file is dropped when it is read as text.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace StudioWorbel::Tools {

class FileHandler {
public:
    static bool WriteFile(const std::string& file, const std::string& text, bool append);
    static bool WriteFile(const std::string& file, const std::vector<std::uint8_t>& datas);
    // The whole text; empty when the file is missing or unreadable.
    static std::string ReadFile(const std::string& file);
    // The whole content; empty when the file is missing or unreadable.
    static std::vector<std::uint8_t> ReadBytes(const std::string& file);
};

}  // namespace StudioWorbel::Tools
