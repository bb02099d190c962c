#pragma once

#include <QString>
#include <QStringList>
#include <span>

#include "core/actions/ActionEngine.h"
#include "core/settings/ParamDecl.h"

namespace q24 {

class App;

// "7.   Simple 3x3 filters": its block is App::actions.blocks.filter3x3.
// The panel's controls come first (preset, kind, Bias, Div, Wrap and the nine
// coefficients `k`), then the user list's state.
inline constexpr int kFilter3x3PanelRows = 6;
std::span<const ParamDecl> filter3x3Params();
void* filter3x3Block(App& app);
const CategoryEngine* filter3x3Engine();

// The ".F33" files: the block the user files read and write.
void registerFilter3x3Files(App& app);
// The descriptions of the ".F33" files of the last scan, in list order.
QStringList filter3x3FileDescriptions(const App& app);
// Choosing a preset or a user file (index in its list) loads coefficients,
// Bias, Div and kind; Wrap stays. A user file that cannot be read changes
// nothing; one of the wrong size or with a kind outside 1..6 shows message
// 30 and changes nothing. False when nothing was loaded.
bool chooseFilter3x3Preset(App& app, int preset);
bool chooseFilter3x3File(App& app, int index);
// "Save": the user-save dialog for ".F33"; a newly added file becomes the
// selected user entry.
bool runFilter3x3SaveDialog(App& app);

// `quorvia24 apply filter3x3`: preset=NAME loads the preset before the other
// values; userFile=NAME (description or file name) loads that user file.
bool filter3x3BatchArguments(App& app, QStringList& arguments, QString& error);

}  // namespace q24
