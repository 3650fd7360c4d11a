#pragma once
// `crowbar`: the carried crowbar's use point (not the fixed pick-up
// `Crowbar`). While the crowbar flag is raised, the crowbar's use volume is
// shown; while it is lowered the volume and its use button are hidden. What
// shows the button is the volume's own business.

#include <tuple>

#include "platform/handles.h"
#include "platform/script.h"

namespace dusk::game {

class PickUpScript;

class crowbar : public dusk::Script {
public:
    dusk::Ref<PickUpScript> pickUp;
    dusk::GameObject trigger_1;  // the use volume
    dusk::GameObject button;     // the on-screen use button

    void update();

    static constexpr auto fields = std::tuple{
        dusk::field<&crowbar::pickUp>("pickUp"),
        dusk::field<&crowbar::trigger_1>("trigger_1"),
        dusk::field<&crowbar::button>("button"),
    };
    static constexpr auto actions = std::tuple{};
};

}  // namespace dusk::game
