/*
 * Turns each reached milestone into a progress line, an optional screenshot job and a stored
 * record, in that order, and keeps the jobs so that Finish or the destructor can wait for them.
 */
#include "app/milestones.h"

#include <filesystem>

#include "engine/render/screen_capture.h"

namespace StudioWorbel::WorbelColors::App {

MilestoneLog::MilestoneLog(std::FILE* out, std::string folder) : out_(out), folder_(std::move(folder)) {}

MilestoneLog::~MilestoneLog() {
    for (auto& job : jobs_) job->Wait();
}

const Milestone& MilestoneLog::Reach(std::string world, std::string name, std::string detail, int frame,
                                     double gameSeconds) {
    Milestone m{std::move(world), std::move(name), std::move(detail), frame, gameSeconds, {}};
    if (!folder_.empty()) {
        std::error_code ec;
        std::filesystem::create_directories(folder_, ec);
        char file[160];
        // The number is one more than the milestones already stored: after two, "painted" in
        // Forest becomes "03-Forest-painted.png". An empty world is written as "game".
        std::snprintf(file, sizeof file, "%02d-%s-%s.png", static_cast<int>(reached_.size()) + 1,
                      m.world.empty() ? "game" : m.world.c_str(), m.name.c_str());
        m.screenshot = (std::filesystem::path(folder_) / file).string();
        jobs_.push_back(Engine::ScreenCapture::CaptureScreenshot(m.screenshot));
    }
    if (out_) {
        std::fprintf(out_, "[%7.1f s] %-11s %-14s %s\n", gameSeconds, m.world.empty() ? "-" : m.world.c_str(),
                     m.name.c_str(), m.detail.c_str());
        std::fflush(out_);
    }
    reached_.push_back(std::move(m));
    // Called after the push, so reached() already includes this milestone.
    if (listener) listener(reached_.back());
    return reached_.back();
}

// Waits for the remaining jobs even after a failure, but keeps only the first error. The list is
// then emptied, so a second call does not report it again.
bool MilestoneLog::Finish(std::string& error) {
    bool ok = true;
    for (auto& job : jobs_) {
        job->Wait();
        if (ok && !job->succeeded()) {
            error = "screenshot " + job->path() + " failed: " + job->error();
            ok = false;
        }
    }
    jobs_.clear();
    return ok;
}

}  // namespace StudioWorbel::WorbelColors::App
