/*
 * Holds the album's photos as a list of entries and keeps only a small window of them decoded: the
 * current photo and its direct neighbours. OnCreate fills the list through AddImage; paging,
 * removal and undo then change `currentID` and go through UpdateTexture, which has RefreshList
 * validate the index and the buttons, loads and unloads textures around it, and hands the current
 * one to the RawImage. Removed photos wait in `removed_` with their bytes, latest last, until they
 * are restored or forgotten.
 */
#include "game/photos/galerie.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

#include "engine/core/log.h"
#include "engine/core/reflect.h"
#include "engine/platform/application.h"
#include "engine/platform/files.h"
#include "engine/render/image_codec.h"
#include "game/photos/album.h"
#include "game/reactions/reactions.h"

namespace StudioWorbel::WorbelColors {

namespace fs = std::filesystem;

namespace {
// What a refused or broken photo shows: the same grey as a texture that failed to decode.
std::unique_ptr<Engine::Texture2D> Placeholder() {
    auto texture = std::make_unique<Engine::Texture2D>(2, 2);
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 2; ++x) texture->SetPixel(x, y, Engine::Rgba(0.5f, 0.5f, 0.5f, 1.0f));
    return texture;
}

// The reason `file` cannot be shown, or empty when it may be decoded.
std::string Refusal(const fs::path& file, const std::vector<uint8_t>* bytes) {
    std::error_code ec;
    // LoadTexture calls this twice: without bytes, so that an oversized or irregular file is
    // turned down before it is read into memory, then with bytes, to check the dimensions before
    // decoding. A failed size query is reported as too large.
    if (!fs::is_regular_file(file, ec)) return "not a regular file";
    if (fs::file_size(file, ec) > Galerie::MAX_FILE_BYTES || ec) return "larger than the photo limit";
    if (!bytes) return {};
    int width = 0, height = 0;
    std::string error;
    if (!Engine::ImageCodec::Probe(*bytes, width, height, error)) return error;
    if (width > Galerie::MAX_SIDE || height > Galerie::MAX_SIDE)
        return "wider or taller than the photo limit";
    return {};
}
}  // namespace

// ---- entries ----

Galerie::PImages::PImages(std::string path_, int id_) : imgPath(std::move(path_)), id(id_) {
    Engine::Log::Info("New Image in galery " + std::to_string(id) + " At " + imgPath);
}

Galerie::PImages::~PImages() {
    UnloadTexture();
}
Galerie::PImages::PImages(PImages&&) noexcept = default;
Galerie::PImages& Galerie::PImages::operator=(PImages&& other) noexcept {
    // Erasing from the middle of `img` moves the later entries down through this operator. The
    // texture held here is unloaded first, so its release is logged; on self-assignment that would
    // lose the entry's own texture.
    if (this != &other) {
        UnloadTexture();
        imgPath = std::move(other.imgPath);
        id = other.id;
        texture_ = std::move(other.texture_);
    }
    return *this;
}

void Galerie::PImages::LoadTexture() {
    // A placeholder counts as loaded too, so a refused photo is not read again until it has been
    // unloaded.
    if (texture_) return;
    Engine::Log::Info("Load texture " + std::to_string(id));
    std::string refused = Refusal(imgPath, nullptr);
    std::optional<std::vector<uint8_t>> bytes;
    if (refused.empty()) {
        bytes = Engine::ReadAllBytes(imgPath);
        refused = bytes ? Refusal(imgPath, &*bytes) : "unreadable";
    }
    if (!refused.empty()) {
        Engine::Log::Warning("Photo " + imgPath + " cannot be shown: " + refused);
        texture_ = Placeholder();
        return;
    }
    texture_ = std::make_unique<Engine::Texture2D>(2, 2);
    texture_->SetName(fs::path(imgPath).filename().string());
    texture_->LoadImage(*bytes);  // a placeholder itself when the bytes do not decode
}

void Galerie::PImages::UnloadTexture() {
    if (!texture_) return;
    Engine::Log::Info("Unload texture " + std::to_string(id));
    texture_.reset();
}

// ---- gallery ----

std::string Galerie::AlbumPath() {
    return Album::Path();
}

void Galerie::OnCreate() {
    currentID = 0;
    path = AlbumPath();
    SetInteractable(galerie_access, false);
    img.clear();
    std::string refused;
    const std::optional<fs::path> album = Album::Folder(refused);
    std::error_code ec;
    // Three outcomes: a refused folder is logged, a path that is not a directory leaves the list
    // empty without an error, and a directory is listed. The access button stays usable only if at
    // least one photo was added.
    if (!album) {
        Engine::Log::Error("Album: " + refused + "; the gallery shows nothing and deletes nothing");
    } else if (fs::is_directory(*album, ec)) {
        SetInteractable(galerie_access, true);
        Album::RemoveAbandonedTemporaries(*album);
        for (const fs::path& photo : Album::ListPhotos(*album)) AddImage(photo.string());
        if (img.empty()) SetInteractable(galerie_access, false);
    }
    ShowOrList();
}

void Galerie::OnEnable() {
    ShowOrList();
}

bool Galerie::PanelShown() const {
    const Engine::GameObject* panel = GO_galerie.Get();
    // A gallery without a panel counts as shown, so its textures are loaded right away. An
    // inactive parent of the panel makes it hidden.
    return !panel || panel->activeInHierarchy();
}

// A level starts with the panel hidden: its photos are decoded when it shows (the access button calls
// UpdateTexture), not in the frame that activates the level.
void Galerie::ShowOrList() {
    if (PanelShown())
        UpdateTexture(-1);
    else
        RefreshList();
}

void Galerie::OnDisable() {
    if (Reactions* reactions = Reactions::Existing()) reactions->SetCurrentAction(Reactions::Actions::None);
}

// The path is taken by value because a coroutine keeps its own copy of such a parameter, while a
// reference could outlive the caller's string.
Engine::Task Galerie::UpdateImage(std::string pathDestination) {
    AddImage(pathDestination);
    co_return;
}

void Galerie::AddImage(const std::string& pathDestination) {
    Engine::Log::Info("Update Image " + pathDestination);
    const int count = static_cast<int>(img.size());
    // The id is the list size at creation and is not renumbered. After removing one of three
    // photos the next new one gets id 2 again, so it must not serve as an index.
    PImages entry(pathDestination, count);
    // Decodes the new entry only if it falls inside the window: with currentID 4, entry 5 is
    // loaded and entry 6 is not. Entries 0 and 1 are loaded regardless.
    if (PanelShown() && (count < 2 || std::abs(count - currentID) <= 1)) entry.LoadTexture();
    img.push_back(std::move(entry));
    SetInteractable(galerie_access, true);
    ClampCurrent();
    RefreshButtons();
}

bool Galerie::RefreshList() {
    // An empty album closes the panel and returns false, which tells UpdateTexture not to index
    // `img`. After a true result `currentID` is a valid index.
    if (img.empty()) {
        SetInteractable(galerie_access, false);
        if (Engine::RawImage* raw = rawImage.Get()) raw->texture = nullptr;
        if (Engine::GameObject* panel = GO_galerie.Get()) panel->SetActive(false);
        if (Reactions* reactions = Reactions::Existing())
            reactions->SetCurrentAction(Reactions::Actions::None);
        return false;
    }
    SetInteractable(galerie_access, true);
    ClampCurrent();
    RefreshButtons();
    return true;
}

void Galerie::UpdateTexture(int from) {
    if (!RefreshList()) return;
    const int count = static_cast<int>(img.size());
    // -1 asks for a pass over the whole list, needed whenever positions have shifted or the window
    // is unknown. Other values are the previous index and must be one step from `currentID`, since
    // only two entries are touched below.
    if (from == -1) {
        for (int i = 0; i < count; ++i) {
            if (std::abs(i - currentID) > 1)
                img[i].UnloadTexture();
            else
                img[i].LoadTexture();
        }
    } else if (from != currentID) {
        // The window slid by one: one entry left it on the far side, one entered it.
        const int left = 2 * from - currentID;
        // Going from 2 to 3 moves the window from 1..3 to 2..4: left is 2*2-3 = 1 and entered is
        // 2*3-2 = 4. Going back from 3 to 2 gives 4 and 1. The range checks cover both ends of the
        // list.
        const int entered = 2 * currentID - from;
        if (left >= 0 && left < count) img[left].UnloadTexture();
        if (entered >= 0 && entered < count) img[entered].LoadTexture();
    }
    img[currentID].LoadTexture();
    UpateRenderer();
}

void Galerie::UpateRenderer() {
    if (img.empty() || currentID < 0 || currentID >= static_cast<int>(img.size())) return;
    if (Engine::RawImage* raw = rawImage.Get()) raw->texture = img[currentID].imgTexture();
}

void Galerie::Next() {
    if (img.empty()) return;
    const int from = currentID;
    // On the last photo the index stays put, so UpdateTexture gets from == currentID and leaves
    // the window alone.
    currentID = std::min(currentID + 1, static_cast<int>(img.size()) - 1);
    UpdateTexture(from);
}

void Galerie::Prev() {
    if (img.empty()) return;
    const int from = currentID;
    currentID = std::max(currentID - 1, 0);
    UpdateTexture(from);
}

void Galerie::RemoveImage() {
    if (img.empty()) return;
    ClampCurrent();
    PImages& entry = img[currentID];
    std::error_code ec;
    // Kept before the file goes: a photo that cannot be read back is still removed, only without undo.
    Removed kept{Engine::ReadAllBytes(entry.imgPath).value_or(std::vector<uint8_t>{}), entry.imgPath,
                 currentID, fs::last_write_time(entry.imgPath, ec)};
    if (std::string error; !Album::DeletePhoto(entry.imgPath, error)) {
        Engine::Log::Error("Photo " + entry.imgPath + " could not be deleted: " + error);
        return;
    }
    // The RawImage lets go of the texture before the entry that owns it destroys it.
    if (Engine::RawImage* raw = rawImage.Get()) raw->texture = nullptr;
    entry.UnloadTexture();
    img.erase(img.begin() + currentID);
    if (!kept.bytes.empty()) removed_.push_back(std::move(kept));
    // Shows the photo before the removed one. Removing index 0 gives -1, which RefreshList clamps
    // back to 0. The full pass is needed because the later entries moved down by one.
    currentID -= 1;
    UpdateTexture(-1);
    ShowUndo();
}

void Galerie::UndoRemove() {
    if (removed_.empty()) return;
    Removed back = std::move(removed_.back());
    removed_.pop_back();
    std::error_code ec;
    // A file that already exists at the path is kept as it is, and only its entry returns to the
    // list.
    if (!fs::exists(back.path, ec) && !Engine::WriteAllBytesAtomic(back.path, back.bytes)) {
        Engine::Log::Error("Photo " + back.path + " could not be written back");
        ShowUndo();
        return;
    }
    // Its old time keeps it at its place in capture order when the album is listed again.
    fs::last_write_time(back.path, back.time, ec);
    // Undo runs in reverse order of removal, so stored indices fit again: after removing index 2
    // and then index 1, the photos return at 1 and then at 2. The clamp covers a list that is now
    // shorter.
    const int at = std::clamp(back.index, 0, static_cast<int>(img.size()));
    PImages entry(back.path, static_cast<int>(img.size()));
    img.insert(img.begin() + at, std::move(entry));
    currentID = at;
    // Removing the last photo hid the panel, so it has to be shown again.
    if (Engine::GameObject* panel = GO_galerie.Get()) panel->SetActive(true);
    UpdateTexture(-1);
    ShowUndo();
}

void Galerie::ForgetRemoved() {
    removed_.clear();
}

void Galerie::ShowUndo() {
    if (Engine::Button* undo = BT_undo.Get()) undo->gameObject()->SetActive(!removed_.empty());
}

void AlbumUndo::OnDisable() {
    // Disabling this component ends the chance to undo and frees the kept photo bytes.
    if (Galerie* g = galerie.Get()) g->ForgetRemoved();
}

void Galerie::ClampCurrent() {
    const int last = static_cast<int>(img.size()) - 1;
    // The order of the two checks matters: for an empty list `last` is -1, and the second check
    // brings the index back to 0.
    if (currentID > last) currentID = last;
    if (currentID < 0) currentID = 0;
}

void Galerie::RefreshButtons() {
    SetInteractable(BT_prev, currentID != 0);
    // The cast keeps the subtraction signed: an empty list compares 0 < -1 and disables the
    // button, where an unsigned size would wrap around.
    SetInteractable(BT_next, currentID < static_cast<int>(img.size()) - 1);
}

void Galerie::SetInteractable(const Engine::Ref<Engine::Button>& button, bool value) {
    if (Engine::Button* b = button.Get()) b->SetInteractable(value);
}

ENGINE_REGISTER(Galerie) {
    type.Method("Next", &Galerie::Next);
    type.Method("Prev", &Galerie::Prev);
    type.Method("RemoveImage", &Galerie::RemoveImage);
    type.Method("UndoRemove", &Galerie::UndoRemove);
    type.Method("ForgetRemoved", &Galerie::ForgetRemoved);
    type.Method("UpdateTexture", &Galerie::UpdateTexture);
    type.Method("UpateRenderer", &Galerie::UpateRenderer);
}

ENGINE_REGISTER(AlbumUndo) {}

}  // namespace StudioWorbel::WorbelColors
