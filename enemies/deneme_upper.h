#pragma once
// `Deneme`: a volume that sets an `Enemy`'s chase distance when anything
// walks into it (no tag test). Leaving restores nothing.

#include <cstdint>
#include <tuple>

#include "enemies/enemy.h"
#include "platform/handles.h"
#include "platform/script.h"

namespace dusk::game {

class Deneme : public dusk::Script {
public:
    dusk::Ref<Enemy> enemy;
    int32_t howmuch = 0;

    void onTriggerEnter(dusk::Collider other);

    static constexpr auto fields = std::tuple{
        dusk::field<&Deneme::enemy>("enemy"),
        dusk::field<&Deneme::howmuch>("howmuch"),
    };
};

}  // namespace dusk::game
