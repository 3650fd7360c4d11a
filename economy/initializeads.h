#pragma once
// `Initializeads`: starts the advertising SDK with the application key, loads
// the banner at the top of the screen and passes the application's pause and
// resume on to the SDK.

#include <string>
#include <tuple>

#include "platform/script.h"

namespace dusk::game {

class Initializeads : public dusk::Script {
public:
    std::string appKey;

    void onCreate();
    void start();
    void onAppPause(bool paused);
    void Loadbanner();

    static constexpr auto fields = std::tuple{
        dusk::field<&Initializeads::appKey>("appKey"),
    };
    static constexpr auto actions = std::tuple{
        dusk::action<&Initializeads::Loadbanner>("Loadbanner"),
    };
};

}  // namespace dusk::game
