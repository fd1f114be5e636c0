// CornerButton: one setting of the parents' corner on a dialog button. Its label (the first Text under
// it) always shows the setting's present value, in the present language; a click changes the setting,
// stores it (corner_settings.h) and shows the new value at once.
//
//     { "type": "CornerButton", "kind": "Language", "languageNames": ["English", "Français", ...] }
//     { "type": "CornerButton", "kind": "ResetWorld", "world": "Forest" }
//
//   Language      the next language of the table (the label names it in its own words)
//   Music/Sounds  on and off
//   PlayLimit     no limit, 15, 30, 45, 60 minutes, round again
//   DeletePhotos  asks twice: "Delete all photos" -> "Delete every photo?" -> "Really? ..." -> deleted
//                 (five seconds without a tap go back to the start)
//   ResetWorld    erases `world`'s stored colouring, so it starts fresh; greyed when there is none
//   SavePhotos    hands every photo to the parent (photo_export.h), a few milliseconds' worth a frame so a
//                 big album never stops the game, counting them on its label; then the label says where
//                 ("Saved in ~/Pictures/Worbel Colors", "Photos downloaded" in a browser) or that it
//                 failed, until the window closes (which also ends a save under way); greyed while the
//                 album is empty
//
// Being a dialog button, a click never closes the dialog.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "game/photos/photo_export.h"
#include "toolkit/dialog_box/i_dialog_button.h"

namespace StudioWorbel::WorbelColors {

class CornerButton : public Engine::Component, public Tools::IDialogButton {
    ENGINE_OBJECT(CornerButton, Engine::Component)
public:
    enum class Kind {
        Language = 0,
        Music = 1,
        Sounds = 2,
        PlayLimit = 3,
        DeletePhotos = 4,
        ResetWorld = 5,
        SavePhotos = 6
    };
    static constexpr float kConfirmSeconds = 5.0f;

    Kind kind = Kind::Language;
    std::string world;
    std::vector<std::string> languageNames;  // in the order of the table's languages

    CornerButton() { SetWantsUpdates(true); }
    template <class V>
    void Fields(V& v);

    void OnInit(const Tools::DialogBox_DataElement*) override { Show(); }
    void OnClick(const Tools::DialogBox_DataElement*) override { Act(); }
    void Act();
    void Show();
    std::string label() const;
    // 0 at rest; 1 and 2 while DeletePhotos asks.
    int asking() const { return _asking; }

    // Deletes every photo of the album; how many were deleted.
    static int DeleteAllPhotos();

protected:
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

private:
    std::string Value() const;
    void ShowOthers();
    int _asking = 0;
    float _idle = 0.0f;
    bool _deleted = false;
    enum class Saved { No, Here, Failed } _saved = Saved::No;
    std::string _savedIn;  // the folder as shown; empty in a browser
    std::unique_ptr<PhotoExport::Job> _saving;
    void SaveSome();
};

}  // namespace StudioWorbel::WorbelColors
