/*
 * Binds the Misc_Params key RUF_Value to recentFileCount as an integer that the registry keeps
 * within 1..10.
 */
#include "core/settings/MiscSettings.h"

#include "core/settings/SettingsRegistry.h"

namespace q24 {

void registerMiscKeys(SettingsRegistry& registry, MiscSettings& misc) {
  registry.addInt(QStringLiteral("Misc_Params"), QStringLiteral("RUF_Value"), &misc.recentFileCount,
                  1, 10);
}

}  // namespace q24
