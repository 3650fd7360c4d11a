#pragma once
// `tvOpen`: the television. Its buttons swap the model shown and which volume
// and button are active.

#include <tuple>

#include "platform/handles.h"
#include "platform/script.h"

namespace dusk::game {

class tvOpen : public dusk::Script {
public:
    dusk::GameObject RetroTV;   // shown before Open
    dusk::GameObject RetroTV1;  // shown after Open
    dusk::GameObject CloseTrigger;
    dusk::GameObject OpenTrigger;
    dusk::GameObject BTN_Open;   // bound to Open
    dusk::GameObject BTN_Close;  // bound to Close

    void Open();
    void Close();

    static constexpr auto fields = std::tuple{
        dusk::field<&tvOpen::RetroTV>("RetroTV"),
        dusk::field<&tvOpen::RetroTV1>("RetroTV1"),
        dusk::field<&tvOpen::CloseTrigger>("CloseTrigger"),
        dusk::field<&tvOpen::OpenTrigger>("OpenTrigger"),
        dusk::field<&tvOpen::BTN_Open>("BTN_Open"),
        dusk::field<&tvOpen::BTN_Close>("BTN_Close"),
    };
    static constexpr auto actions = std::tuple{
        dusk::action<&tvOpen::Open>("Open"),
        dusk::action<&tvOpen::Close>("Close"),
    };
};

}  // namespace dusk::game
