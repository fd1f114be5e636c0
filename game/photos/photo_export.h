// PhotoExport: the album's photos handed to a parent (the parents' corner's "Save the photos") through
// Engine::FileOffer: into the pictures folder's "Worbel Colors" on the desktop, as downloads in a browser.
//
//     PhotoExport::Job job;                       // the album's photos as they are now
//     while (job.Step()) {}                       // one photo a call: a frame's worth at a time
//     job.Finish();                               // logs the outcome
//     if (job.result().failed == 0) show("Saved in " + PhotoExport::Shown(job.result().folder));
//
// Each photo is offered under a name made from the time its file was written, "Worbel Colors 2026-07-19
// 10-04-31.png" in local time, never from its file name; so saving twice finds the photos of the first
// time instead of copying them again, and two photos of one second become "... (2).png". Only files that
// begin as PNG files are offered: anything else in the album is skipped with a warning, not counted as
// failed. Each photo's file is logged ("Photos: <album file> saved as <path>", or "was saved before as"),
// each one not saved as a warning, and the outcome: "Photos saved: <n> in <folder>" ("as downloads" in a
// browser).
#pragma once

#include <ctime>
#include <filesystem>
#include <string>
#include <vector>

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

class Job {
public:
    Job();
    // Saves the next photo; false when there was none left.
    bool Step();
    // Logs what was saved (once; the photos not reached yet are left for another time).
    void Finish();
    int done() const { return static_cast<int>(_next); }
    int total() const { return static_cast<int>(_photos.size()); }
    const Result& result() const { return _result; }

private:
    std::vector<std::filesystem::path> _photos;
    size_t _next = 0;
    Result _result;
    bool _finished = false;
};

// "Worbel Colors YYYY-MM-DD HH-MM-SS.png" for a photo written at `written` (local time).
std::string FileName(std::time_t written);
// `folder` for reading: "~/..." when it lies in the home folder.
std::string Shown(const std::filesystem::path& folder);

}  // namespace StudioWorbel::WorbelColors::PhotoExport
