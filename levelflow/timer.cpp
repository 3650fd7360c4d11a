#include "levelflow/timer.h"

#include <cmath>
#include <string>

#include "platform/services.h"

namespace dusk::game {

namespace {

// Whole seconds, halves to the even neighbour (2.5 -> 2, 3.5 -> 4) under the
// default rounding mode; the integer conversion drops the sign of a zero.
std::string wholeSeconds(float seconds) {
    return std::to_string(static_cast<long long>(std::nearbyint(static_cast<double>(seconds))));
}

}  // namespace

void Timer::start() { timeLeft = totalTime; }

void Timer::update() {
    timeLeft -= dusk::Time::deltaTime();
    timerText.setText("Time Left: " + wholeSeconds(timeLeft));
    if (timeLeft <= 0) dusk::Log::write("Time is up!");
}

}  // namespace dusk::game
