#pragma once
// `destroy`: a key pickup. Whatever enters its volume adds one key to the
// wallet, which is stored at once, and the pickup object `Key` is removed.

#include <tuple>

#include "platform/handles.h"
#include "platform/script.h"

namespace dusk::game {

class MainKey;

class destroy : public dusk::Script {
public:
    dusk::GameObject Key;  // the pickup that goes
    dusk::Ref<MainKey> keys;

    void onTriggerEnter(dusk::Collider other);

    static constexpr auto fields = std::tuple{
        dusk::field<&destroy::Key>("Key"),
        dusk::field<&destroy::keys>("keys"),
    };
};

}  // namespace dusk::game
