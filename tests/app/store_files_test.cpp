// What `duskhouse run` does with store files it must not use: each is refused
// with a message naming it, exit status 1, and left byte for byte as it was;
// and a store already open in another process is refused at once.

#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "engine/store/store.h"
#include "tests/support/harness.h"
#include "tests/support/store_files.h"

namespace dusk::test {
namespace {

namespace fs = std::filesystem;

// Puts files into a fresh temporary folder, points the command line at them through runOn, and
// compares exit status, error text and the bytes left on disk. Where a run should leave a usable
// store, the test then opens the same path with Store::open in its own process. The store has a
// single holder at a time, so each handle must be gone before the next opening is expected to
// succeed. SetUp adds the scene that runOn plays.
class StoreFiles : public ::testing::Test {
protected:
    void SetUp() override {
        std::string tmpl = (fs::path(::testing::TempDir()) / "dusk-storefiles-XXXXXX").string();
        // mkdtemp writes the final name over the X's in place, so it needs the string's own
        // buffer, and dir can only be set afterwards.
        ASSERT_NE(mkdtemp(tmpl.data()), nullptr);
        dir = tmpl;
        fx.addScene("Tiny", R"({ "format": 1, "name": "Tiny", "objects": [ { "id": "a" } ] })");
    }
    void TearDown() override { fs::remove_all(dir); }

    RunResult runOn(const std::string& store) {
        return runCli({"run", "Tiny", "--content", fx.dir(), "--frames", "2", "--store", store});
    }

    fs::path dir;
    SceneFixture fx;
};

TEST_F(StoreFiles, FilesThatAreNoStoreOfOursAreRefusedAndLeftAsTheyAre) {
    // A store of several pages: damaged in its second page, and cut short.
    const fs::path good = dir / "good.db";
    {
        // The enclosing block ends this handle's life, so the raw SQL and the byte copy below work
        // on a file that is no longer held open.
        engine::StoreOpenResult s = engine::Store::open(good.string());
        ASSERT_TRUE(s.ok()) << s.error;
    }
    // The rows in one transaction: 400 durable writes would only cost time here.
    std::string rows = "BEGIN;";
    for (int i = 0; i < 400; ++i) rows += "INSERT INTO store VALUES ('key number " + std::to_string(i) + "', " + std::to_string(i) + ");";
    // The checkpoint moves the rows out of the write-ahead log into good.db itself; without it
    // readBytes could miss them. It has to follow COMMIT, as SQLite cannot checkpoint inside a
    // transaction.
    rawSql(good, rows + "COMMIT; PRAGMA wal_checkpoint(TRUNCATE);");
    const std::string bytes = readBytes(good);
    ASSERT_GT(bytes.size(), 3u * 4096);
    std::string damaged = bytes;
    // Offsets 4104 to 4295 lie in the second 4096-byte page. The first page with SQLite's file
    // header stays whole, so looking at the header alone would not reveal the damage.
    for (size_t i = 4096 + 8; i < 4096 + 200; ++i) damaged[i] = '\xff';
    writeBytes(dir / "damaged.db", damaged);
    // The extra 100 bytes make the cut fall inside a page: 16384 bytes, for example, would become
    // 8292, two whole pages and 100 bytes of a third.
    writeBytes(dir / "truncated.db", bytes.substr(0, bytes.size() / 2 + 100));
    writeBytes(dir / "notes.db", "these are my notes, not a database\n");
    // This file and the next three are valid SQLite databases, so they must be refused for what
    // they hold: a strange table alone, a strange table beside the store table, another
    // application id, and a store table with other columns.
    rawSql(dir / "other.db", "CREATE TABLE other(a, b); INSERT INTO other VALUES (1, 2);");
    rawSql(dir / "beside.db", "CREATE TABLE store (key TEXT PRIMARY KEY NOT NULL, value INTEGER NOT NULL);"
                              "CREATE TABLE other(a, b);");
    rawSql(dir / "foreign.db", "PRAGMA application_id = 1234;"
                               "CREATE TABLE store (key TEXT PRIMARY KEY NOT NULL, value INTEGER NOT NULL);");
    rawSql(dir / "shape.db", "CREATE TABLE store (key TEXT PRIMARY KEY, value TEXT, extra INTEGER);");
    fs::create_directory(dir / "folder.db");

    struct Case {
        const char* file;
        const char* why;
    };
    std::vector<Case> cases = {
        {"damaged.db", "the database is corrupt"},
        {"truncated.db", "database disk image is malformed"},
        {"notes.db", "file is not a database"},
        {"other.db", "it is another program's database (it holds \"other\")"},
        {"beside.db", "it is another program's database (it holds \"other\")"},
        {"foreign.db", "it is another program's database (application id 1234)"},
        {"shape.db", "the \"store\" table has another shape"},
        {"folder.db", "it is a folder, not a file"},
    };
    // Root may write a read-only file; everybody else is refused.
    if (geteuid() != 0) {
        // A copy of the good store, so the missing write permission is the sole reason left to
        // refuse it.
        fs::copy_file(good, dir / "readonly.db");
        fs::permissions(dir / "readonly.db", fs::perms::owner_read);
        cases.push_back({"readonly.db", "the file is read-only"});
    }
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        const fs::path p = dir / c.file;
        const std::string before = fs::is_regular_file(p) ? readBytes(p) : "";
        const auto filesBefore = filesIn(dir);
        RunResult r = runOn(p.string());
        EXPECT_EQ(r.status, 1);
        // rfind with position 0 yields 0 just when the text starts with the given prefix, so more
        // detail may follow the reason.
        EXPECT_EQ(r.err.rfind("duskhouse run: " + p.string() + ": cannot open the store: " + c.why, 0), 0u) << r.err;
        EXPECT_TRUE(r.trace.empty());
        if (fs::is_regular_file(p)) {
            EXPECT_EQ(readBytes(p), before);
        }
        EXPECT_EQ(filesIn(dir), filesBefore);  // no journal, WAL or lock file left behind
    }
}

TEST_F(StoreFiles, ADeviceIsRefusedBeforeSqliteTouchesIt) {
    ASSERT_TRUE(fs::exists("/dev/null"));
    // SQLite names its rollback journal by adding "-journal" to the database path. One that was
    // there beforehand proves nothing about this run, so the check below is then skipped.
    const bool journalBefore = fs::exists("/dev/null-journal");
    RunResult r = runOn("/dev/null");
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.err.rfind("duskhouse run: /dev/null: cannot open the store: it is not a regular file", 0), 0u) << r.err;
    if (!journalBefore) {
        EXPECT_FALSE(fs::exists("/dev/null-journal"));
    }
}

// SQLite takes a file of zero bytes for an empty database, so unlike notes.db this one is
// accepted; opening it again shows that the run left a valid store behind.
TEST_F(StoreFiles, AnEmptyFileBecomesAStore) {
    const fs::path p = dir / "empty.db";
    writeBytes(p, "");
    RunResult r = runOn(p.string());
    EXPECT_EQ(r.status, 0) << r.err;
    engine::StoreOpenResult s = engine::Store::open(p.string());
    ASSERT_TRUE(s.ok()) << s.error;
}

// Two pipes keep the processes in step: the child reports on ready once it holds the store, then
// blocks on release until the parent has made its refused attempts. The child leaves through
// _exit, so it does not run the rest of the test program, and its exit code tells which step
// failed.
TEST_F(StoreFiles, AStoreOpenInAnotherProcessIsRefusedAtOnce) {
    const fs::path p = dir / "store.db";
    int ready[2], release[2];
    ASSERT_EQ(pipe(ready), 0);
    ASSERT_EQ(pipe(release), 0);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // The first copy of the game: opens the store, writes, and holds it.
        engine::StoreOpenResult s = engine::Store::open(p.string());
        const char ok = s.ok() && s.store->set("keysAmount", 12).ok() ? 'y' : 'n';
        if (write(ready[1], &ok, 1) != 1) _exit(2);
        char c;
        if (read(release[0], &c, 1) != 1) _exit(3);
        _exit(s.store && s.store->set("keysAmount", 13).ok() ? 0 : 4);
    }
    char ok = 0;
    ASSERT_EQ(read(ready[0], &ok, 1), 1);
    ASSERT_EQ(ok, 'y');

    // The second copy, while the first holds the store: refused, nothing written.
    RunResult second = runOn(p.string());
    EXPECT_EQ(second.status, 1);
    EXPECT_EQ(second.err, "duskhouse run: " + p.string() +
                              ": cannot open the store: it is already open in another copy of the game\n");
    engine::StoreOpenResult again = engine::Store::open(p.string());
    EXPECT_FALSE(again.ok());

    // The first copy's later write is not lost, and once it has gone the store opens.
    ASSERT_EQ(write(release[1], "x", 1), 1);
    int status = 0;
    // Waiting comes before the reopening because the child holds the store until it exits. The 13
    // read below is the value it wrote after the refusals.
    ASSERT_EQ(waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
    engine::StoreOpenResult after = engine::Store::open(p.string());
    ASSERT_TRUE(after.ok()) << after.error;
    EXPECT_EQ(after.store->get("keysAmount"), 13);
    for (int fd : {ready[0], ready[1], release[0], release[1]}) close(fd);
}

TEST_F(StoreFiles, WithoutAStorePathTheUsersDataFolderIsUsed) {
    // The same default `play` uses: $XDG_DATA_HOME/duskhouse/store.db, its folder made.
    const char* old = std::getenv("XDG_DATA_HOME");
    // Copied because the pointer from getenv may go stale once setenv changes the variable. It is
    // restored before the first ASSERT after the run, as a failed ASSERT returns at once and would
    // leave later tests with the changed folder.
    const std::string saved = old ? old : "";
    setenv("XDG_DATA_HOME", (dir / "data").c_str(), 1);
    fx.addScene("Keys", R"({ "format": 1, "name": "Keys", "objects": [
      { "id": "label", "components": [ { "type": "Text" } ] },
      { "id": "wallet", "components": [ { "script": "MainKey", "fields": { "keyText": "label" } },
                                        { "script": "deneme", "fields": { "Key": "wallet" } } ] } ] })");
    RunResult r = runCli({"run", "Keys", "--content", fx.dir(), "--frames", "3", "--input", "-", "--trace", "-"},
                         "@1 call wallet deneme Get\n");
    if (old) {
        setenv("XDG_DATA_HOME", saved.c_str(), 1);
    } else {
        unsetenv("XDG_DATA_HOME");
    }
    ASSERT_EQ(r.status, 0) << r.err;
    const fs::path p = dir / "data" / "duskhouse" / "store.db";
    ASSERT_TRUE(fs::is_regular_file(p));
    engine::StoreOpenResult s = engine::Store::open(p.string());
    ASSERT_TRUE(s.ok()) << s.error;
    // The store is new, so one Get leaves 1 to 9 keys; a missing entry reads as 0 and fails the
    // lower bound.
    const int32_t keys = s.store->getOr("keysAmount", 0);
    EXPECT_GE(keys, 1);
    EXPECT_LE(keys, 9);
}

}  // namespace
}  // namespace dusk::test
