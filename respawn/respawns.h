#pragma once
// `respawns`: the parkour course's respawn volume. Whatever falls in puts the
// player at the start point and then at the point of each checkpoint flag
// that is set, in flag order, so the highest flag decides; each of those
// moves counts a death. The rotation is never changed.

#include <tuple>

#include "platform/handles.h"
#include "platform/script.h"

namespace dusk::game {

class CheckPoint;
class FiveIntersitial;

class respawns : public dusk::Script {
public:
    dusk::Transform Player;
    dusk::Transform RespawnPoint;
    dusk::Transform RespawnPoint1;
    dusk::Transform RespawnPoint2;
    dusk::Transform RespawnPoint3;
    dusk::Transform RespawnPoint4;
    dusk::Transform RespawnPoint5;
    dusk::Ref<FiveIntersitial> count;
    dusk::Ref<CheckPoint> check;
    dusk::Ref<CheckPoint> check1;
    dusk::Ref<CheckPoint> check2;
    dusk::Ref<CheckPoint> check3;
    dusk::Ref<CheckPoint> check4;

    void onTriggerEnter(dusk::Collider other);

private:
    void moveTo(const dusk::Transform& point);

public:
    static constexpr auto fields = std::tuple{
        dusk::field<&respawns::Player>("Player"),
        dusk::field<&respawns::RespawnPoint>("RespawnPoint"),
        dusk::field<&respawns::RespawnPoint1>("RespawnPoint1"),
        dusk::field<&respawns::RespawnPoint2>("RespawnPoint2"),
        dusk::field<&respawns::RespawnPoint3>("RespawnPoint3"),
        dusk::field<&respawns::RespawnPoint4>("RespawnPoint4"),
        dusk::field<&respawns::RespawnPoint5>("RespawnPoint5"),
        dusk::field<&respawns::count>("count"),
        dusk::field<&respawns::check>("check"),
        dusk::field<&respawns::check1>("check1"),
        dusk::field<&respawns::check2>("check2"),
        dusk::field<&respawns::check3>("check3"),
        dusk::field<&respawns::check4>("check4"),
    };
};

}  // namespace dusk::game
