#pragma once
// `Hareket`: walks its object round a closed loop of points at constant
// speed. The points are read every frame, so moving one bends the path at
// once.

#include <tuple>
#include <vector>

#include "platform/handles.h"
#include "platform/script.h"

namespace dusk::game {

class Hareket : public dusk::Script {
public:
    std::vector<dusk::Transform> noktalar;  // the loop, in order
    float hiz = 5.0f;

private:
    int hedefIndex = 0;  // the point being approached

public:
    void update();

    static constexpr auto fields = std::tuple{
        dusk::field<&Hareket::noktalar>("noktalar"),
        dusk::field<&Hareket::hiz>("hiz"),
        dusk::field<&Hareket::hedefIndex>("hedefIndex", dusk::runtime),
    };
};

}  // namespace dusk::game
