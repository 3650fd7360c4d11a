#pragma once
// `url`: opens the game's page in the phone's app store.

#include <string_view>
#include <tuple>

#include "platform/script.h"

namespace dusk::game {

class url : public dusk::Script {
public:
    /// The store's details page of the game's own package.
    static constexpr std::string_view storePage = "market://details?id=com.duskhouse.game";

    void Url();

    static constexpr auto fields = std::tuple{};
    static constexpr auto actions = std::tuple{
        dusk::action<&url::Url>("Url"),
    };
};

}  // namespace dusk::game
