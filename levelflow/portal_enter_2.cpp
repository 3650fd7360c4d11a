#include "levelflow/portal_enter_2.h"

#include "levelflow/portal_ending.h"

namespace dusk::game {

void PortalEnter_2::onTriggerEnter(dusk::Collider other) { portal_ending::enter(*this, other); }

// The ending text is the last thing shown: the black screen stays and so does
// the lack of controls; only the text's own content leads on.
void PortalEnter_2::OpenObject() { Text.setActive(true); }

}  // namespace dusk::game
