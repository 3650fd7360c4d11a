#pragma once
// `deneme`: a button that hands out 1 to 9 keys without an advert (not the
// enemy's `Deneme`, a different class).

#include <tuple>

#include "platform/script.h"

namespace dusk::game {

class MainKey;

class deneme : public dusk::Script {
public:
    dusk::Ref<MainKey> Key;

    void Get();

    static constexpr auto fields = std::tuple{
        dusk::field<&deneme::Key>("Key"),
    };
    static constexpr auto actions = std::tuple{
        dusk::action<&deneme::Get>("Get"),
    };
};

}  // namespace dusk::game
