#pragma once

#include <QString>
#include <QStringList>

namespace q24 {

class App;
struct BrushState;
class UserFiles;

// Brush files (".QBR"): a 30-character description, the brush record and the
// kind record. The block is read into BrushState's file buffers and reaches the
// current brush only once the whole file has been read, clamped to the brush
// window's ranges.
void registerBrushFileBlock(UserFiles& files, BrushState& brush);

// The descriptions of the brush files of the last scan, in list order.
QStringList brushFileDescriptions(const App& app);

// Loads a brush file (a full path, as the file lists hold them) into the
// current brush and returns its description. A file that cannot be read gives
// "?" and changes nothing; a file of the wrong size gives "0", shows message 30
// and changes nothing.
QString loadBrushFile(App& app, const QString& path);
// The `index`-th file of the brush list; nothing happens with an empty list.
QString loadBrushFileAt(App& app, int index);

// Writes the current brush as name + ".QBR" in the user files folder (an
// existing file is replaced) and rescans the lists. False when nothing could
// be written.
bool saveBrushFile(App& app, const QString& name, const QString& description);

// "Save": the user-save dialog in its brush mode; its OK saves and rescans.
// Returns whether the dialog was accepted.
bool runBrushSaveDialog(App& app);

}  // namespace q24
