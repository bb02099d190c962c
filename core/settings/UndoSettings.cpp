/*
 * Binds the three UndoBuffer keys to the UndoSettings fields with inclusive ranges; the tests show
 * out-of-range numbers clamped to the nearer bound.
 */
#include "core/settings/UndoSettings.h"

#include "core/settings/SettingsRegistry.h"

namespace q24 {

void registerUndoKeys(SettingsRegistry& registry, UndoSettings& undo) {
  const QString section = QStringLiteral("UndoBuffer");
  registry.addInt(section, QStringLiteral("MaxBuff"), &undo.maxBuffers, 1, 10);
  registry.addInt(section, QStringLiteral("MaxStrokes"), &undo.maxStrokes, 1, 999);
  registry.addInt(section, QStringLiteral("BufferType"), &undo.bufferType, 0, 2);
}

}  // namespace q24
