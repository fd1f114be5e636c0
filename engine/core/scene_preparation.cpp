/*
 * Runs a scene load as a state machine: RunOne performs one indivisible step of the current stage
 * and advances when that stage is used up. Step repeats it within a time budget, Finish without
 * one. The parsed JSON yields the asset lists and then the detached objects, for which the
 * registered warmers queue work. Exceptions caught while reading or building go through Fail,
 * which jumps to the last stage. Built roots belong to the preparation until TakeRoots, while the
 * warmer list and slice length are shared by all preparations.
 */
#include "engine/core/scene_preparation.h"

#include <algorithm>
#include <chrono>
#include <exception>
#include <unordered_set>

#include "engine/core/reflect.h"
#include "engine/core/resources.h"
#include "engine/core/scene.h"
#include "engine/core/scene_builder.h"

namespace Engine {

namespace {

// A function-local static is constructed on first use, so registering works even during another
// file's static initialisation.
std::vector<ScenePreparation::Warmer>& Warmers() {
    static std::vector<ScenePreparation::Warmer> warmers;
    return warmers;
}

// An "@path" reference (reflect.h) names an asset; other strings are names and texts.
bool IsAssetReference(const std::string& s) {
    return s.size() > 1 && s[0] == '@';
}

struct Collector {
    std::vector<std::string>& templates;
    std::vector<std::string>& assets;
    // One set serves both lists: a path met first as a template is not listed again as an asset,
    // or the reverse.
    std::unordered_set<std::string> seen;

    void Add(std::vector<std::string>& list, const std::string& path) {
        if (seen.insert(path).second) list.push_back(path);
    }
    void Walk(const nlohmann::json& j, int depth) {
        if (depth > 64) return;  // the builder refuses deeper files with their context
        if (j.is_array()) {
            for (const auto& v : j) Walk(v, depth + 1);
        } else if (j.is_object()) {
            for (const auto& [key, value] : j.items()) {
                if (value.is_string()) {
                    const std::string& s = value.get_ref<const std::string&>();
                    // The key decides before the "@" test, so a template path is kept whole while
                    // a reference loses its first character.
                    if (key == "template")
                        Add(templates, s);
                    else if (IsAssetReference(s))
                        Add(assets, s.substr(1));
                } else {
                    Walk(value, depth + 1);
                }
            }
        } else if (j.is_string() && IsAssetReference(j.get_ref<const std::string&>())) {
            Add(assets, j.get_ref<const std::string&>().substr(1));  // a list of references
        }
    }
};

double gSliceSeconds = ScenePreparation::kDefaultSliceSeconds;
}  // namespace

void ScenePreparation::SetSliceSeconds(double seconds) {
    gSliceSeconds = std::max(0.0, seconds);
}

double ScenePreparation::SliceSeconds() {
    return gSliceSeconds;
}

void ScenePreparation::RegisterWarmer(Warmer warmer) {
    Warmers().push_back(std::move(warmer));
}

void ScenePreparation::CollectAssets(const nlohmann::json& scene, std::vector<std::string>& templates,
                                     std::vector<std::string>& assets) {
    Collector c{templates, assets, {}};
    c.Walk(scene, 0);
}

ScenePreparation::ScenePreparation(std::string name, std::string file, TextReader readText)
    : name_(std::move(name)), file_(std::move(file)), readText_(std::move(readText)) {}

ScenePreparation::~ScenePreparation() {
    // After TakeRoots or Fail the list is empty, so only objects nobody took are freed.
    SceneBuilder::Discard(roots_);
}

void ScenePreparation::Fail(std::string error) {
    error_ = std::move(error);
    SceneBuilder::Discard(roots_);
    // Discard takes the list as const, so it must be emptied here or the destructor would free the
    // same objects again.
    roots_.clear();
    work_.clear();
    stage_ = Stage::Done;
}

void ScenePreparation::RunOne() {
    switch (stage_) {
        case Stage::Read: {
            std::optional<std::string> text;
            try {
                text = readText_();
                if (text) json_ = ParseDataText(*text, file_);
            } catch (const std::exception& e) {
                Fail("Scene '" + name_ + "' failed to load: " + e.what());
                return;
            }
            if (!text) {
                Fail("Scene '" + name_ + "' couldn't be loaded because it does not exist");
                return;
            }
            CollectAssets(json_, templates_, assets_);
            stage_ = Stage::Assets;
            return;
        }
        case Stage::Assets:
            // One index runs through both lists: with 2 templates and 3 assets, 0-1 are templates
            // and 2-4 are assets 0-2. With none, a single empty step leads on to Build.
            if (nextAsset_ < templates_.size())
                Resources::PreloadTemplate(templates_[nextAsset_]);
            else if (nextAsset_ < templates_.size() + assets_.size())
                Resources::PreloadAsset(assets_[nextAsset_ - templates_.size()]);
            if (++nextAsset_ >= templates_.size() + assets_.size()) stage_ = Stage::Build;
            return;
        case Stage::Build:
            try {
                roots_ = SceneManager::BuildSceneJson(json_, file_);
            } catch (const std::exception& e) {
                Fail("Scene '" + name_ + "' failed to load: " + e.what());
                return;
            }
            json_ = nullptr;
            for (const Warmer& warmer : Warmers()) warmer(roots_, work_);
            stage_ = Stage::Warm;
            return;
        case Stage::Warm:
            // The index advances before the item runs, so an item that throws is not repeated.
            if (nextWork_ < work_.size()) work_[nextWork_++]();
            if (nextWork_ >= work_.size()) {
                work_.clear();
                stage_ = Stage::Done;
            }
            return;
        case Stage::Done:
            return;
    }
}

bool ScenePreparation::Step(double seconds) {
    using Clock = std::chrono::steady_clock;
    const auto end =
        Clock::now() + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(seconds));
    // The clock is read only between steps: with 0.006 seconds and steps of 4 and 5 ms, both run
    // and the slice takes 9 ms.
    do RunOne();
    while (!done() && Clock::now() < end);
    return done();
}

void ScenePreparation::Finish() {
    while (!done()) RunOne();
}

float ScenePreparation::progress() const {
    switch (stage_) {
        case Stage::Read:
            return 0.0f;
        case Stage::Assets: {
            const size_t n = templates_.size() + assets_.size();
            // With 2 of 5 assets loaded this gives 0.05 + 0.55 * 2 / 5 = 0.27.
            return n == 0 ? 0.6f : 0.05f + 0.55f * static_cast<float>(nextAsset_) / static_cast<float>(n);
        }
        case Stage::Build:
            return 0.6f;
        case Stage::Warm:
            return work_.empty()
                       ? 0.9f
                       : 0.65f + 0.25f * static_cast<float>(nextWork_) / static_cast<float>(work_.size());
        case Stage::Done:
            return 0.9f;
    }
    return 0.0f;
}

std::vector<GameObject*> ScenePreparation::TakeRoots() {
    // The exchange leaves the member empty, so ownership passes to the caller and a second call
    // returns nothing.
    return std::exchange(roots_, {});
}

}  // namespace Engine
