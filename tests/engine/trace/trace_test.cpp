/*
 * Checks the path from values to a finished trace: TraceLine and JsonWriter build the JSON text,
 * and TraceSink discards it, keeps it in memory or writes it to a file. The first two tests
 * compare exact strings, so key order, spacing and number form are all fixed. The sink tests use a
 * temporary directory of their own and read the file back, both after flush and after the sink is
 * destroyed. Failures are expected as error text from open, or as a false flush that stays false.
 */
#include "engine/trace/trace.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <limits>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/math.h"

namespace dusk::engine {
namespace {

namespace fs = std::filesystem;

TEST(TraceLine, KeysInOrderNestedValuesAndNoSpaces) {
    TraceLine line(12, "snapshot");
    line.field("obj", "door").field("value", false).field("pos", Vec3{1.5f, -0.0f, 0.1f});
    // The smallest int64 must keep all its digits; going through the six-digit number format would
    // shorten it to -9.22337e+18.
    line.field("big", std::numeric_limits<int64_t>::min()).field("level", 2).field("dt", 1.0 / 60.0);
    line.field("clip", std::optional<std::string>()).field("maybe", std::optional<int>(4));
    line.field("none", nullptr).null("parent").field("msg", "a \"b\"\n");
    // A null char pointer must become JSON null. The cast picks the const char* overload, while
    // the plain nullptr above tests its own call.
    line.field("missing", static_cast<const char*>(nullptr));
    // The same writer that the field calls use, so nested values continue the open line. Each
    // begin needs its matching end before finish closes the outer object.
    JsonWriter& w = line.json();
    w.key("objects").beginArray();
    w.beginObject().field("id", "a").key("tags").beginArray().endArray().endObject();
    w.beginObject().field("id", "b").key("xs").beginArray().value(1).value(2.5f).null().endArray().endObject();
    w.endArray();
    w.key("empty").beginObject().endObject();
    EXPECT_EQ(line.finish(),
              R"({"f":12,"ev":"snapshot","obj":"door","value":false,"pos":[1.5,0,0.1],)"
              R"("big":-9223372036854775808,"level":2,"dt":0.0166667,"clip":null,"maybe":4,)"
              R"("none":null,"parent":null,"msg":"a \"b\"\u000a","missing":null,)"
              R"("objects":[{"id":"a","tags":[]},{"id":"b","xs":[1,2.5,null]}],"empty":{}})");
}

TEST(JsonWriter, TakeStartsAFreshText) {
    JsonWriter w;
    w.beginArray().value(true).value("x");
    w.endArray();
    EXPECT_EQ(w.take(), R"([true,"x"])");
    // After take, the object must start with no old text and no comma left over from the array.
    w.beginObject().field("k", 1u).endObject();
    EXPECT_EQ(w.str(), R"({"k":1})");
}

class TraceSinkTest : public ::testing::Test {
protected:
    void SetUp() override {
        // mkdtemp replaces the six X characters in place, so the template has to be a writable
        // string, and dir is set only after the call.
        std::string tmpl = (fs::path(::testing::TempDir()) / "dusk-trace-XXXXXX").string();
        ASSERT_NE(mkdtemp(tmpl.data()), nullptr);
        dir = tmpl;
    }
    void TearDown() override { fs::remove_all(dir); }

    static std::string readAll(const fs::path& p) {
        std::ifstream in(p, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }

    fs::path dir;
};

TEST_F(TraceSinkTest, NoneAndMemory) {
    TraceSink none;
    EXPECT_FALSE(none.enabled());
    TraceLine unused(0, "log");
    none.write(unused);
    EXPECT_TRUE(none.lines().empty());
    EXPECT_TRUE(none.flush());

    TraceSink mem = TraceSink::memory();
    EXPECT_TRUE(mem.enabled());
    TraceLine a(0, "scene");
    a.field("op", "loaded");
    mem.write(a);
    mem.write(R"({"f":1,"ev":"quit"})");
    // Moved before its lines are read, to show that the collected text travels with the sink.
    TraceSink moved = std::move(mem);
    EXPECT_EQ(moved.lines(), (std::vector<std::string>{R"({"f":0,"ev":"scene","op":"loaded"})",
                                                       R"({"f":1,"ev":"quit"})"}));
    EXPECT_TRUE(moved.flush());
}

TEST_F(TraceSinkTest, FileGetsEveryLineAndIsTruncatedFirst) {
    const fs::path p = dir / "trace.jsonl";
    // The temporary stream closes at the end of this statement, so the old content is in the file
    // before the sink opens it.
    std::ofstream(p) << "an older, longer trace that must not survive\n";
    std::string expect;
    {
        TraceSinkResult r = TraceSink::open(p.string());
        ASSERT_TRUE(r.ok()) << r.error;
        // Enough to pass the buffer's flush point more than once.
        for (int i = 0; i < 5000; ++i) {
            TraceLine line(i, "log");
            line.field("msg", std::string(20, 'a' + i % 26));
            // Finishes a copy, so that line itself is handed to the sink unfinished. A line takes
            // 48 to 51 bytes with its newline, about 254 kB for all 5000.
            std::string text = TraceLine(line).finish();
            expect += text + '\n';
            r.sink->write(line);
        }
        EXPECT_TRUE(r.sink->flush());
        EXPECT_EQ(readAll(p), expect);  // on disk before the sink goes
        // Written after the flush and never flushed by hand, so it reaches the file only if
        // destroying the sink at the end of this block writes out what is left.
        r.sink->write(R"({"f":5000,"ev":"quit"})");
    }
    EXPECT_EQ(readAll(p), expect + R"({"f":5000,"ev":"quit"})" "\n");
}

TEST_F(TraceSinkTest, OpenAndWriteFailuresAreReported) {
    // The parent directories don't exist, so opening must fail at once, with no sink and an error
    // that names the file and the system's reason.
    TraceSinkResult bad = TraceSink::open((dir / "no" / "such" / "t.jsonl").string());
    EXPECT_FALSE(bad.ok());
    EXPECT_FALSE(bad.sink);
    EXPECT_NE(bad.error.find("t.jsonl: cannot write the trace: No such file or directory"), std::string::npos)
        << bad.error;

    if (!fs::exists("/dev/full")) GTEST_SKIP() << "no /dev/full";
    // This Linux device opens normally and refuses writes with "no space left", so the failure
    // can't show at open and has to come out at flush.
    TraceSinkResult full = TraceSink::open("/dev/full");
    ASSERT_TRUE(full.ok()) << full.error;
    full.sink->write(R"({"f":0,"ev":"quit"})");
    EXPECT_FALSE(full.sink->flush());
    EXPECT_EQ(full.sink->error(), "/dev/full: cannot write the trace: No space left on device");
    // A later write must not clear the earlier error, or a trace with lines missing could end up
    // reported as complete.
    full.sink->write(R"({"f":1,"ev":"quit"})");
    EXPECT_FALSE(full.sink->flush());  // stays failed
}

}  // namespace
}  // namespace dusk::engine
