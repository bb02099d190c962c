#pragma once

#include <QString>
#include <cstdint>
#include <span>

#include "core/settings/ParamDecl.h"
#include "core/wholeimage/WholeImageSettings.h"

namespace q24 {

// The Image menu's operations, declared once: the menu tag, the dialog it
// runs (-1: none), the reset group of its settings (-1: none) and its
// parameters, addressed from a WholeImageSettings record. The batch command
// takes the first `batchRows` parameters; the rest are dialog state.
// "Enlarge canvas" and "Cut margins" share tag 77 and one dialog. `run`
// is the command on the current page with those settings; `background`
// (0xRRGGBB) fills what the image no longer covers.
class App;
using WholeImageRun = bool (*)(App&, const WholeImageSettings&, std::uint32_t background);

struct WholeImageOp {
  const char* batchName;
  int tag;
  int dialog;
  int resetGroup;
  const char* summary;
  std::span<const ParamDecl> params;
  int batchRows;
  WholeImageRun run;
  // The menu command's dialog makes the result itself (Apply / Accept).
  bool finishedInDialog = false;

  std::span<const ParamDecl> batchParams() const { return params.first(std::size_t(batchRows)); }
};

std::span<const WholeImageOp> wholeImageOps();
const WholeImageOp* findWholeImageOp(const QString& batchName);
// The operation of a menu tag; tag 77 is the cut when `lastCut`, else the
// canvas enlargement.
const WholeImageOp* wholeImageOpOfTag(int tag, bool lastCut);
// A parameter of an operation's table by name; the row must exist.
const ParamDecl& wholeImageParam(const char* batchName, const char* name);

// The "Interpolation type" texts of resize (four) and rotate (the first three).
std::span<const char* const> interpolationNames();
// The nine "Image position" buttons, by tag.
std::span<const char* const> canvasPositionNames();

// Stores a dialog's block into the kept settings, clamped by the rows of
// the operation `op`.
template <typename Block>
void storeWholeImageBlock(WholeImageSettings& kept, Block WholeImageSettings::*block,
                          const Block& values, const char* op) {
  WholeImageSettings record = kept;
  record.*block = values;
  clampParams(&record, findWholeImageOp(QLatin1String(op))->params);
  kept.*block = record.*block;
}

// Resets every block of `group` in `settings`; false when no operation uses it.
bool resetWholeImageGroup(WholeImageSettings& settings, int group);
// Reset groups 7, 8, 9, 10, 16, 22, 23 and 29 on the application's record.
void registerWholeImageSettings(App& app);

}  // namespace q24
