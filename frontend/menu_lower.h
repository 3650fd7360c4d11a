#pragma once
// `menu`: the main menu proper. A start button leads to level selection, an
// options panel, a quit button, and fifteen level buttons (four day, four
// night, four space, three story levels), each of which shows its own loading
// panel. The actions only hide and show the panels named in the fields, in a
// fixed order; loading is the loader's business on each panel.

#include <tuple>

#include "platform/handles.h"
#include "platform/script.h"

namespace dusk::game {

class menu : public dusk::Script {
public:
    dusk::GameObject menuday;   // main panel
    dusk::GameObject select;    // level selection screen
    dusk::GameObject select_1;
    dusk::GameObject select_2;
    dusk::GameObject select_3;
    dusk::GameObject select_4;
    dusk::GameObject select_5;
    dusk::GameObject load1;     // day level loading panels
    dusk::GameObject load1_a;
    dusk::GameObject load1_s;
    dusk::GameObject load1_b;
    dusk::GameObject load2;     // night level loading panels
    dusk::GameObject load2_a;
    dusk::GameObject load2_s;
    dusk::GameObject load2_b;
    dusk::GameObject load3_a;   // first three space levels
    dusk::GameObject load3_b;
    dusk::GameObject load3_c;
    dusk::GameObject load4_a;   // story levels
    dusk::GameObject load4_b;
    dusk::GameObject load4_s;
    dusk::GameObject load_3space;  // fourth space level
    dusk::GameObject options;
    dusk::GameObject Key;       // the menu's key counter
    dusk::GameObject selects;
    dusk::GameObject selectsa;
    dusk::GameObject selectsas;

    void Quit();
    void StartGame();
    void Options();
    void OptionsBack();
    void Day();
    void Day_1();
    void Day_2();
    void Day_3();
    void Night();
    void Night_1();
    void Night_2();
    void Night_3();
    void Space_1();
    void Space_2();
    void Space_3();
    void Space_4();
    void Story_1();
    void Story_2();
    void Story_3();

    static constexpr auto fields = std::tuple{
        dusk::field<&menu::menuday>("menuday"),
        dusk::field<&menu::select>("select"),
        dusk::field<&menu::select_1>("select_1"),
        dusk::field<&menu::select_2>("select_2"),
        dusk::field<&menu::select_3>("select_3"),
        dusk::field<&menu::select_4>("select_4"),
        dusk::field<&menu::select_5>("select_5"),
        dusk::field<&menu::load1>("load1"),
        dusk::field<&menu::load1_a>("load1_a"),
        dusk::field<&menu::load1_s>("load1_s"),
        dusk::field<&menu::load1_b>("load1_b"),
        dusk::field<&menu::load2>("load2"),
        dusk::field<&menu::load2_a>("load2_a"),
        dusk::field<&menu::load2_s>("load2_s"),
        dusk::field<&menu::load2_b>("load2_b"),
        dusk::field<&menu::load3_a>("load3_a"),
        dusk::field<&menu::load3_b>("load3_b"),
        dusk::field<&menu::load3_c>("load3_c"),
        dusk::field<&menu::load4_a>("load4_a"),
        dusk::field<&menu::load4_b>("load4_b"),
        dusk::field<&menu::load4_s>("load4_s"),
        dusk::field<&menu::load_3space>("load_3space"),
        dusk::field<&menu::options>("options"),
        dusk::field<&menu::Key>("Key"),
        dusk::field<&menu::selects>("selects"),
        dusk::field<&menu::selectsa>("selectsa"),
        dusk::field<&menu::selectsas>("selectsas"),
    };
    static constexpr auto actions = std::tuple{
        dusk::action<&menu::Quit>("Quit"),
        dusk::action<&menu::StartGame>("StartGame"),
        dusk::action<&menu::Options>("Options"),
        dusk::action<&menu::OptionsBack>("OptionsBack"),
        dusk::action<&menu::Day>("Day"),
        dusk::action<&menu::Day_1>("Day_1"),
        dusk::action<&menu::Day_2>("Day_2"),
        dusk::action<&menu::Day_3>("Day_3"),
        dusk::action<&menu::Night>("Night"),
        dusk::action<&menu::Night_1>("Night_1"),
        dusk::action<&menu::Night_2>("Night_2"),
        dusk::action<&menu::Night_3>("Night_3"),
        dusk::action<&menu::Space_1>("Space_1"),
        dusk::action<&menu::Space_2>("Space_2"),
        dusk::action<&menu::Space_3>("Space_3"),
        dusk::action<&menu::Space_4>("Space_4"),
        dusk::action<&menu::Story_1>("Story_1"),
        dusk::action<&menu::Story_2>("Story_2"),
        dusk::action<&menu::Story_3>("Story_3"),
    };

private:
    // Every level button does the same four steps with its own objects.
    void chooseLevel(const dusk::GameObject& first, const dusk::GameObject& second,
                     const dusk::GameObject& loadingPanel);
};

}  // namespace dusk::game
