/*
 * Each action passes its own panel to one helper, which shows it and hides `pns`.
 */
#include "frontend/selection.h"

namespace dusk::game {

void selection::open(const dusk::GameObject& panel) {
    panel.setActive(true);
    pns.setActive(false);
}

void selection::slct() { open(pnl); }
void selection::slct_1() { open(pnl_1); }
void selection::slct_2() { open(pnl_2); }
void selection::slct_3() { open(pnl_3); }

}  // namespace dusk::game
