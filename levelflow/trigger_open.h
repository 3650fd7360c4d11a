#pragma once
// `TriggerOpen`: a volume that switches two things on when anything enters, and
// with `AfterDestroy` switches itself off after that.

#include <tuple>

#include "platform/handles.h"
#include "platform/script.h"

namespace dusk::game {

class TriggerOpen : public dusk::Script {
public:
    dusk::GameObject OpenableThing;
    dusk::GameObject Fall_1;
    bool AfterDestroy = false;
    dusk::GameObject OwnTrigger;

    void onTriggerEnter(dusk::Collider other);

    static constexpr auto fields = std::tuple{
        dusk::field<&TriggerOpen::OpenableThing>("OpenableThing"),
        dusk::field<&TriggerOpen::Fall_1>("Fall_1"),
        dusk::field<&TriggerOpen::AfterDestroy>("AfterDestroy"),
        dusk::field<&TriggerOpen::OwnTrigger>("OwnTrigger"),
    };
    static constexpr auto actions = std::tuple{};
};

}  // namespace dusk::game
