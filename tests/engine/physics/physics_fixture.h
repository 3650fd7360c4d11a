#pragma once
// The engine in-process on scenes held in memory, with `Touch`, a script that
// logs its trigger and collision hooks ("tag enter other", "tag begin other
// 0.12" with the speed of the relative velocity) and offers actions that poke
// its body and collider.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/engine.h"
#include "platform/format.h"
#include "platform/physics.h"
#include "platform/services.h"
#include "tests/engine/core/engine_fixture.h"

namespace dusk::test {

class Touch : public dusk::Script {
public:
    std::string tag;
    bool logStay = true;
    dusk::Vec3 push;  // for Force and Impulse

    void onTriggerEnter(dusk::Collider c) { log("enter", c); }
    void onTriggerStay(dusk::Collider c) {
        if (logStay) log("stay", c);
    }
    void onTriggerExit(dusk::Collider c) { log("exit", c); }
    void onCollisionBegin(const dusk::Collision& c) { logHit("begin", c); }
    void onCollisionEnd(const dusk::Collision& c) { logHit("end", c); }

    void Force() { body().addForce(push); }
    void Impulse() { body().addForce(push, dusk::ForceMode::Impulse); }
    void Kinematic() { body().setKinematic(true); }
    void Dynamic() { body().setKinematic(false); }
    void MakeTrigger() { gameObject().getComponent<dusk::Collider>().setTrigger(true); }
    void MakeSolid() { gameObject().getComponent<dusk::Collider>().setTrigger(false); }

    static constexpr auto fields = std::tuple{
        dusk::field<&Touch::tag>("tag"),
        dusk::field<&Touch::logStay>("logStay"),
        dusk::field<&Touch::push>("push"),
    };
    static constexpr auto actions = std::tuple{
        dusk::action<&Touch::Force>("Force"),         dusk::action<&Touch::Impulse>("Impulse"),
        dusk::action<&Touch::Kinematic>("Kinematic"), dusk::action<&Touch::Dynamic>("Dynamic"),
        dusk::action<&Touch::MakeTrigger>("MakeTrigger"), dusk::action<&Touch::MakeSolid>("MakeSolid"),
    };

private:
    dusk::Rigidbody body() const { return gameObject().getComponent<dusk::Rigidbody>(); }
    void log(const char* what, const dusk::Collider& c) {
        dusk::Log::write(tag + " " + what + " " + c.gameObject().id());
    }
    void logHit(const char* what, const dusk::Collision& c) {
        dusk::Log::write(tag + " " + what + " " + c.gameObject.id() + " " +
                         dusk::formatFixed(c.relativeVelocity.length(), 2));
    }
};

/// The engine fixture with Touch registered too, opening scenes of objects.
struct PhysicsFixture : EngineFixture {
    PhysicsFixture();

    /// A scene of `objects` (the JSON inside "objects": [ ... ]) and `extra`
    /// top-level keys, opened at once.
    void open(const std::string& objects, const std::string& extra = "");
};

}  // namespace dusk::test
