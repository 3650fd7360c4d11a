#pragma once
// `OyuncuKontrol`: the shooter. Each press of the shoot input (virtual mouse
// button 0) copies the bullet template at the muzzle and gives it an impulse
// of 22 along the muzzle's forward direction; no ammunition, no rate limit.
// Its own object running into the enemy hurts the enemy too.

#include <tuple>

#include "platform/handles.h"
#include "platform/script.h"

namespace dusk::game {

class OyuncuKontrol : public dusk::Script {
public:
    dusk::Transform silahNoktasi;  // the muzzle
    dusk::Template mermiPrefab;    // the bullet: a rigid body, and a `MermiYokEtme`

    void update();
    void onCollisionBegin(const dusk::Collision& collision);

    static constexpr auto fields = std::tuple{
        dusk::field<&OyuncuKontrol::silahNoktasi>("silahNoktasi"),
        dusk::field<&OyuncuKontrol::mermiPrefab>("mermiPrefab"),
    };

private:
    void AtesEt();
};

}  // namespace dusk::game
