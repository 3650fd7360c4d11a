#pragma once
// `openportalwithbtn`: the button that opens a portal, once: it switches the
// button's state lights, shows the portal and removes the button, after which
// the volume has nothing left to show.

#include <tuple>

#include "platform/handles.h"
#include "platform/script.h"

namespace dusk::game {

class openportalwithbtn : public dusk::Script {
public:
    dusk::GameObject btnopen;
    dusk::GameObject closedbtnstatus;
    dusk::GameObject openedbtnstatus;
    dusk::GameObject portal;

    void onTriggerEnter(dusk::Collider other);
    void onTriggerExit(dusk::Collider other);
    void PortalOpen();

    static constexpr auto fields = std::tuple{
        dusk::field<&openportalwithbtn::btnopen>("btnopen"),
        dusk::field<&openportalwithbtn::closedbtnstatus>("closedbtnstatus"),
        dusk::field<&openportalwithbtn::openedbtnstatus>("openedbtnstatus"),
        dusk::field<&openportalwithbtn::portal>("portal"),
    };
    static constexpr auto actions = std::tuple{
        dusk::action<&openportalwithbtn::PortalOpen>("PortalOpen"),
    };
};

}  // namespace dusk::game
