#pragma once

namespace q24 {

class SettingsRegistry;

// Section "Misc_Params".
struct MiscSettings {
  // "RUF_Value": entries of the recently-used-files list, 1..10. Taken once at
  // start-up; a change acts after a restart.
  int recentFileCount = 4;
};

void registerMiscKeys(SettingsRegistry& registry, MiscSettings& misc);

}  // namespace q24
