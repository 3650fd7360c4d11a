/*
 * Prepares a scene as a small state machine: locate, read, parse, bake, then done or failed. Two
 * loads drive the same steps, one doing a step per call on the caller's thread, the other looping
 * on a worker until it ends or is cancelled. The caller polls step, then asks for failure or
 * readiness, and moves the results out once. In the threaded load the preparation belongs to the
 * worker until step has joined it; before that the main thread should read only the atomics.
 */
#include "engine/core/background_load.h"

#include <atomic>
#include <fstream>
#include <mutex>
#include <thread>

#include "engine/core/engine.h"
#include "engine/nav/scene_geometry.h"
#include "engine/scene/scene_desc.h"

namespace dusk::engine {

namespace {

// Reading takes this share of the progress, parsing and validating the next
// part, baking the navigation mesh the rest.
constexpr float kReadShare = 0.5f;
// Reached once parsing is done, so the bake covers the last tenth. It must stay between kReadShare
// and 1 for progress not to fall.
constexpr float kParsedShare = 0.9f;

/// The work itself, in steps; both kinds of load drive it.
struct Preparation {
    // Held by reference and used in later steps, on the worker too, so the source must outlive the
    // load.
    const SceneSource& source;
    std::string name;
    std::string file;
    std::ifstream in;
    std::string text;
    uint64_t size = 0;
    enum class Stage { Locate, Read, Parse, Bake, Done, Failed } stage = Stage::Locate;
    std::string errors;
    std::shared_ptr<const SceneDesc> desc;
    std::shared_ptr<const nav::PreparedNav> nav;

    Preparation(const SceneSource& s, std::string n) : source(s), name(std::move(n)) {}

    float progress() const {
        switch (stage) {
            case Stage::Locate: return 0;
            case Stage::Read:
                // With 256 KiB read of a 1 MiB file this gives 0.5 * 0.25 = 0.125. An empty file
                // skips the division and counts as fully read.
                return size ? kReadShare * static_cast<float>(static_cast<double>(text.size()) / static_cast<double>(size))
                            : kReadShare;
            case Stage::Parse: return kReadShare;
            case Stage::Bake: return kParsedShare;
            case Stage::Done: return 1;
            case Stage::Failed: return 0;
        }
        return 0;
    }

    // Returns void, so a step can write `return fail(...)` to record the reason and stop in one
    // statement.
    void fail(std::string why) {
        errors = std::move(why);
        stage = Stage::Failed;
    }

    /// One step of at most `budget` bytes of reading, or the parse.
    void work(size_t budget) {
        // A call handles one stage at most. The budget limits reading only: the parse and the bake
        // each run whole within a single call.
        switch (stage) {
            case Stage::Locate: {
                file = source.locate(name);
                if (file.empty()) return fail("no scene named \"" + name + "\"");
                in.open(file, std::ios::binary);
                if (!in) return fail(file + ": cannot be read");
                // The size is measured by seeking to the end; the stream must then go back to the
                // start before the first read.
                in.seekg(0, std::ios::end);
                size = static_cast<uint64_t>(in.tellg());
                in.seekg(0, std::ios::beg);
                text.reserve(size);
                stage = Stage::Read;
                return;
            }
            case Stage::Read: {
                std::string chunk(budget, '\0');
                in.read(chunk.data(), static_cast<std::streamsize>(budget));
                // Only the bytes really read are appended, as the last chunk is usually short: a
                // 600 KiB file arrives as 256, 256 and 88.
                text.append(chunk.data(), static_cast<size_t>(in.gcount()));
                // A short last read sets the fail bit along with end of file, so only bad() counts
                // as a read error here.
                if (in.bad()) return fail(file + ": cannot be read");
                // The size test ends a file that is an exact multiple of the budget without one
                // more empty read; eof covers a file that came out shorter than measured.
                if (in.eof() || text.size() >= size) stage = Stage::Parse;
                return;
            }
            case Stage::Parse: {
                std::string why;
                desc = source.loadText(text, file, why);
                // The raw text is no longer needed, so its memory is released before the bake.
                // Progress no longer depends on its length at this stage.
                text.clear();
                text.shrink_to_fit();
                if (!desc) return fail(why.empty() ? "scene \"" + name + "\" did not load" : why);
                stage = Stage::Bake;
                return;
            }
            case Stage::Bake:
                nav = nav::prepareNav(*desc);
                stage = Stage::Done;
                return;
            case Stage::Done:
            case Stage::Failed: return;
        }
    }
};

class SlicedLoad final : public PreparedLoad {
public:
    SlicedLoad(const SceneSource& s, std::string n) : p_(s, std::move(n)) {}
    void step() override { p_.work(kLoadSliceBytes); }
    float progress() const override { return p_.progress(); }
    bool failed() const override { return p_.stage == Preparation::Stage::Failed; }
    const std::string& errors() const override { return p_.errors; }
    bool ready() const override { return p_.stage == Preparation::Stage::Done && p_.desc; }
    // Moving the pointer out leaves it null, so ready() turns false afterwards.
    std::shared_ptr<const SceneDesc> take() override { return std::move(p_.desc); }
    std::shared_ptr<const nav::PreparedNav> takeNav() override { return std::move(p_.nav); }

private:
    Preparation p_;
};

class ThreadedLoad final : public PreparedLoad {
public:
    ThreadedLoad(const SceneSource& s, std::string n) : p_(s, std::move(n)) {
        // The thread starts in the constructor's body, when every member it uses has been
        // initialised.
        worker_ = std::thread([this] {
            // Cancelling is noticed only between steps, so a parse or bake under way runs to its
            // end first.
            while (!cancel_.load()) {
                {
                    std::lock_guard lock(m_);
                    p_.work(kLoadSliceBytes);
                    // Published through an atomic so that the main thread can show progress
                    // without reading the preparation.
                    progress_.store(p_.progress());
                    if (p_.stage == Preparation::Stage::Done || p_.stage == Preparation::Stage::Failed) break;
                }
            }
            finished_.store(true);
        });
    }
    ~ThreadedLoad() override {
        // The worker uses this object's members, so it must be joined before they go; destroying a
        // joinable std::thread would also end the program.
        cancel_.store(true);
        if (worker_.joinable()) worker_.join();
    }
    // The main thread only looks: the worker moves on by itself.
    void step() override {
        if (!finished_.load()) return;
        // The join makes all the worker's writes visible here, so from done_ on the preparation
        // can be read without a lock.
        if (worker_.joinable()) worker_.join();
        done_ = true;
    }
    // done_ is tested first, so the stage is not read while the worker may still be changing it.
    float progress() const override { return done_ && !failedNow() ? 1.0f : progress_.load(); }
    bool failed() const override { return done_ && failedNow(); }
    // Reads the text without a lock; ask only after failed() has returned true.
    const std::string& errors() const override { return p_.errors; }
    bool ready() const override { return done_ && p_.stage == Preparation::Stage::Done && p_.desc; }
    std::shared_ptr<const SceneDesc> take() override { return std::move(p_.desc); }
    std::shared_ptr<const nav::PreparedNav> takeNav() override { return std::move(p_.nav); }

private:
    bool failedNow() const { return p_.stage == Preparation::Stage::Failed; }

    Preparation p_;
    std::mutex m_;
    std::atomic<float> progress_{0};
    std::atomic<bool> finished_{false};
    std::atomic<bool> cancel_{false};
    bool done_ = false;  // main thread: the worker has been joined
    std::thread worker_;
};

}  // namespace

// The source is kept by reference, so it must stay alive until the returned load is destroyed.
std::unique_ptr<PreparedLoad> startPreparedLoad(const SceneSource& source, std::string name, bool threaded) {
    if (threaded) return std::make_unique<ThreadedLoad>(source, std::move(name));
    return std::make_unique<SlicedLoad>(source, std::move(name));
}

}  // namespace dusk::engine
