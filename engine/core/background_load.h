#pragma once
// A background scene load prepared away from the frame: on a worker thread,
// or in slices on the main thread where there are no threads. Either way the
// engine polls it once per frame at the end of the frame and switches the
// scene in on the main thread once it is ready.
//
// Preparing is: find the file, read it in chunks (progress follows the bytes
// read), parse and validate it, then bake its navigation mesh (the last parts
// of the progress).

#include <memory>
#include <string>

namespace dusk::engine {

class SceneSource;
struct SceneDesc;
namespace nav {
struct PreparedNav;
}

class PreparedLoad {
public:
    virtual ~PreparedLoad() = default;
    /// Called once per frame on the main thread. A sliced load does one
    /// slice of work here; a threaded one only looks.
    virtual void step() = 0;
    /// 0..1, never falling.
    virtual float progress() const = 0;
    virtual bool failed() const = 0;
    virtual const std::string& errors() const = 0;
    virtual bool ready() const = 0;
    /// The prepared scene, once ready (and only once).
    virtual std::shared_ptr<const SceneDesc> take() = 0;
    /// Its navigation mesh, baked with it (once ready, and only once).
    virtual std::shared_ptr<const nav::PreparedNav> takeNav() = 0;
};

/// Bytes a sliced load reads per frame.
inline constexpr size_t kLoadSliceBytes = 256 * 1024;

std::unique_ptr<PreparedLoad> startPreparedLoad(const SceneSource& source, std::string name, bool threaded);

}  // namespace dusk::engine
