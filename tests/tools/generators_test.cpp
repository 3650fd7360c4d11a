// The content generators run by the build: each makes the same bytes every
// time, so a build is reproducible and a changed recipe shows as a change.

#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>

namespace {

namespace fs = std::filesystem;

std::string bytes(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

/// Runs `tool` into a scratch folder and compares every file it writes with
/// the build's own run in content/`folder`: the same names, the same bytes.
void sameAsTheBuild(const std::string& tool, const std::string& folder) {
    const fs::path out = fs::temp_directory_path() / ("dusk_gen_" + std::to_string(::getpid()) + "_" + folder);
    fs::remove_all(out);
    ASSERT_EQ(std::system((tool + " " + out.string()).c_str()), 0) << tool;
    const fs::path built = fs::path(DUSK_SOURCE_DIR) / "content" / folder;
    std::set<std::string> made;
    for (const auto& e : fs::directory_iterator(out)) {
        const std::string name = e.path().filename().string();
        made.insert(name);
        EXPECT_TRUE(bytes(e.path()) == bytes(built / name)) << folder << "/" << name << " differs";
    }
    EXPECT_GT(made.size(), 3u);
    for (const auto& e : fs::directory_iterator(built)) {
        const std::string name = e.path().filename().string();
        if (name.size() < 4 || name.ends_with(".tmp")) continue;
        EXPECT_TRUE(made.count(name)) << folder << "/" << name << " is not made any more";
    }
    fs::remove_all(out);
}

TEST(Generators, TexturesAreTheSameBytesEveryTime) { sameAsTheBuild(DUSK_TEXGEN, "textures"); }

TEST(Generators, SoundsAreTheSameBytesEveryTime) { sameAsTheBuild(DUSK_SOUNDGEN, "sounds"); }

TEST(Generators, ModelsAreTheSameBytesEveryTime) { sameAsTheBuild(DUSK_MODELGEN, "models"); }

}  // namespace
