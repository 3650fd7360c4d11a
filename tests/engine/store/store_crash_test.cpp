// A store written by a process that is killed at a random moment: after each
// kill the file opens, passes SQLite's full integrity check and holds the
// last count whose write had returned (or the one after it, if that write
// reached the disk before the kill).

#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <filesystem>
#include <random>
#include <string>

#include "engine/store/store.h"

namespace dusk::engine {
namespace {

namespace fs = std::filesystem;

std::string integrity(const fs::path& p) {
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(p.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
        sqlite3_close(db);
        return "cannot open";
    }
    std::string out;
    sqlite3_exec(
        db, "PRAGMA integrity_check",
        [](void* o, int, char** v, char**) {
            *static_cast<std::string*>(o) += v[0] ? v[0] : "";
            return 0;
        },
        &out, nullptr);
    sqlite3_close(db);
    return out;
}

// The child: counts up from `from`, telling the parent each count once its
// write has returned. Never returns.
[[noreturn]] void writeForever(const fs::path& p, int32_t from, int ackFd) {
    StoreOpenResult r = Store::open(p.string());
    if (!r.ok()) _exit(3);
    for (int32_t n = from;; ++n) {
        if (!r.store->set("keysAmount", n).ok()) _exit(4);
        if (write(ackFd, &n, sizeof n) != sizeof n) _exit(5);
    }
}

TEST(StoreCrash, KilledWritersLoseNothingAcknowledged) {
    // A killed process loses nothing that the kernel already has, so what is
    // tested here does not need the disk: in memory (where there is such a
    // file system) the 200 rounds take a fraction of the time fsync would.
    const fs::path base = fs::is_directory("/dev/shm") ? fs::path("/dev/shm") : fs::path(::testing::TempDir());
    std::string tmpl = (base / "dusk-crash-XXXXXX").string();
    ASSERT_NE(mkdtemp(tmpl.data()), nullptr);
    const fs::path dir = tmpl;
    const fs::path p = dir / "store.db";
    std::mt19937 rng(20261225);
    int32_t acked = 0;  // the last count whose write returned
    int kills = 0;
    for (int round = 0; round < 200; ++round) {
        SCOPED_TRACE(round);
        int fds[2];
        ASSERT_EQ(pipe(fds), 0);
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            close(fds[0]);
            writeForever(p, acked + 1, fds[1]);
        }
        close(fds[1]);
        // Let it write a random number of counts (none, at times), then kill it
        // wherever it is: inside a write, between two, or still opening.
        const int wanted = std::uniform_int_distribution<int>(0, 8)(rng);
        int32_t n = 0;
        for (int i = 0; i < wanted && read(fds[0], &n, sizeof n) == sizeof n; ++i) acked = n;
        if (std::uniform_int_distribution<int>(0, 1)(rng)) usleep(std::uniform_int_distribution<int>(0, 400)(rng));
        kill(child, SIGKILL);
        // Counts acknowledged before the kill took effect.
        while (read(fds[0], &n, sizeof n) == sizeof n) acked = n;
        close(fds[0]);
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "the writer failed: " << status;
        ++kills;

        ASSERT_EQ(integrity(p), "ok");
        StoreOpenResult r = Store::open(p.string());
        ASSERT_TRUE(r.ok()) << r.error;
        const int32_t held = r.store->getOr("keysAmount", 0);
        ASSERT_TRUE(held == acked || held == acked + 1) << "held " << held << ", acknowledged " << acked;
        acked = held;  // the next writer goes on from what the file holds
    }
    EXPECT_EQ(kills, 200);
    EXPECT_GT(acked, 150);  // the writers did get writes in
    fs::remove_all(dir);
}

}  // namespace
}  // namespace dusk::engine
