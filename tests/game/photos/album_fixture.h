// A temporary persistent data folder (so the album is empty at the start), photo files written into it,
// and a gallery with its controls.
#pragma once

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include <unistd.h>

#include "engine/core/game_object.h"
#include "engine/platform/application.h"
#include "engine/platform/files.h"
#include "engine/render/image_codec.h"
#include "engine/ui/graphic.h"
#include "engine/ui/selectable.h"
#include "game/photos/galerie.h"
#include "support/engine_fixture.h"

namespace PhotoTesting {

using StudioWorbel::WorbelColors::Galerie;

template <class Base>
class AlbumTest : public Base {
protected:
    void SetUp() override {
        Base::SetUp();
        dataDir = std::filesystem::temp_directory_path() / ("worbel_album_" + std::to_string(::getpid()));
        std::filesystem::remove_all(dataDir);
        Engine::Application::SetPersistentDataPath(dataDir.string());
    }
    void TearDown() override {
        Engine::Application::SetPersistentDataPath("");
        std::filesystem::remove_all(dataDir);
        Base::TearDown();
    }

    // The n-th photo name of the shutter's kind ("<guid>.png"); names sort by n.
    static std::string PhotoName(int n) {
        char name[48];
        std::snprintf(name, sizeof name, "00000000-0000-4000-8000-%012x.png", static_cast<unsigned>(n));
        return name;
    }

    // A w x h PNG of one grey level in the album; each file is one second newer than the previous one.
    std::string AddPhoto(const std::string& name, uint8_t level, int w = 4, int h = 4) {
        Engine::EnsureDirectory(Galerie::AlbumPath());
        std::vector<uint8_t> rgba(static_cast<size_t>(w) * static_cast<size_t>(h) * 4, level);
        const std::string file = Galerie::AlbumPath() + name;
        EXPECT_TRUE(
            Engine::WriteAllBytesAtomic(file, Engine::ImageCodec::EncodePNG(rgba.data(), w, h, false)));
        Stamp(file);
        return file;
    }
    void Stamp(const std::string& file) {
        std::filesystem::last_write_time(file, std::filesystem::file_time_type::clock::now() -
                                                   std::chrono::hours(1) + std::chrono::seconds(++stamps));
    }

    // A gallery with its buttons, raw image and panel, made on an active object (so it lists the album).
    Galerie* MakeGallery() {
        panel = Engine::GameObject::Create("GaleriePanel");
        access = Engine::GameObject::Create("Access")->AddComponent<Engine::Button>();
        next = Engine::GameObject::Create("Next")->AddComponent<Engine::Button>();
        prev = Engine::GameObject::Create("Prev")->AddComponent<Engine::Button>();
        raw = Engine::GameObject::Create("Photo")->AddComponent<Engine::RawImage>();
        Engine::GameObject* holder = Engine::GameObject::Create("Galerie");
        holder->SetActive(false);
        gallery = holder->AddComponent<Galerie>();
        gallery->galerie_access = access;
        gallery->BT_next = next;
        gallery->BT_prev = prev;
        gallery->rawImage = raw;
        gallery->GO_galerie = panel;
        holder->SetActive(true);
        return gallery;
    }

    std::filesystem::path dataDir;
    int stamps = 0;
    Galerie* gallery = nullptr;
    Engine::GameObject* panel = nullptr;
    Engine::Button* access = nullptr;
    Engine::Button* next = nullptr;
    Engine::Button* prev = nullptr;
    Engine::RawImage* raw = nullptr;
};

}  // namespace PhotoTesting
