#pragma once
// `Choice`: one answer of a dialog. `Select` shows the answer and hides the
// choice buttons; `toendsecond` seconds later the end shows and the dialog's
// panel goes. The end test does not look at the run flag: with no time left it
// ends in the first frame, chosen or not.

#include <tuple>

#include "platform/handles.h"
#include "platform/script.h"

namespace dusk::game {

class Choice : public dusk::Script {
public:
    dusk::GameObject ChoicePanel;
    dusk::GameObject Choice1;
    dusk::GameObject Choice2;
    dusk::GameObject Choice3;
    bool toend = false;
    float toendsecond = 0;
    dusk::GameObject ToEnd;
    dusk::GameObject DialogPanel;

    void update();
    void Select();

    static constexpr auto fields = std::tuple{
        dusk::field<&Choice::ChoicePanel>("ChoicePanel"),
        dusk::field<&Choice::Choice1>("Choice1"),
        dusk::field<&Choice::Choice2>("Choice2"),
        dusk::field<&Choice::Choice3>("Choice3"),
        dusk::field<&Choice::toend>("toend", dusk::runtime),
        dusk::field<&Choice::toendsecond>("toendsecond"),
        dusk::field<&Choice::ToEnd>("ToEnd"),
        dusk::field<&Choice::DialogPanel>("DialogPanel"),
    };
    static constexpr auto actions = std::tuple{
        dusk::action<&Choice::Select>("Select"),
    };
};

}  // namespace dusk::game
