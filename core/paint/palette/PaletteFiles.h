#pragma once

#include <QString>
#include <QStringList>

namespace q24 {

class App;
struct PaletteState;

// DefaultPalette: the default ramp, and the palette choice back to "Default".
void useDefaultPalette(PaletteState& palette);

// The palette's file block (".QXP": a 30-character description and 257 colour
// records) and its reset (group 21: the default palette).
void registerPaletteRecords(App& app);

// The descriptions of the palette files of the last scan, in list order.
QStringList paletteFileDescriptions(const App& app);

// Loads a palette file (a full path, as the file lists hold them) and returns
// its description. A file that cannot be read gives "?" and changes nothing;
// a file of the wrong size gives "0", shows message 30 and changes nothing.
// Each record's colour value is taken as its colour; its channel bytes follow it.
QString loadPaletteFile(App& app, const QString& path);

// Writes the palette as name + ".QXP" in the user files folder and rescans the
// lists. False when nothing could be written.
bool savePaletteFile(App& app, const QString& name, const QString& description);

// "Save Palette": the user-save dialog in its palette mode.
bool runPaletteSaveDialog(App& app);

}  // namespace q24
