#pragma once
// `EnemyControl`: the enemy's health and its label. Each hit (`CanAzalt`)
// takes 3 or 4; the label is written before the death test, so the last hit
// leaves it at 0 or below. At 0 or below the enemy is removed, `TXT` hidden,
// `C4` and `Code` shown.

#include <cstdint>
#include <tuple>

#include "platform/handles.h"
#include "platform/script.h"

namespace dusk::game {

class EnemyControl : public dusk::Script {
public:
    int32_t maxCan = 100;

private:
    int32_t suankiCan = 0;

public:
    dusk::Text canText;
    dusk::GameObject TXT;
    dusk::GameObject C4;
    dusk::GameObject Code;

    void start();
    void CanAzalt();

    static constexpr auto fields = std::tuple{
        dusk::field<&EnemyControl::maxCan>("maxCan"),
        dusk::field<&EnemyControl::suankiCan>("suankiCan", dusk::runtime),
        dusk::field<&EnemyControl::canText>("canText"),
        dusk::field<&EnemyControl::TXT>("TXT"),
        dusk::field<&EnemyControl::C4>("C4"),
        dusk::field<&EnemyControl::Code>("Code"),
    };
    static constexpr auto actions = std::tuple{
        dusk::action<&EnemyControl::CanAzalt>("CanAzalt"),
    };

private:
    void Öl();
    void GuncelleCanGrafikleri();
};

}  // namespace dusk::game
