#include "enemies/hareket.h"

#include "enemies/step_towards.h"
#include "platform/math.h"
#include "platform/services.h"

namespace dusk::game {

void Hareket::update() {
    if (noktalar.empty()) return;  // nothing to walk to
    const int n = static_cast<int>(noktalar.size());
    // The index only ever comes from the wrap below; keep it in range anyway.
    if (hedefIndex < 0 || hedefIndex >= n) hedefIndex = 0;

    const dusk::Vec3 goal = noktalar[hedefIndex].position();
    const dusk::Transform self = transform();
    self.setPosition(stepTowards(self.position(), goal, hiz * dusk::Time::deltaTime()));
    if (samePoint(self.position(), goal)) hedefIndex = (hedefIndex + 1) % n;
}

}  // namespace dusk::game
