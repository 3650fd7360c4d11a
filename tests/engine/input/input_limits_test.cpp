// Input scripts are read line by line: a bad line stops the reading at once,
// however much follows, and nothing is read past 16 MB.

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <csignal>
#include <filesystem>
#include <string>
#include <thread>

#include "engine/input/input_script.h"
#include "engine/script/schema.h"

namespace dusk::engine {
namespace {

namespace fs = std::filesystem;

class NoClasses : public SchemaProvider {
public:
    const ClassSchema* findClass(std::string_view) const override { return nullptr; }
};

// A FIFO whose writer sends `head`, then good lines until the reader goes.
struct EndlessInput {
    explicit EndlessInput(std::string head) {
        std::signal(SIGPIPE, SIG_IGN);
        path = (fs::temp_directory_path() / ("dusk_endless_" + std::to_string(::getpid()))).string();
        fs::remove(path);
        EXPECT_EQ(mkfifo(path.c_str(), 0600), 0);
        writer = std::thread([this, head = std::move(head)] {
            const int fd = ::open(path.c_str(), O_WRONLY);
            if (fd < 0) return;
            std::string more;
            for (int i = 0; i < 4096; ++i) more += "@1 snapshot\n";
            bool ok = ::write(fd, head.data(), head.size()) == static_cast<ssize_t>(head.size());
            while (ok) ok = ::write(fd, more.data(), more.size()) > 0;  // until the reader closes its end
            ::close(fd);
        });
    }
    ~EndlessInput() {
        writer.join();
        fs::remove(path);
    }
    std::string path;
    std::thread writer;
};

TEST(InputScriptLimits, ABadLineEndsTheReadingAtOnce) {
    NoClasses classes;
    EndlessInput in("@0 snapshot\n@1 jump\n");
    InputScriptResult r = readInputScript(in.path, classes);
    EXPECT_EQ(r.error, in.path + ":2: unknown command \"jump\"");
}

TEST(InputScriptLimits, NothingIsReadPastSixteenMegabytes) {
    NoClasses classes;
    {
        // Good lines without end (checked, but past the last frame, so not kept).
        EndlessInput in("");
        InputOptions o;
        o.frameLimit = 1;
        InputScriptResult r = readInputScript(in.path, classes, o);
        EXPECT_NE(r.error.find(": the input script goes on past 16 MB, the limit"), std::string::npos) << r.error;
        EXPECT_EQ(r.error.rfind(in.path + ":", 0), 0u) << r.error;
        EXPECT_TRUE(r.script.commands.empty());
    }
    // Zeros without a line end.
    InputScriptResult z = readInputScript("/dev/zero", classes);
    EXPECT_EQ(z.error, "/dev/zero:1: the input script goes on past 16 MB, the limit");
}

}  // namespace
}  // namespace dusk::engine
