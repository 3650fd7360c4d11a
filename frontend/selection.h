/*
 * Offers four actions without parameters, one for each sub-panel, which all go through one private
 * helper.
 */
#pragma once
// `selection`: opens one of four sub-panels in place of the panel `pns`.

#include <tuple>

#include "platform/handles.h"
#include "platform/script.h"

namespace dusk::game {

class selection : public dusk::Script {
public:
    dusk::GameObject pnl;
    dusk::GameObject pnl_1;
    dusk::GameObject pnl_2;
    dusk::GameObject pnl_3;
    dusk::GameObject pns;  // the panel the sub-panels replace

    void slct();
    void slct_1();
    void slct_2();
    void slct_3();

    static constexpr auto fields = std::tuple{
        dusk::field<&selection::pnl>("pnl"),
        dusk::field<&selection::pnl_1>("pnl_1"),
        dusk::field<&selection::pnl_2>("pnl_2"),
        dusk::field<&selection::pnl_3>("pnl_3"),
        dusk::field<&selection::pns>("pns"),
    };
    // `open` is not listed, since it needs a panel as its argument; the four actions supply it.
    static constexpr auto actions = std::tuple{
        dusk::action<&selection::slct>("slct"),
        dusk::action<&selection::slct_1>("slct_1"),
        dusk::action<&selection::slct_2>("slct_2"),
        dusk::action<&selection::slct_3>("slct_3"),
    };

private:
    // Touches only the given panel and `pns`; the other sub-panels keep whatever state they had.
    void open(const dusk::GameObject& panel);
};

}  // namespace dusk::game
