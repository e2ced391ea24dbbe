#pragma once
// The analytics SDK's service addresses from the settings. A refused address is reported in one
// error line that names the setting and the reason, never the value: a mistyped address may still
// hold a user name and password. It is then left unset.
#include "app/AppSettings.h"

namespace app {

void applyServiceAddresses(const AppSettings& settings);

}  // namespace app
