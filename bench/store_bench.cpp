// The persistent store: a durable write (one transaction, synchronous=FULL,
// on disk when it returns), a read from the in-memory copy, and beside them a
// point read through SQLite on the same file, which the in-memory copy
// saves every script that reads the store each frame.

#include <benchmark/benchmark.h>
#include <sqlite3.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "engine/store/store.h"

namespace {

namespace fs = std::filesystem;

// A store file in a fresh folder under $TMPDIR (or /tmp), with the game's keys.
struct BenchStore {
    fs::path dir;
    std::unique_ptr<dusk::engine::Store> store;

    BenchStore() {
        const char* tmp = std::getenv("TMPDIR");
        std::string tmpl = (fs::path(tmp && *tmp ? tmp : "/tmp") / "dusk-store-bench-XXXXXX").string();
        if (!mkdtemp(tmpl.data())) std::abort();
        dir = tmpl;
        dusk::engine::StoreOpenResult r = dusk::engine::Store::open((dir / "store.db").string());
        if (!r.ok()) std::abort();
        store = std::move(r.store);
        for (const char* k : {"keysAmount", "free", "SaveNeighborHouse", "TheMurderer", "TheEnd"})
            if (!store->set(k, 1).ok()) std::abort();
    }
    ~BenchStore() {
        store.reset();
        fs::remove_all(dir);
    }
};

void BM_StoreDurableWrite(benchmark::State& state) {
    BenchStore b;
    int32_t n = 0;
    for (auto _ : state)
        if (!b.store->set("keysAmount", ++n).ok()) state.SkipWithError("write failed");
}
BENCHMARK(BM_StoreDurableWrite)->Unit(benchmark::kMicrosecond);

void BM_StoreRead(benchmark::State& state) {
    BenchStore b;
    for (auto _ : state) benchmark::DoNotOptimize(b.store->getOr("TheMurderer", 0));
}
BENCHMARK(BM_StoreRead)->Unit(benchmark::kNanosecond);

void BM_SqlitePointRead(benchmark::State& state) {
    BenchStore b;
    // A second connection on the same file: the lock is the game's own and
    // does not keep a plain SQLite reader out.
    sqlite3* db = nullptr;
    if (sqlite3_open_v2((b.dir / "store.db").c_str(), &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) std::abort();
    sqlite3_stmt* s = nullptr;
    if (sqlite3_prepare_v2(db, "SELECT value FROM store WHERE key = ?1", -1, &s, nullptr) != SQLITE_OK) std::abort();
    for (auto _ : state) {
        sqlite3_bind_text(s, 1, "TheMurderer", -1, SQLITE_STATIC);
        if (sqlite3_step(s) != SQLITE_ROW) state.SkipWithError("no row");
        benchmark::DoNotOptimize(sqlite3_column_int(s, 0));
        sqlite3_reset(s);
    }
    sqlite3_finalize(s);
    sqlite3_close(db);
}
BENCHMARK(BM_SqlitePointRead)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
