// The stored-settings file: each input is "settings.sqlite" in an otherwise empty data folder, which is
// then opened, read, written and closed as a run of the game would.
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "engine/platform/application.h"
#include "engine/platform/settings.h"
#include "fuzz/targets.h"

namespace WorbelFuzz {

int Settings(const std::uint8_t* data, std::size_t size) {
    namespace fs = std::filesystem;
    static const fs::path folder =
        fs::temp_directory_path() / ("worbel-fuzz-settings-" + std::to_string(::getpid()));
    std::error_code ec;
    fs::remove_all(folder, ec);
    fs::create_directories(folder, ec);
    std::ofstream(folder / "settings.sqlite", std::ios::binary)
        .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    Engine::StoredSettings::Close();
    Engine::Application::SetPersistentDataPath(folder.string());
    Engine::StoredSettings::GetString("fuzz");
    Engine::StoredSettings::SetInt("countState", Engine::StoredSettings::GetInt("countState") + 1);
    Engine::StoredSettings::SetString("fuzz", "value");
    Engine::StoredSettings::Save();
    Engine::StoredSettings::DeleteKey("fuzz");
    Engine::StoredSettings::Close();
    Engine::Application::SetPersistentDataPath("");
    fs::remove_all(folder, ec);
    return 0;
}

}  // namespace WorbelFuzz
