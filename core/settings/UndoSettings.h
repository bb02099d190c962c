#pragma once

namespace q24 {

class SettingsRegistry;

// Undo preferences (section "UndoBuffer").
struct UndoSettings {
  int maxBuffers = 5;   // "MaxBuff", undo levels, 1..10
  int maxStrokes = 10;  // "MaxStrokes", strokes per undo step, 1..999
  int bufferType = 0;   // "BufferType": 0 bitmap, 1 PNG low, 2 PNG medium compression
};

void registerUndoKeys(SettingsRegistry& registry, UndoSettings& undo);

}  // namespace q24
