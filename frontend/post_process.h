#pragma once
// `PostProcess`: the answers of the post-processing confirmation panel. Yes
// swaps the plain camera for the camera with the effects: the plain one's
// Camera is switched off (its object stays, with whatever hangs below it) and
// the post camera's object is shown.

#include <tuple>

#include "platform/handles.h"
#include "platform/script.h"

namespace dusk::game {

class PostProcess : public dusk::Script {
public:
    dusk::GameObject Panel;    // the confirmation panel
    dusk::GameObject OFF_BTN;  // switches post-processing off; shown while on
    dusk::GameObject ON_BTN;   // switches it on; shown while off
    dusk::Camera NormalCamera;
    dusk::GameObject PostCamera;

    void NO();
    void YES();

    static constexpr auto fields = std::tuple{
        dusk::field<&PostProcess::Panel>("Panel"),
        dusk::field<&PostProcess::OFF_BTN>("OFF_BTN"),
        dusk::field<&PostProcess::ON_BTN>("ON_BTN"),
        dusk::field<&PostProcess::NormalCamera>("NormalCamera"),
        dusk::field<&PostProcess::PostCamera>("PostCamera"),
    };
    static constexpr auto actions = std::tuple{
        dusk::action<&PostProcess::NO>("NO"),
        dusk::action<&PostProcess::YES>("YES"),
    };
};

}  // namespace dusk::game
