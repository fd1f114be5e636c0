// Milestones of an autoplay run: one progress line each, and a screenshot when an output folder is set.
//
//     MilestoneLog log(out, "shots");                 // out: where the lines go (stdout in the app)
//     log.Reach("Forest", "painted", "Object1: Trunk Red, Crown Orange", frame, gameTime);
//     log.Finish();                                   // waits for the screenshots; false if one failed
//
// A line reads "[  12.3 s] Forest      painted    Object1: Trunk Red, Crown Orange". Screenshots are the
// whole frame (UI included), drawn when the milestone is reached and written off the main thread as
// "<number>-<world>-<milestone>.png" in the folder, which is created on the first one.
#pragma once

#include <cstdio>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace Engine {
class PhotoJob;
}

namespace StudioWorbel::WorbelColors::App {

struct Milestone {
    std::string world;  // empty before and between worlds ("boot", "menu")
    std::string name;
    std::string detail;
    int frame = 0;
    double gameSeconds = 0.0;
    std::string screenshot;  // path, or empty
};

class MilestoneLog {
public:
    MilestoneLog(std::FILE* out, std::string folder);
    ~MilestoneLog();

    // Prints the line, starts the screenshot, then tells the listener (tests inspect the scene there).
    const Milestone& Reach(std::string world, std::string name, std::string detail, int frame,
                           double gameSeconds);
    // Blocks until every screenshot is written; false with the first failure in `error`.
    bool Finish(std::string& error);

    std::function<void(const Milestone&)> listener;
    const std::vector<Milestone>& reached() const { return reached_; }

private:
    std::FILE* out_;
    std::string folder_;
    std::vector<Milestone> reached_;
    std::vector<std::shared_ptr<Engine::PhotoJob>> jobs_;
};

}  // namespace StudioWorbel::WorbelColors::App
