// Points the asset folder at an empty temporary folder for a test's life, so assets registered with
// Resources::RegisterText are the only ones a folder lookup finds (the game's own data stays out).
#pragma once

#include <cstdlib>
#include <filesystem>
#include <string>

#include "engine/platform/application.h"

class IsolatedAssets {
public:
    IsolatedAssets() {
        std::string pattern = (std::filesystem::temp_directory_path() / "worbel-assets-XXXXXX").string();
        if (char* made = mkdtemp(pattern.data())) dir_ = made;
        Engine::Application::SetAssetsPath(dir_);
    }
    ~IsolatedAssets() {
        Engine::Application::SetAssetsPath("");
        std::error_code ignored;
        if (!dir_.empty()) std::filesystem::remove_all(dir_, ignored);
    }
    IsolatedAssets(const IsolatedAssets&) = delete;
    IsolatedAssets& operator=(const IsolatedAssets&) = delete;

private:
    std::string dir_;
};
