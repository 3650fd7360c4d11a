#pragma once
// `Timer`: the countdown of a timed level, written as "Time Left: N" with N the
// time left rounded to a whole number, halves to the even one. It is not clamped
// and ends nothing: past zero the label goes negative and "Time is up!" is logged
// in every frame; the lever or the level's own content ends the run.

#include <tuple>

#include "platform/handles.h"
#include "platform/script.h"

namespace dusk::game {

class Timer : public dusk::Script {
public:
    float totalTime = 10;
    dusk::Text timerText;
    float timeLeft = 0;

    void start();
    void update();

    static constexpr auto fields = std::tuple{
        dusk::field<&Timer::totalTime>("totalTime"),
        dusk::field<&Timer::timerText>("timerText"),
        dusk::field<&Timer::timeLeft>("timeLeft", dusk::runtime),
    };
    static constexpr auto actions = std::tuple{};
};

}  // namespace dusk::game
