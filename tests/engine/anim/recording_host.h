#pragma once
// A host that writes down every call an animation component makes, one short
// line each, so a test can compare the whole sequence.

#include <cstdio>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/anim/anim_host.h"

namespace dusk::engine::anim::test {

class RecordingHost : public AnimHost {
public:
    std::vector<std::string> calls;
    /// Runs inside fireEvent, after the call is recorded (a script's action).
    std::function<void(std::string_view action)> onEvent;
    /// Leave poses out of `calls` (tests about events and traces).
    bool recordPoses = true;

    void animPlay(std::string_view name) override { calls.push_back("play " + std::string(name)); }
    void animParam(std::string_view name, bool value) override {
        calls.push_back("param " + std::string(name) + (value ? " true" : " false"));
    }
    void animEnabled(bool enabled) override { calls.push_back(enabled ? "enabled true" : "enabled false"); }
    void error(std::string_view message) override { calls.push_back("error " + std::string(message)); }
    void fireEvent(std::string_view script, std::string_view action) override {
        calls.push_back("event " + std::string(script) + "." + std::string(action));
        if (onEvent) onEvent(action);
    }
    void setLocalPose(std::string_view path, TrackProperty property, Vec3 value) override {
        if (!recordPoses) return;
        static constexpr const char* names[] = {"position", "rotation", "scale"};
        char buf[96];
        std::snprintf(buf, sizeof buf, " %s %g %g %g", names[static_cast<int>(property)], value.x, value.y, value.z);
        calls.push_back("pose '" + std::string(path) + "'" + buf);
    }

    /// The calls so far, then forgets them.
    std::vector<std::string> take() {
        std::vector<std::string> out;
        out.swap(calls);
        return out;
    }
};

}  // namespace dusk::engine::anim::test
