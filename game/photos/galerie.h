// Galerie: the photo album of the final view, one photo at a time in a raw image.
//
// The album is the folder AlbumPath() (the persistent data folder + "/album/"; its rules are in album.h).
// When the component is created it removes the temporaries of interrupted photo writes and lists the
// folder's photos ("<guid>.png" regular files) in capture order (modification time, then name); new photos
// arrive through UpdateImage. `BT_next`, `BT_prev` browse, RemoveImage deletes the shown photo's file
// (an album photo only).
// The access button is interactable while the album holds a photo; when the list empties the panel
// (`GO_galerie`) is hidden and the reaction mode goes back to `None`, as it does when the gallery is
// disabled.
//
// Memory: nothing is decoded while the panel is hidden (a level starts so); then only the shown photo and
// its two neighbours are decoded (the window follows `currentID`; one
// browsing step unloads one photo and loads one). A file larger than MAX_FILE_BYTES, wider or taller than
// MAX_SIDE pixels, or that does not decode, is listed but shown as a small grey placeholder.
//
//     galerie->StartTask(galerie->UpdateImage(file));   // one step: runs to its end at once
//     galerie->Next(); galerie->Prev(); galerie->RemoveImage();
//     galerie->UndoRemove();                            // the last removed photo comes back
//
// Undo: RemoveImage keeps the removed photo's bytes, place in the list and file time in memory before it
// deletes the file, so the file is gone at once (nothing is left on disk for a restart to find) and
// UndoRemove writes it back under its own name, at its old place, and shows it. `BT_undo` is shown
// while there is something to undo. ForgetRemoved() drops what is kept: the album's undo button calls it
// when the album closes (AlbumUndo), so an undo never outlives the album it was made in.
#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/render/texture.h"
#include "engine/ui/graphic.h"
#include "engine/ui/selectable.h"

namespace StudioWorbel::WorbelColors {

class Galerie : public Engine::Component {
    ENGINE_OBJECT(Galerie, Engine::Component)
public:
    static constexpr std::uintmax_t MAX_FILE_BYTES = 64u * 1024u * 1024u;
    static constexpr int MAX_SIDE = 8192;

    // One photo of the list.
    class PImages {
    public:
        PImages(std::string path, int id_);
        ~PImages();
        PImages(PImages&&) noexcept;
        PImages& operator=(PImages&&) noexcept;

        // The decoded texture, or nullptr while unloaded.
        Engine::Texture2D* imgTexture() const { return texture_.get(); }
        std::string imgPath;
        int id = 0;  // the list count when the entry was made; for messages

        void LoadTexture();
        void UnloadTexture();

    private:
        std::unique_ptr<Engine::Texture2D> texture_;
    };

    // ---- settings ----
    Engine::Ref<Engine::Button> galerie_access;
    Engine::Ref<Engine::Button> BT_next;
    Engine::Ref<Engine::Button> BT_prev;
    Engine::Ref<Engine::RawImage> rawImage;
    Engine::Ref<Engine::GameObject> GO_galerie;
    Engine::Ref<Engine::Button> BT_undo;

    // ---- runtime ----
    std::string path;
    int currentID = 0;
    std::vector<PImages> img;

    Galerie() { SetWantsUpdates(false); }

    template <class V>
    void Fields(V& v) {
        Base::Fields(v);
        v("galerie_access", galerie_access);
        v("BT_next", BT_next);
        v("BT_prev", BT_prev);
        v("rawImage", rawImage);
        v("GO_galerie", GO_galerie);
        v("BT_undo", BT_undo);
    }

    static std::string AlbumPath();

    void Next();
    void Prev();
    void RemoveImage();
    void UndoRemove();
    void ForgetRemoved();
    int removedCount() const { return static_cast<int>(removed_.size()); }
    Engine::Task UpdateImage(std::string pathDestination);
    // Appends a photo file (what UpdateImage does).
    void AddImage(const std::string& pathDestination);
    // `from`: the index shown before, or -1 for a full refresh; decodes what the window needs (the access
    // button calls it when it opens the panel).
    void UpdateTexture(int from);
    void UpateRenderer();

protected:
    void OnCreate() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    bool PanelShown() const;
    void ShowOrList();
    // The buttons and the panel for the list as it is; false when the list is empty.
    bool RefreshList();
    void ClampCurrent();
    void RefreshButtons();
    static void SetInteractable(const Engine::Ref<Engine::Button>& button, bool value);
    void ShowUndo();

    struct Removed {
        std::vector<uint8_t> bytes;
        std::string path;
        int index = 0;
        std::filesystem::file_time_type time;
    };
    std::vector<Removed> removed_;
};

// AlbumUndo, on the album's undo button: when the album closes (the button goes with it), the gallery
// forgets the photos it could still have brought back.
class AlbumUndo : public Engine::Component {
    ENGINE_OBJECT(AlbumUndo, Engine::Component)
public:
    Engine::Ref<Galerie> galerie;

    AlbumUndo() { SetWantsUpdates(false); }

    template <class V>
    void Fields(V& v) {
        Base::Fields(v);
        v("galerie", galerie);
    }

protected:
    void OnDisable() override;
};

}  // namespace StudioWorbel::WorbelColors
