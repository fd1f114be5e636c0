// Every committed fuzz input, replayed through its target's entry point, so that what fuzzing once found
// stays fixed without fuzzing again. A crash, a hang or a sanitizer report fails the run.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/core/log.h"
#include "engine/platform/files.h"
#include "fuzz/targets.h"

namespace {

namespace fs = std::filesystem;

std::vector<std::string> TargetNames() {
    std::vector<std::string> names;
    for (const WorbelFuzz::Target& target : WorbelFuzz::Targets()) names.emplace_back(target.name);
    return names;
}

class CorpusReplay : public testing::TestWithParam<std::string> {};

TEST_P(CorpusReplay, EveryInputIsLoadedOrRefusedWithoutHarm) {
    const WorbelFuzz::Target* target = WorbelFuzz::FindTarget(GetParam());
    ASSERT_NE(target, nullptr);
    const fs::path folder = fs::path(WORBEL_FUZZ_CORPUS) / GetParam();
    std::vector<fs::path> inputs;
    std::error_code ec;
    for (const fs::directory_entry& entry : fs::directory_iterator(folder, ec))
        if (entry.is_regular_file()) inputs.push_back(entry.path());
    std::sort(inputs.begin(), inputs.end());
    ASSERT_FALSE(inputs.empty()) << "no corpus in " << folder;
    Engine::LogCapture quiet;  // refusals are the expected outcome; their lines are not the point here
    for (const fs::path& input : inputs) {
        SCOPED_TRACE(input.filename().string());
        std::optional<std::vector<std::uint8_t>> bytes = Engine::ReadAllBytes(input);
        ASSERT_TRUE(bytes.has_value());
        EXPECT_EQ(target->run(bytes->data(), bytes->size()), 0);
    }
}

INSTANTIATE_TEST_SUITE_P(Targets, CorpusReplay, testing::ValuesIn(TargetNames()),
                         [](const testing::TestParamInfo<std::string>& info) { return info.param; });

}  // namespace
