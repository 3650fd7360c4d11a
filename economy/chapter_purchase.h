#pragma once
// What the four chapter locks share: a locked button until bought, a
// confirmation panel that spends the price from the wallet, and a flag in the
// store that keeps the chapter bought for good. Each lock is its own class
// (`Openable`, `Openable1`...) naming its flag; this base is not a script of
// its own and is never registered.

#include <cstdint>
#include <string_view>
#include <tuple>

#include "platform/handles.h"
#include "platform/script.h"

namespace dusk::game {

class MainKey;

class ChapterPurchase : public dusk::Script {
public:
    dusk::GameObject PanelOpened;  // the confirmation panel
    dusk::GameObject PanelClosed;  // shown while the panel is closed
    int32_t amountToBuy = 0;       // the price in keys
    dusk::Ref<MainKey> Key;
    dusk::GameObject Button_Space;   // the playable button, once bought
    dusk::GameObject Button_Before;  // the locked button, until bought

    void update();
    void Click();
    void Yes();
    void No();

    static constexpr auto fields = std::tuple{
        dusk::field<&ChapterPurchase::PanelOpened>("PanelOpened"),
        dusk::field<&ChapterPurchase::PanelClosed>("PanelClosed"),
        dusk::field<&ChapterPurchase::amountToBuy>("amountToBuy"),
        dusk::field<&ChapterPurchase::Key>("Key"),
        dusk::field<&ChapterPurchase::Button_Space>("Button_Space"),
        dusk::field<&ChapterPurchase::Button_Before>("Button_Before"),
    };
    static constexpr auto actions = std::tuple{
        dusk::action<&ChapterPurchase::Click>("Click"),
        dusk::action<&ChapterPurchase::Yes>("Yes"),
        dusk::action<&ChapterPurchase::No>("No"),
    };

protected:
    explicit ChapterPurchase(std::string_view flag) : flag_(flag) {}

private:
    std::string_view flag_;  // the store key that marks the chapter bought
};

}  // namespace dusk::game
