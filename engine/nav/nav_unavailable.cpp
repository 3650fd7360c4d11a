// The web build has no navigation backend yet: Detour is native-only here.
// Agents stand where they are placed and say so once, rather than walking
// paths that were never computed.
#include "engine/nav/nav_backend.h"

#include <cstdio>
#include <map>

namespace dusk::engine::nav {

namespace {

void sayOnce() {
    static bool said = false;
    if (said) return;
    said = true;
    std::fprintf(stderr, "navigation: not available in the web build yet; agents stand still\n");
}

class Standing final : public Backend {
public:
    void setMesh(std::shared_ptr<const BakedMesh>) override {}
    int addAgent(Vec3 position, const AgentParams&) override {
        sayOnce();
        agents_[next_] = position;
        return next_++;
    }
    void removeAgent(int agent) override { agents_.erase(agent); }
    void setDestination(int, Vec3) override {}
    void setSpeed(int, float) override {}
    void warp(int agent, Vec3 position) override { agents_[agent] = position; }
    void step(float) override {}
    AgentPose pose(int agent) const override {
        AgentPose p;
        if (auto it = agents_.find(agent); it != agents_.end()) p.position = it->second;
        return p;
    }
    float remainingDistance(int) const override { return 0; }
    std::vector<Vec3> findPath(Vec3, Vec3) const override { return {}; }
    void setDoorOpen(int, bool) override {}

private:
    std::map<int, Vec3> agents_;
    int next_ = 0;
};

}  // namespace

std::shared_ptr<const BakedMesh> bakeMesh(const Geometry&, const BakeSettings&) { return nullptr; }

std::unique_ptr<Backend> makeBackend(int) { return std::make_unique<Standing>(); }

}  // namespace dusk::engine::nav
