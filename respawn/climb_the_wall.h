#pragma once
// `ClimbTheWall`: a button that lifts the player to the top of a wall behind
// a 2-second black screen. The HUD stays as it is and no death is counted.

#include <tuple>

#include "platform/handles.h"
#include "platform/script.h"

namespace dusk::game {

class ClimbTheWall : public dusk::Script {
public:
    dusk::GameObject BlackScreen;
    dusk::Transform Player;
    dusk::Transform SpawnPoint;

    void ClimbTheWallPlease();

private:
    void CloseObject();

public:
    static constexpr auto fields = std::tuple{
        dusk::field<&ClimbTheWall::BlackScreen>("BlackScreen"),
        dusk::field<&ClimbTheWall::Player>("Player"),
        dusk::field<&ClimbTheWall::SpawnPoint>("SpawnPoint"),
    };
    static constexpr auto actions = std::tuple{
        dusk::action<&ClimbTheWall::ClimbTheWallPlease>("ClimbTheWallPlease"),
        dusk::action<&ClimbTheWall::CloseObject>("CloseObject", dusk::Access::Private),
    };
};

}  // namespace dusk::game
