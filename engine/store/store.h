#pragma once
// The persistent store: named 32-bit integers that outlive a run (the key
// wallet, the bought chapters). Every write is durable when it returns; reads
// come from an in-memory copy loaded at open, so a script that reads every
// frame costs no query. SQLite stays behind this header.

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace dusk::engine {

class Store;

/// Outcome of opening a store: a store, or a message for the player (the app
/// prints it and exits with status 1).
struct StoreOpenResult {
    std::unique_ptr<Store> store;  // null on failure
    std::string error;             // empty on success
    bool ok() const { return store != nullptr; }
};

/// Outcome of a write: empty error on success.
struct StoreStatus {
    std::string error;
    bool ok() const { return error.empty(); }
    explicit operator bool() const { return ok(); }
};

class Store {
public:
    /// Keys in byte order (what snapshots list).
    using Entries = std::map<std::string, int32_t, std::less<>>;

    /// Opens (creating if needed) the store at `path`. ":memory:" gives a
    /// throwaway store that touches no file; "" means defaultPath(), whose
    /// folder is created. A file that is not an SQLite database, is damaged,
    /// or holds a `store` table of another shape is refused and left as it is.
    static StoreOpenResult open(std::string_view path);

    /// `$XDG_DATA_HOME/duskhouse/store.db`, else
    /// `$HOME/.local/share/duskhouse/store.db`; "" when neither is set.
    static std::string defaultPath();

    ~Store();
    Store(const Store&) = delete;
    Store& operator=(const Store&) = delete;

    std::optional<int32_t> get(std::string_view key) const;
    int32_t getOr(std::string_view key, int32_t fallback) const;
    bool has(std::string_view key) const;
    const Entries& entries() const { return values_; }

    /// Each write is its own transaction, on disk when it returns. On failure
    /// the in-memory copy keeps what the database still holds.
    [[nodiscard]] StoreStatus set(std::string_view key, int32_t value);
    [[nodiscard]] StoreStatus remove(std::string_view key);
    [[nodiscard]] StoreStatus clear();

    /// The path as opened (":memory:" for a throwaway store).
    const std::string& path() const { return path_; }

private:
    struct Db;
    Store(std::string path, std::unique_ptr<Db> db, Entries values);

    std::string path_;
    std::unique_ptr<Db> db_;
    Entries values_;
};

}  // namespace dusk::engine
