// Erasing a world's save deletes that file only, and never through a saves folder linked out of the data
// folder.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>

#include "engine/platform/application.h"
#include "engine/platform/files.h"
#include "game/save/colouring_save.h"

using namespace Engine;
using StudioWorbel::WorbelColors::ColouringSave;

namespace {

namespace fs = std::filesystem;

TEST(ColouringSaveErase, DeletesTheWorldsFileAndNothingOutsideTheDataFolder) {
    const fs::path base = fs::temp_directory_path() / ("worbel_save_erase_" + std::to_string(::getpid()));
    fs::remove_all(base);
    const fs::path data = base / "data", outside = base / "outside";
    fs::create_directories(data / "saves");
    fs::create_directories(outside);
    Application::SetPersistentDataPath(data.string());

    ASSERT_TRUE(WriteAllTextAtomic(ColouringSave::Path("Forest"), "{}"));
    ASSERT_TRUE(WriteAllTextAtomic(data / "saves" / "Farm.json", "{}"));
    ColouringSave::Erase("Forest");
    EXPECT_FALSE(fs::exists(ColouringSave::Path("Forest")));
    EXPECT_TRUE(fs::exists(data / "saves" / "Farm.json")) << "another world's save stays";

    // The saves folder is a link to someone else's folder holding a file of the same name.
    fs::remove_all(data / "saves");
    ASSERT_TRUE(WriteAllTextAtomic(outside / "Forest.json", "not ours"));
    fs::create_symlink(outside, data / "saves");
    ColouringSave::Erase("Forest");
    EXPECT_TRUE(fs::exists(outside / "Forest.json"));

    Application::SetPersistentDataPath("");
    fs::remove_all(base);
}

}  // namespace
