#include "engine/store/store.h"

#include <fcntl.h>
#include <sqlite3.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <limits>
#include <system_error>
#include <utility>

namespace dusk::engine {

namespace {

constexpr const char* kCreateTable =
    "CREATE TABLE IF NOT EXISTS store (key TEXT PRIMARY KEY NOT NULL, value INTEGER NOT NULL)";

// Marks a database as the game's store (the header's application id): "Dusk".
constexpr int32_t kApplicationId = 0x4475736b;

// The store file held open, and locked, for as long as the store is: a
// second process that opens the same file is refused at once, before SQLite
// reads or writes a byte of it. The lock is an flock, which SQLite's own
// POSIX locks neither see nor disturb; it goes with the process, however that
// ends. Closed after the database, so that the close drops none of SQLite's
// locks while it still needs them.
class FileLock {
public:
    FileLock() = default;
    FileLock(FileLock&& o) noexcept : fd_(std::exchange(o.fd_, -1)), created_(std::exchange(o.created_, {})) {}
    FileLock& operator=(FileLock&& o) noexcept {
        if (this != &o) {
            if (fd_ >= 0) ::close(fd_);
            fd_ = std::exchange(o.fd_, -1);
            created_ = std::exchange(o.created_, {});
        }
        return *this;
    }
    ~FileLock() {
        if (fd_ >= 0) ::close(fd_);
    }

    /// Opens (creating if needed) and locks `path`; the reason on failure.
    std::string acquire(const std::string& path) {
        // Only a regular file can be a store: a device, a pipe or a folder is
        // refused before anything opens it (opening a pipe would block).
        struct stat st {};
        if (::stat(path.c_str(), &st) == 0) {
            if (S_ISDIR(st.st_mode)) return "it is a folder, not a file";
            if (!S_ISREG(st.st_mode)) return "it is not a regular file";
        } else if (errno != ENOENT) {
            return std::strerror(errno);
        }
        fd_ = ::open(path.c_str(), O_RDWR | O_CLOEXEC | O_NONBLOCK);
        if (fd_ < 0 && errno == ENOENT) {
            fd_ = ::open(path.c_str(), O_RDWR | O_CLOEXEC | O_NONBLOCK | O_CREAT | O_EXCL, 0644);
            if (fd_ >= 0) created_ = path;
        }
        if (fd_ < 0) {
            if (errno == EACCES || errno == EROFS || errno == EPERM) return "the file is read-only";
            return std::strerror(errno);
        }
        // The name may have changed under us between the two looks.
        if (::fstat(fd_, &st) != 0 || !S_ISREG(st.st_mode)) return "it is not a regular file";
        if (::flock(fd_, LOCK_EX | LOCK_NB) != 0) {
            if (errno == EWOULDBLOCK) return "it is already open in another copy of the game";
            return std::string("cannot lock it: ") + std::strerror(errno);
        }
        return {};
    }
    /// The store opened: a file made here stays.
    void keep() { created_.clear(); }
    /// A file made here for a store that then failed to open is removed again.
    void dropCreated() {
        if (!created_.empty()) ::unlink(created_.c_str());
        created_.clear();
    }

private:
    int fd_ = -1;
    std::string created_;
};

struct StmtDeleter {
    void operator()(sqlite3_stmt* s) const { sqlite3_finalize(s); }
};
using Stmt = std::unique_ptr<sqlite3_stmt, StmtDeleter>;

struct DbDeleter {
    void operator()(sqlite3* db) const { sqlite3_close_v2(db); }
};
using DbHandle = std::unique_ptr<sqlite3, DbDeleter>;

std::string inQuotes(std::string_view s) {
    std::string out = "\"";
    out += s;
    out += '"';
    return out;
}

Stmt prepare(sqlite3* db, const char* sql) {
    sqlite3_stmt* s = nullptr;
    if (sqlite3_prepare_v3(db, sql, -1, SQLITE_PREPARE_PERSISTENT, &s, nullptr) != SQLITE_OK) {
        sqlite3_finalize(s);
        return nullptr;
    }
    return Stmt(s);
}

bool bindKey(sqlite3_stmt* s, int index, std::string_view key) {
    // A null pointer would bind SQL NULL, and "" is a key like any other.
    const char* text = key.empty() ? "" : key.data();
    return sqlite3_bind_text64(s, index, text, key.size(), SQLITE_TRANSIENT, SQLITE_UTF8) == SQLITE_OK;
}

std::string_view columnText(sqlite3_stmt* s, int col) {
    const auto* p = reinterpret_cast<const char*>(sqlite3_column_text(s, col));
    return p ? std::string_view(p, static_cast<size_t>(sqlite3_column_bytes(s, col))) : std::string_view();
}

// Runs a statement that returns nothing we need; the message is sqlite3_errmsg.
bool exec(sqlite3* db, const char* sql) {
    return sqlite3_exec(db, sql, nullptr, nullptr, nullptr) == SQLITE_OK;
}

// The whole file is read once: a damaged page anywhere is found before the
// store writes a byte (the store is small, so this costs milliseconds).
std::string checkIntegrity(sqlite3* db) {
    Stmt s = prepare(db, "PRAGMA quick_check");
    if (!s) return sqlite3_errmsg(db);
    int rc;
    while ((rc = sqlite3_step(s.get())) == SQLITE_ROW) {
        std::string_view row = columnText(s.get(), 0);
        if (row == "ok") continue;
        // SQLite heads its report with "*** in database main ***"; the first
        // problem it names says enough.
        if (row.starts_with("***")) row.remove_prefix(std::min(row.size(), row.find('\n') + 1));
        row = row.substr(0, row.find('\n'));
        return "the database is corrupt (" + std::string(row) + ")";
    }
    if (rc != SQLITE_DONE) return sqlite3_errmsg(db);
    return {};
}

// Another program's database is not taken over: a file the game may use holds
// nothing, or the game's `store` table and nothing else, and carries no other
// program's application id.
std::string checkOurs(sqlite3* db) {
    Stmt id = prepare(db, "PRAGMA application_id");
    if (!id || sqlite3_step(id.get()) != SQLITE_ROW) return sqlite3_errmsg(db);
    const int32_t app = sqlite3_column_int(id.get(), 0);
    if (app != 0 && app != kApplicationId)
        return "it is another program's database (application id " + std::to_string(app) + ")";
    Stmt other = prepare(db,
                         "SELECT name FROM sqlite_schema WHERE NOT (type = 'table' AND name = 'store') "
                         "AND NOT (type = 'index' AND tbl_name = 'store' AND name LIKE 'sqlite_autoindex_store_%') "
                         "ORDER BY rowid LIMIT 1");
    if (!other) return sqlite3_errmsg(db);
    int rc = sqlite3_step(other.get());
    if (rc == SQLITE_ROW)
        return "it is another program's database (it holds " + inQuotes(columnText(other.get(), 0)) + ")";
    if (rc != SQLITE_DONE) return sqlite3_errmsg(db);
    return {};
}

// An existing `store` table must be ours: a text key and an integer value.
std::string checkShape(sqlite3* db, bool& exists) {
    exists = false;
    // Table names are case-blind in SQL: a "Store" would be the table we write.
    Stmt kind = prepare(db, "SELECT type FROM sqlite_schema WHERE name = 'store' COLLATE NOCASE");
    if (!kind) return sqlite3_errmsg(db);
    int rc = sqlite3_step(kind.get());
    if (rc == SQLITE_DONE) return {};
    if (rc != SQLITE_ROW) return sqlite3_errmsg(db);
    if (columnText(kind.get(), 0) != "table") return "\"store\" is not a table";
    exists = true;

    Stmt cols = prepare(db, "SELECT name, upper(type), pk FROM pragma_table_info('store') ORDER BY cid");
    if (!cols) return sqlite3_errmsg(db);
    int n = 0;
    bool shapeOk = true;
    while ((rc = sqlite3_step(cols.get())) == SQLITE_ROW) {
        std::string_view name = columnText(cols.get(), 0);
        std::string_view type = columnText(cols.get(), 1);
        int pk = sqlite3_column_int(cols.get(), 2);
        if (n == 0) shapeOk = shapeOk && name == "key" && type == "TEXT" && pk == 1;
        if (n == 1) shapeOk = shapeOk && name == "value" && type == "INTEGER" && pk == 0;
        ++n;
    }
    if (rc != SQLITE_DONE) return sqlite3_errmsg(db);
    if (n != 2 || !shapeOk)
        return "the \"store\" table has another shape than (key TEXT PRIMARY KEY, value INTEGER)";
    return {};
}

std::string loadAll(sqlite3* db, Store::Entries& out) {
    Stmt s = prepare(db, "SELECT key, value FROM store");
    if (!s) return sqlite3_errmsg(db);
    int rc;
    while ((rc = sqlite3_step(s.get())) == SQLITE_ROW) {
        if (sqlite3_column_type(s.get(), 0) != SQLITE_TEXT) return "a key is not text";
        std::string key(columnText(s.get(), 0));
        sqlite3_int64 v = sqlite3_column_int64(s.get(), 1);
        if (sqlite3_column_type(s.get(), 1) != SQLITE_INTEGER || v < std::numeric_limits<int32_t>::min() ||
            v > std::numeric_limits<int32_t>::max())
            return "the value of " + inQuotes(key) + " is not a 32-bit integer";
        out.emplace(std::move(key), static_cast<int32_t>(v));
    }
    if (rc != SQLITE_DONE) return sqlite3_errmsg(db);
    return {};
}

}  // namespace

struct Store::Db {
    FileLock lock;  // first, so that it is closed last
    DbHandle db;
    Stmt upsert, erase, eraseAll, readOne;
};

std::string Store::defaultPath() {
    namespace fs = std::filesystem;
    // A relative XDG_DATA_HOME is to be ignored, as the base-directory rules say.
    const char* xdg = std::getenv("XDG_DATA_HOME");
    if (xdg && *xdg && fs::path(xdg).is_absolute()) return (fs::path(xdg) / "duskhouse" / "store.db").string();
    const char* home = std::getenv("HOME");
    if (home && *home) return (fs::path(home) / ".local" / "share" / "duskhouse" / "store.db").string();
    return {};
}

namespace {

// In the browser the file system lives in memory until it is synced to
// IndexedDB: every write asks the page to start a sync (the page counts a
// write durable once its sync has completed). Natively the write is on disk
// already.
void written() {
#ifdef __EMSCRIPTEN__
    EM_ASM({
        if (typeof Module.onStoreWrite === 'function') Module.onStoreWrite();
    });
#endif
}

}  // namespace

StoreOpenResult Store::open(std::string_view pathArg) {
    std::string path(pathArg);
    if (path.empty()) {
        path = defaultPath();
        if (path.empty()) return {nullptr, "cannot find the store: neither XDG_DATA_HOME nor HOME is set"};
        std::error_code ec;
        std::filesystem::create_directories(std::filesystem::path(path).parent_path(), ec);
        if (ec) return {nullptr, path + ": cannot create the store's folder: " + ec.message()};
    }
    const bool memory = path == ":memory:";
    auto fail = [&](const std::string& why) { return StoreOpenResult{nullptr, path + ": cannot open the store: " + why}; };

    // This SQLite reads "file:..." names as URIs; a path is a path.
    std::string sqlitePath = (!memory && path.starts_with("file:")) ? "./" + path : path;

    // Declared before the database, so that on every way out it is closed after it.
    FileLock lock;
    if (!memory) {
        if (std::string why = lock.acquire(sqlitePath); !why.empty()) {
            lock.dropCreated();
            return fail(why);
        }
    }
    struct DropIfFailed {
        FileLock& lock;
        bool opened = false;
        ~DropIfFailed() {
            if (!opened) lock.dropCreated();
        }
    } dropIfFailed{lock};

    sqlite3* raw = nullptr;
    int rc = sqlite3_open_v2(sqlitePath.c_str(), &raw, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    DbHandle db(raw);
    if (rc != SQLITE_OK) return fail(raw ? sqlite3_errmsg(raw) : sqlite3_errstr(rc));
    sqlite3_extended_result_codes(db.get(), 1);
    // The lock keeps other copies of the game out; a program reading the
    // file behind the game's back may still hold it for a moment.
    sqlite3_busy_timeout(db.get(), 2000);

    // Everything is read and checked before the first write, so a file we
    // cannot read is never changed.
    if (std::string why = checkIntegrity(db.get()); !why.empty()) return fail(why);
    bool exists = false;
    if (std::string why = checkShape(db.get(), exists); !why.empty()) return fail(why);
    if (std::string why = checkOurs(db.get()); !why.empty()) return fail(why);
    Entries values;
    if (exists) {
        if (std::string why = loadAll(db.get(), values); !why.empty()) return fail(why);
    }
    if (sqlite3_db_readonly(db.get(), "main") == 1) return fail("the file is read-only");

#ifdef __EMSCRIPTEN__
    // The browser's file system has no shared memory between processes:
    // holding the file exclusively lets WAL keep its index in the heap.
    if (!memory && !exec(db.get(), "PRAGMA locking_mode=EXCLUSIVE")) return fail(sqlite3_errmsg(db.get()));
#endif
    if (!memory) {
        // SQLite answers with the mode it ended up in, which is not WAL where
        // the file system cannot share memory between processes.
        Stmt mode = prepare(db.get(), "PRAGMA journal_mode=WAL");
        if (!mode || sqlite3_step(mode.get()) != SQLITE_ROW) return fail(sqlite3_errmsg(db.get()));
        if (std::string got(columnText(mode.get(), 0)); got != "wal")
            return fail("cannot use write-ahead logging here (journal mode stays \"" + got + "\")");
    }
    if (!exec(db.get(), "PRAGMA synchronous=FULL")) return fail(sqlite3_errmsg(db.get()));
    if (!exists) {
        // An empty file (or a new one) becomes a store: it held nothing to lose.
        const std::string mark = "PRAGMA application_id = " + std::to_string(kApplicationId);
        if (!exec(db.get(), "BEGIN") || !exec(db.get(), kCreateTable) || !exec(db.get(), mark.c_str()) ||
            !exec(db.get(), "COMMIT"))
            return fail(sqlite3_errmsg(db.get()));
    }

    auto d = std::make_unique<Db>();
    d->upsert = prepare(db.get(),
                        "INSERT INTO store (key, value) VALUES (?1, ?2) "
                        "ON CONFLICT (key) DO UPDATE SET value = excluded.value");
    d->erase = prepare(db.get(), "DELETE FROM store WHERE key = ?1");
    d->eraseAll = prepare(db.get(), "DELETE FROM store");
    d->readOne = prepare(db.get(), "SELECT value FROM store WHERE key = ?1");
    if (!d->upsert || !d->erase || !d->eraseAll || !d->readOne) return fail(sqlite3_errmsg(db.get()));
    d->db = std::move(db);
    d->lock = std::move(lock);
    d->lock.keep();
    dropIfFailed.opened = true;
    if (!exists && !memory) written();  // the new file itself
    return {std::unique_ptr<Store>(new Store(std::move(path), std::move(d), std::move(values))), {}};
}

Store::Store(std::string path, std::unique_ptr<Db> db, Entries values)
    : path_(std::move(path)), db_(std::move(db)), values_(std::move(values)) {}

Store::~Store() {
    if (db_) {
        // Statements go before the connection they belong to.
        db_->upsert.reset();
        db_->erase.reset();
        db_->eraseAll.reset();
        db_->readOne.reset();
    }
}

std::optional<int32_t> Store::get(std::string_view key) const {
    auto it = values_.find(key);
    if (it == values_.end()) return std::nullopt;
    return it->second;
}

int32_t Store::getOr(std::string_view key, int32_t fallback) const { return get(key).value_or(fallback); }

bool Store::has(std::string_view key) const { return values_.find(key) != values_.end(); }

namespace {

// Steps a one-shot statement in autocommit mode: one transaction, durable
// (synchronous=FULL) when it returns no message.
std::string stepOnce(sqlite3_stmt* s) {
    std::string error;
    if (sqlite3_step(s) != SQLITE_DONE) error = sqlite3_errmsg(sqlite3_db_handle(s));
    sqlite3_reset(s);
    sqlite3_clear_bindings(s);
    return error;
}

std::string bindError(sqlite3_stmt* s) { return sqlite3_errmsg(sqlite3_db_handle(s)); }

}  // namespace

StoreStatus Store::set(std::string_view key, int32_t value) {
    sqlite3_stmt* s = db_->upsert.get();
    std::string why = bindKey(s, 1, key) && sqlite3_bind_int64(s, 2, value) == SQLITE_OK ? stepOnce(s) : bindError(s);
    if (!why.empty()) {
        sqlite3_reset(s);
        sqlite3_clear_bindings(s);
        std::string error = path_ + ": cannot store " + inQuotes(key) + ": " + why;
        // Keep the copy as the database has it, whatever the failure left there.
        sqlite3_stmt* r = db_->readOne.get();
        if (bindKey(r, 1, key)) {
            int rc = sqlite3_step(r);
            if (rc == SQLITE_ROW && sqlite3_column_type(r, 0) == SQLITE_INTEGER) {
                sqlite3_int64 v = sqlite3_column_int64(r, 0);
                if (v >= std::numeric_limits<int32_t>::min() && v <= std::numeric_limits<int32_t>::max())
                    values_.insert_or_assign(std::string(key), static_cast<int32_t>(v));
            } else if (rc == SQLITE_DONE) {
                if (auto it = values_.find(key); it != values_.end()) values_.erase(it);
            }
        }
        sqlite3_reset(r);
        sqlite3_clear_bindings(r);
        return {std::move(error)};
    }
    values_.insert_or_assign(std::string(key), value);
    written();
    return {};
}

StoreStatus Store::remove(std::string_view key) {
    sqlite3_stmt* s = db_->erase.get();
    std::string why = bindKey(s, 1, key) ? stepOnce(s) : bindError(s);
    if (!why.empty()) {
        sqlite3_clear_bindings(s);
        return {path_ + ": cannot remove " + inQuotes(key) + ": " + why};
    }
    if (auto it = values_.find(key); it != values_.end()) values_.erase(it);
    written();
    return {};
}

StoreStatus Store::clear() {
    if (std::string why = stepOnce(db_->eraseAll.get()); !why.empty())
        return {path_ + ": cannot clear the store: " + why};
    values_.clear();
    written();
    return {};
}

}  // namespace dusk::engine
