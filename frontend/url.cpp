/*
 * Hands the constant `storePage` to the platform's URL opener.
 */
#include "frontend/url.h"

#include "platform/services.h"

namespace dusk::game {

void url::Url() { dusk::Application::openUrl(storePage); }

}  // namespace dusk::game
