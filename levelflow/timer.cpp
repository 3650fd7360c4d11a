#include "levelflow/timer.h"

#include <cmath>
#include <string>

#include "platform/format.h"
#include "platform/services.h"

namespace dusk::game {

namespace {

// Whole seconds, halves to the even neighbour (2.5 -> 2, 3.5 -> 4) under the
// default rounding mode. The rounded value is written as a number, not cast to
// an integer type: a level may give a countdown more seconds than a 64-bit
// integer holds, and a zero is written without its sign either way.
std::string wholeSeconds(float seconds) {
    return dusk::formatFixed(std::nearbyint(static_cast<double>(seconds)), 0);
}

}  // namespace

void Timer::start() { timeLeft = totalTime; }

void Timer::update() {
    timeLeft -= dusk::Time::deltaTime();
    timerText.setText("Time Left: " + wholeSeconds(timeLeft));
    if (timeLeft <= 0) dusk::Log::write("Time is up!");
}

}  // namespace dusk::game
