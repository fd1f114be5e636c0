// PhotoExport: the album's photos handed to a parent (the parents' corner's "Save the photos") through
// Engine::FileOffer: into the pictures folder's "Worbel Colors" on the desktop, as downloads in a browser.
//
//     const PhotoExport::Result r = PhotoExport::SaveAll();
//     if (r.failed == 0) show("Saved in " + PhotoExport::Shown(r.folder));
//
// Each photo is offered under a name made from the time its file was written, "Worbel Colors 2026-07-19
// 10-04-31.png" in local time, never from its file name; so saving twice finds the photos of the first
// time instead of copying them again, and two photos of one second become "... (2).png". Only files that
// begin as PNG files are offered: anything else in the album is skipped with a warning, not counted as
// failed. The outcome is logged: "Photos saved: <n> in <folder>" (the folder empty in a browser), and a
// warning per photo that could not be saved.
#pragma once

#include <ctime>
#include <filesystem>
#include <string>

namespace StudioWorbel::WorbelColors::PhotoExport {

// The folder (desktop) and the start of every name.
constexpr const char* APP_FOLDER = "Worbel Colors";

struct Result {
    int offered = 0;  // written, or found there already
    int failed = 0;
    std::filesystem::path folder;  // where the desktop saved; empty in a browser
};

// True when the album holds a photo to save.
bool HasPhotos();
Result SaveAll();

// "Worbel Colors YYYY-MM-DD HH-MM-SS.png" for a photo written at `written` (local time).
std::string FileName(std::time_t written);
// `folder` for reading: "~/..." when it lies in the home folder.
std::string Shown(const std::filesystem::path& folder);

}  // namespace StudioWorbel::WorbelColors::PhotoExport
