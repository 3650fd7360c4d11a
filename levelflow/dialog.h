#pragma once
// `Dialog`: three lines, each for its own time, then the three choices. Each
// line's countdown waits for the line before, but its zero test does not: a
// line whose time is zero is passed in the first frame. Once the choices are
// reached they are shown again in every frame while the dialog is active.

#include <tuple>

#include "platform/handles.h"
#include "platform/script.h"

namespace dusk::game {

class Dialog : public dusk::Script {
public:
    dusk::GameObject Text1;
    dusk::GameObject Text2;
    dusk::GameObject Text3;
    dusk::GameObject Choice1;
    dusk::GameObject Choice2;
    dusk::GameObject Choice3;
    float secondone = 0;
    float secondtwo = 0;
    float secondthree = 0;
    bool texttwo = false;
    bool textthree = false;
    bool choices = false;

    void update();

    static constexpr auto fields = std::tuple{
        dusk::field<&Dialog::Text1>("Text1"),
        dusk::field<&Dialog::Text2>("Text2"),
        dusk::field<&Dialog::Text3>("Text3"),
        dusk::field<&Dialog::Choice1>("Choice1"),
        dusk::field<&Dialog::Choice2>("Choice2"),
        dusk::field<&Dialog::Choice3>("Choice3"),
        dusk::field<&Dialog::secondone>("secondone"),
        dusk::field<&Dialog::secondtwo>("secondtwo"),
        dusk::field<&Dialog::secondthree>("secondthree"),
        dusk::field<&Dialog::texttwo>("texttwo", dusk::runtime),
        dusk::field<&Dialog::textthree>("textthree", dusk::runtime),
        dusk::field<&Dialog::choices>("choices", dusk::runtime),
    };
    static constexpr auto actions = std::tuple{};
};

}  // namespace dusk::game
