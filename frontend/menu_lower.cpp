/*
 * Moves the player between menu panels by switching objects on and off. `StartGame` and `Options`
 * both leave `menuday`, but only `OptionsBack` returns to it here. The level buttons all go
 * through `chooseLevel`, differing only in the objects they pass.
 */
#include "frontend/menu_lower.h"

#include "platform/services.h"

namespace dusk::game {

void menu::Quit() { dusk::Application::quit(); }

void menu::StartGame() {
    menuday.setActive(false);
    select.setActive(true);
}

void menu::Options() {
    menuday.setActive(false);
    options.setActive(true);
}

void menu::OptionsBack() {
    menuday.setActive(true);
    options.setActive(false);
}

// Hides the two objects passed in, shows the loading panel and hides `Key`, which is common to all
// levels. `Day_2`, for example, hides `select` and `select_3`, then shows `load1_s`.
void menu::chooseLevel(const dusk::GameObject& first, const dusk::GameObject& second,
                       const dusk::GameObject& loadingPanel) {
    first.setActive(false);
    second.setActive(false);
    // Showing the panel for the first time starts its loader.
    loadingPanel.setActive(true);
    Key.setActive(false);
}

void menu::Day() { chooseLevel(select, select_1, load1); }
void menu::Day_1() { chooseLevel(select, select_2, load1_a); }
void menu::Day_2() { chooseLevel(select, select_3, load1_s); }
void menu::Day_3() { chooseLevel(select, select_4, load1_b); }
void menu::Night() { chooseLevel(select, select_1, load2); }
void menu::Night_1() { chooseLevel(select, select_2, load2_a); }
void menu::Night_2() { chooseLevel(select, select_3, load2_s); }
void menu::Night_3() { chooseLevel(select, select_4, load2_b); }
// The space levels share `select_4` as second object, but the first one varies with the button.
void menu::Space_1() { chooseLevel(selects, select_4, load3_a); }
void menu::Space_2() { chooseLevel(selectsa, select_4, load3_b); }
void menu::Space_3() { chooseLevel(selectsas, select_4, load3_c); }
// Space_4 leaves the same page as Space_3.
void menu::Space_4() { chooseLevel(selectsas, select_4, load_3space); }
// The story buttons leave selectsa, the same object as Space_2.
void menu::Story_1() { chooseLevel(selectsa, select_5, load4_a); }
void menu::Story_2() { chooseLevel(selectsa, select_5, load4_b); }
void menu::Story_3() { chooseLevel(selectsa, select_5, load4_s); }

}  // namespace dusk::game
