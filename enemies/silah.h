#pragma once
// `Silah`: an object that bounces once off each obstacle (tag "Engel") and
// passes through it from then on.

#include <tuple>

#include "platform/handles.h"
#include "platform/script.h"

namespace dusk::game {

class Silah : public dusk::Script {
public:
    void onCollisionBegin(const dusk::Collision& collision);

    static constexpr auto fields = std::tuple{};
};

}  // namespace dusk::game
