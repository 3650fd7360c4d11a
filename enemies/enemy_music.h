#pragma once
// `EnemyMusic`: plays its sound while the player is within a set distance of
// this object and stops it farther away, asking the source every frame.

#include <tuple>

#include "platform/audio.h"
#include "platform/handles.h"
#include "platform/script.h"

namespace dusk::game {

class EnemyMusic : public dusk::Script {
public:
    dusk::Transform player;
    float musicDistance = 10.0f;  // plays while the player is closer than this
    dusk::AudioSource audioSource;

    void update();

    static constexpr auto fields = std::tuple{
        dusk::field<&EnemyMusic::player>("player"),
        dusk::field<&EnemyMusic::musicDistance>("musicDistance"),
        dusk::field<&EnemyMusic::audioSource>("audioSource"),
    };
};

}  // namespace dusk::game
