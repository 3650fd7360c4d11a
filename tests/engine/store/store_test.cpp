/*
 * Runs the store on real SQLite files and checks both what it returns and what it leaves on disk.
 * Each fixture test gets a new temporary folder, opens stores in it and often closes and reopens
 * them to see what lasted. The raw SQL and byte helpers go around the store, to prepare odd files,
 * damage one or make writes fail. A file can be held by one store at a time, so a test has to let
 * go of the first before it opens the next.
 */
#include "engine/store/store.h"

#include <gtest/gtest.h>
#include <sqlite3.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <limits>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "tests/support/store_files.h"

namespace dusk::engine {
namespace {

namespace fs = std::filesystem;
using test::filesIn;
using test::rawSql;
using test::readBytes;
using test::writeBytes;

class StoreTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string tmpl = (fs::path(::testing::TempDir()) / "dusk-store-XXXXXX").string();
        // mkdtemp replaces the X's in the buffer it is given, so it needs writable memory, and
        // tmpl holds the real folder name only afterwards.
        ASSERT_NE(mkdtemp(tmpl.data()), nullptr);
        dir = tmpl;
    }
    void TearDown() override { fs::remove_all(dir); }

    // Hands the open store to the caller, who closes it by dropping the pointer. ASSERT cannot be
    // used in a function that returns a value, so a failed open is recorded and the function still
    // returns; hence the pointer checks in the tests.
    std::unique_ptr<Store> openOk(const fs::path& p) {
        StoreOpenResult r = Store::open(p.string());
        EXPECT_TRUE(r.ok()) << r.error;
        return std::move(r.store);
    }

    fs::path dir;
};

TEST_F(StoreTest, ValuesSurviveReopenAtTheIntegerLimits) {
    const fs::path p = dir / "store.db";
    {
        auto s = openOk(p);
        ASSERT_TRUE(s);
        EXPECT_TRUE(s->entries().empty());
        EXPECT_TRUE(s->set("keysAmount", 7).ok());
        EXPECT_TRUE(s->set("keysAmount", 12).ok());  // overwrite, not a second row
        EXPECT_TRUE(s->set("min", std::numeric_limits<int32_t>::min()).ok());
        EXPECT_TRUE(s->set("max", std::numeric_limits<int32_t>::max()).ok());
        EXPECT_TRUE(s->set("gone", 1).ok());
        EXPECT_TRUE(s->remove("gone").ok());
        // Removing a key that does not exist counts as success.
        EXPECT_TRUE(s->remove("never there").ok());
        // Quotes and SQL in a key are plain data: the same text must read back as a key later,
        // with the table still there.
        EXPECT_TRUE(s->set("it's \"quoted\"; DROP TABLE store; --", 3).ok());
        EXPECT_TRUE(s->set(std::string_view(), 4).ok());  // the empty key, from a null view
    }
    // The first store was closed at the end of the block above, so these values can only come from
    // the file.
    auto s = openOk(p);
    ASSERT_TRUE(s);
    EXPECT_EQ(s->get("keysAmount"), 12);
    // The fallback 0 differs from both limits, so a lost value would not pass unnoticed.
    EXPECT_EQ(s->getOr("min", 0), std::numeric_limits<int32_t>::min());
    EXPECT_EQ(s->getOr("max", 0), std::numeric_limits<int32_t>::max());
    EXPECT_EQ(s->get("gone"), std::nullopt);
    EXPECT_FALSE(s->has("gone"));
    EXPECT_EQ(s->getOr("gone", -5), -5);
    EXPECT_EQ(s->get("it's \"quoted\"; DROP TABLE store; --"), 3);
    EXPECT_EQ(s->get(""), 4);
    ASSERT_TRUE(s->remove("").ok());

    // Byte order, as snapshots list them: upper case before lower, "é" last.
    ASSERT_TRUE(s->set("\xc3\xa9", 1).ok());
    ASSERT_TRUE(s->set("Zed", 1).ok());
    std::vector<std::string> keys;
    for (const auto& [k, v] : s->entries()) keys.push_back(k);
    // "é" was set before "Zed" and still comes last, so the order is not that of insertion. Its
    // first byte is 0xc3, above all ASCII letters, and "Z" (0x5a) comes before "i" (0x69).
    EXPECT_EQ(keys, (std::vector<std::string>{"Zed", "it's \"quoted\"; DROP TABLE store; --", "keysAmount", "max",
                                              "min", "\xc3\xa9"}));

    ASSERT_TRUE(s->clear().ok());
    // Closes the store first; the reopen below would be refused while it still held the file.
    s.reset();
    EXPECT_TRUE(openOk(p)->entries().empty());
}

TEST_F(StoreTest, WritesAreInTheFileBeforeTheStoreCloses) {
    const fs::path p = dir / "store.db";
    auto s = openOk(p);
    ASSERT_TRUE(s->set("free", 1).ok());
    // A second reader sees it while the store is still open: it is committed.
    // (Only a plain SQLite reader: a second store on the file is refused.)
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open_v2(p.c_str(), &db, SQLITE_OPEN_READONLY, nullptr), SQLITE_OK);
    sqlite3_stmt* q = nullptr;
    ASSERT_EQ(sqlite3_prepare_v2(db, "SELECT value FROM store WHERE key = 'free'", -1, &q, nullptr), SQLITE_OK);
    ASSERT_EQ(sqlite3_step(q), SQLITE_ROW);
    EXPECT_EQ(sqlite3_column_int(q, 0), 1);
    // The statement has to be finalized first, because sqlite3_close refuses to close a connection
    // that still has one.
    sqlite3_finalize(q);
    sqlite3_close(db);
    EXPECT_FALSE(Store::open(p.string()).ok());
}

TEST_F(StoreTest, FileIsInWriteAheadLogMode) {
    const fs::path p = dir / "store.db";
    // Opening and closing is enough to set the mode; no value needs to be written.
    openOk(p).reset();
    // Bytes 18 and 19 of the header are 2 once the file is in WAL mode, which
    // sticks to the file after the store closes.
    const std::string header = readBytes(p).substr(0, 20);
    ASSERT_EQ(header.size(), 20u);
    EXPECT_EQ(header[18], 2);
    EXPECT_EQ(header[19], 2);
}

TEST_F(StoreTest, MemoryStoreLeavesNoFile) {
    const fs::path cwd = fs::current_path();
    // Moves into the empty test folder, so that a file literally named ":memory:" would show up
    // there. The working directory belongs to the whole process and is put back below.
    fs::current_path(dir);
    {
        auto s = openOk(":memory:");
        ASSERT_TRUE(s);
        EXPECT_TRUE(s->set("keysAmount", 5).ok());
        EXPECT_EQ(s->get("keysAmount"), 5);
    }
    fs::current_path(cwd);
    EXPECT_TRUE(filesIn(dir).empty());
    // A second memory store starts empty, so the two do not share their contents.
    EXPECT_TRUE(openOk(":memory:")->entries().empty());
}

TEST_F(StoreTest, UnreadableFilesAreRefusedAndLeftAsTheyAre) {
    // A store with enough rows to span several pages, then one page damaged.
    const fs::path damaged = dir / "damaged.db";
    {
        auto s = openOk(damaged);
        for (int i = 0; i < 400; ++i) ASSERT_TRUE(s->set("key number " + std::to_string(i), i).ok());
    }
    std::string bytes = readBytes(damaged);
    // Makes sure there is a second page to damage, and that the indices in the loop below stay
    // inside the string.
    ASSERT_GT(bytes.size(), 3u * 4096);
    // Overwrites bytes 4104 to 4295, which lie in the second 4096-byte page. The first page stays
    // whole, so the file is still recognised as a database and the damage has to be found further
    // in.
    for (size_t i = 4096 + 8; i < 4096 + 200; ++i) bytes[i] = '\xff';
    writeBytes(damaged, bytes);

    const fs::path text = dir / "notes.db";
    writeBytes(text, "these are my notes, not a database\n");

    const fs::path shape = dir / "shape.db";
    rawSql(shape, "CREATE TABLE store (key TEXT PRIMARY KEY, value TEXT, extra INTEGER);"
                  "INSERT INTO store VALUES ('a', 'b', 1);");

    const fs::path wide = dir / "wide.db";
    // The table has the right shape and only the value is wrong: 4294967296 is 2^32, which would
    // turn into 0 if it were cut to 32 bits.
    rawSql(wide, "CREATE TABLE store (key TEXT PRIMARY KEY NOT NULL, value INTEGER NOT NULL);"
                 "INSERT INTO store VALUES ('big', 4294967296);");

    // SQL table names ignore case: this is the table the store would write to.
    const fs::path upper = dir / "upper.db";
    rawSql(upper, "CREATE TABLE STORE (name TEXT, amount REAL); INSERT INTO STORE VALUES ('a', 1.5);");

    const fs::path view = dir / "view.db";
    // The view has the right column names, so checking the columns alone would not be enough to
    // refuse it.
    rawSql(view, "CREATE VIEW store AS SELECT 'k' AS key, 1 AS value;");

    // Another program's database, which the store must not take over.
    const fs::path other = dir / "other.db";
    rawSql(other, "CREATE TABLE other(a, b); INSERT INTO other VALUES (1, 2);");

    const fs::path foreign = dir / "foreign.db";
    // The table is just what the store expects; the application id alone marks the file as
    // foreign.
    rawSql(foreign, "PRAGMA application_id = 77; "
                    "CREATE TABLE store (key TEXT PRIMARY KEY NOT NULL, value INTEGER NOT NULL);");

    const std::pair<fs::path, std::string> cases[] = {
        {other, "it is another program's database (it holds \"other\")"},
        {foreign, "it is another program's database (application id 77)"},
        {damaged, "the database is corrupt"},
        {text, "file is not a database"},
        {shape, "the \"store\" table has another shape"},
        {wide, "the value of \"big\" is not a 32-bit integer"},
        {upper, "the \"store\" table has another shape"},
        {view, "\"store\" is not a table"},
    };
    for (const auto& [p, why] : cases) {
        SCOPED_TRACE(p.filename().string());
        // The bytes and the folder listing are taken before the open and compared after it, since
        // a refused file must not be changed, not even by recovery or a change of journal mode.
        const std::string before = readBytes(p);
        const auto filesBefore = filesIn(dir);
        StoreOpenResult r = Store::open(p.string());
        EXPECT_FALSE(r.ok());
        // rfind with position 0 can only match at the start, so this is a prefix test: the message
        // may go on with details after the expected reason.
        EXPECT_EQ(r.error.rfind(p.string() + ": cannot open the store: " + why, 0), 0u) << r.error;
        EXPECT_EQ(readBytes(p), before);
        EXPECT_EQ(filesIn(dir), filesBefore);  // no journal or WAL left behind
    }
}

TEST_F(StoreTest, UnusableLocationsGiveAnError) {
    // A regular file where a folder should be: refused even for root.
    const fs::path blocker = dir / "blocker";
    writeBytes(blocker, "x");
    StoreOpenResult r = Store::open((blocker / "store.db").string());
    EXPECT_FALSE(r.ok());
    EXPECT_NE(r.error.find("cannot open the store"), std::string::npos) << r.error;

    EXPECT_FALSE(Store::open(dir.string()).ok());  // a folder is no store

    // Root is not held back by permission bits, so the read-only folder proves something only for
    // other users.
    if (geteuid() != 0) {
        const fs::path ro = dir / "ro";
        fs::create_directory(ro);
        fs::permissions(ro, fs::perms::owner_read | fs::perms::owner_exec);
        EXPECT_FALSE(Store::open((ro / "store.db").string()).ok());
        fs::permissions(ro, fs::perms::owner_all);
    }
}

// Remembers an environment variable and puts it back at the end of the scope, also when an ASSERT
// leaves the test early. The environment is shared by the whole process, so a changed HOME would
// otherwise reach later tests. It keeps the name as a bare pointer, which must outlive the guard;
// the tests pass literals.
class EnvGuard {
public:
    explicit EnvGuard(const char* name) : name_(name) {
        if (const char* v = std::getenv(name)) old_ = v;
    }
    ~EnvGuard() {
        if (old_) setenv(name_, old_->c_str(), 1);
        else unsetenv(name_);
    }

private:
    const char* name_;
    // A copy, because a later setenv may invalidate the pointer from getenv. It stays empty if the
    // variable was not set, and the destructor then unsets it instead of making it an empty
    // string.
    std::optional<std::string> old_;
};

TEST_F(StoreTest, DefaultLocationIsTheUsersDataFolder) {
    EnvGuard xdg("XDG_DATA_HOME"), home("HOME");

    setenv("XDG_DATA_HOME", (dir / "data").c_str(), 1);
    EXPECT_EQ(Store::defaultPath(), (dir / "data" / "duskhouse" / "store.db").string());
    {
        // An empty path means the default location. Nothing has made the "data" folder yet, so
        // opening must create the missing folders too.
        StoreOpenResult r = Store::open("");
        ASSERT_TRUE(r.ok()) << r.error;
        EXPECT_TRUE(r.store->set("free", 1).ok());
    }
    EXPECT_TRUE(fs::exists(dir / "data" / "duskhouse" / "store.db"));

    // A relative XDG_DATA_HOME is ignored, and the path falls back to .local/share below HOME,
    // just as when the variable is unset.
    setenv("XDG_DATA_HOME", "relative/ignored", 1);
    setenv("HOME", (dir / "home").c_str(), 1);
    EXPECT_EQ(Store::defaultPath(), (dir / "home" / ".local" / "share" / "duskhouse" / "store.db").string());
    unsetenv("XDG_DATA_HOME");
    EXPECT_TRUE(Store::open("").ok());
    EXPECT_TRUE(fs::exists(dir / "home" / ".local" / "share" / "duskhouse" / "store.db"));

    // A data folder that cannot be made.
    writeBytes(dir / "file", "x");
    // The variable now names a regular file, so no folder can be made below it.
    setenv("XDG_DATA_HOME", (dir / "file").c_str(), 1);
    StoreOpenResult bad = Store::open("");
    EXPECT_FALSE(bad.ok());
    EXPECT_NE(bad.error.find("cannot create the store's folder"), std::string::npos) << bad.error;
}

TEST_F(StoreTest, FailedWriteKeepsTheCopyAsTheDatabaseHasIt) {
    const fs::path p = dir / "store.db";
    // This store stays open while rawSql changes the same file: only a second Store is refused,
    // not a plain SQLite connection.
    auto s = openOk(p);
    ASSERT_TRUE(s->set("kept", 1).ok());
    // Another writer makes every change fail from now on.
    rawSql(p, "CREATE TRIGGER no_insert BEFORE INSERT ON store BEGIN SELECT RAISE(ABORT, 'refused'); END;"
              "CREATE TRIGGER no_update BEFORE UPDATE ON store BEGIN SELECT RAISE(ABORT, 'refused'); END;"
              "CREATE TRIGGER no_delete BEFORE DELETE ON store BEGIN SELECT RAISE(ABORT, 'refused'); END;");

    StoreStatus w = s->set("new", 2);
    EXPECT_FALSE(w.ok());
    // The message names the key and carries SQLite's own reason, here the text raised by the
    // trigger.
    EXPECT_NE(w.error.find("cannot store \"new\": refused"), std::string::npos) << w.error;
    // A refused write must not show up in what the store returns, or reads would differ from the
    // file until the next open.
    EXPECT_FALSE(s->has("new"));
    EXPECT_FALSE(s->set("kept", 9).ok());
    EXPECT_EQ(s->get("kept"), 1);
    EXPECT_FALSE(s->remove("kept").ok());
    EXPECT_FALSE(s->clear().ok());
    // Neither the failed overwrite with 9, nor the failed remove, nor the failed clear has touched
    // the value.
    EXPECT_EQ(s->get("kept"), 1);

    rawSql(p, "DROP TRIGGER no_insert; DROP TRIGGER no_update; DROP TRIGGER no_delete;");
    EXPECT_TRUE(s->set("new", 2).ok());  // the store recovers once writes work again
    s.reset();
    // Read through a new store, so the value must have reached the file and not just the open
    // store's copy.
    EXPECT_EQ(openOk(p)->get("new"), 2);
}

}  // namespace
}  // namespace dusk::engine
