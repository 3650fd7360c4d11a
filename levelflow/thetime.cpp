/*
 * Switches scene objects between play, the end panel and a loading panel; OpenPanel hides the
 * controls and no method here shows them again.
 */
#include "levelflow/thetime.h"

namespace dusk::game {

void thetime::OpenPanel() {
    // Each call copies afresh, so a second one replaces the first time.
    TextTheLast.setText(texts.text());
    Panel.setActive(true);
    TheText.setActive(false);
    joystick.setActive(false);
    look.setActive(false);
    jump.setActive(false);
    sprint.setActive(false);
    paus.setActive(false);
    use.setActive(false);
}

void thetime::MainMenu() {
    Keys.setActive(false);
    LoadingScreen.setActive(true);
    Panel.setActive(false);
}

void thetime::NextLevel() {
    Keys.setActive(false);
    LoadingScreen_1.setActive(true);
    Panel.setActive(false);
}

void thetime::PlayAgain() {
    Keys.setActive(false);
    LoadingScreen_1.setActive(true);
    Panel.setActive(false);
}

}  // namespace dusk::game
