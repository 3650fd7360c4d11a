#include "enemies/moving_obstacle.h"

#include "enemies/step_towards.h"
#include "platform/services.h"

namespace dusk::game {

void MovingObstacle::start() {
    // Both points or neither: a half-set pair leaves the obstacle heading for
    // the origin.
    if (startPoint.valid() && endPoint.valid()) {
        start_ = startPoint.transform().position();
        end_ = endPoint.transform().position();
    }
}

void MovingObstacle::update() {
    const dusk::Transform self = transform();
    const float step = speed * dusk::Time::deltaTime();
    if (movingToEnd) {
        self.setPosition(stepTowards(self.position(), end_, step));
        if (samePoint(self.position(), end_)) movingToEnd = false;
    } else {
        self.setPosition(stepTowards(self.position(), start_, step));
        if (samePoint(self.position(), start_)) movingToEnd = true;
    }
}

}  // namespace dusk::game
