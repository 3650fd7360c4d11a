// Every input that ever made a fuzzer fail, or that stands for a fault found
// by hand, replayed through the fuzzer's own code: fuzz/regressions/KIND/*.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "fuzz/targets.h"

namespace dusk::test {
namespace {

namespace fs = std::filesystem;

TEST(FuzzRegressions, EveryKeptInputRunsThrough) {
    using Target = void (*)(const uint8_t*, size_t);
    const std::pair<const char*, Target> kinds[] = {
        {"scene", &fuzz::loadScene}, {"frames", &fuzz::loadAndRun}, {"input", &fuzz::readInput}};
    int replayed = 0;
    for (const auto& [kind, target] : kinds) {
        const fs::path dir = fs::path(DUSK_SOURCE_DIR) / "fuzz" / "regressions" / kind;
        ASSERT_TRUE(fs::is_directory(dir)) << dir;
        for (const fs::directory_entry& e : fs::directory_iterator(dir)) {
            SCOPED_TRACE(e.path().string());
            std::ifstream in(e.path(), std::ios::binary);
            const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
            target(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
            ++replayed;
        }
    }
    EXPECT_GT(replayed, 0);
}

}  // namespace
}  // namespace dusk::test
