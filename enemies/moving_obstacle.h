#pragma once
// `MovingObstacle`: shuttles its object between two turning points at a set
// speed (the moving mannequins). A lock stops it by writing `speed` = 0.

#include <tuple>

#include "platform/handles.h"
#include "platform/math.h"
#include "platform/script.h"

namespace dusk::game {

class MovingObstacle : public dusk::Script {
public:
    float speed = 5.0f;  // 0 stops the obstacle where it is
    dusk::GameObject startPoint;
    dusk::GameObject endPoint;

private:
    // Turning points, read once when the script starts; the origin when a
    // point is missing.
    dusk::Vec3 start_;
    dusk::Vec3 end_;
    bool movingToEnd = true;

public:
    void start();
    void update();

    static constexpr auto fields = std::tuple{
        dusk::field<&MovingObstacle::speed>("speed"),
        dusk::field<&MovingObstacle::startPoint>("startPoint"),
        dusk::field<&MovingObstacle::endPoint>("endPoint"),
        dusk::field<&MovingObstacle::start_>("start", dusk::runtime),
        dusk::field<&MovingObstacle::end_>("end", dusk::runtime),
        dusk::field<&MovingObstacle::movingToEnd>("movingToEnd", dusk::runtime),
    };
};

}  // namespace dusk::game
