/*
 * Holds the fixed table of the seventeen action categories and the lookups the rest of the program
 * uses to reach a row by index, by short name or by list number. Each row joins what the list and
 * status bar show, which apply and two-image commands the category allows, its kind, whether it
 * owns the mouse, and function pointers to its parameter declarations, its block and its engine.
 * Only Warp, Simple 3x3 filters and Noise give the last two fields; every other row takes their
 * null defaults. actionCategoryText and categoryParams go through the checked actionCategory, so
 * they throw on a bad index as it does.
 */
#include "core/actions/Categories.h"

#include <array>
#include <stdexcept>

#include "core/actions/adjust/AdjustAction.h"
#include "core/actions/colors/ColorsAction.h"
#include "core/actions/draw/DrawAction.h"
#include "core/actions/filter3x3/FilterAction.h"
#include "core/actions/noise/NoiseAction.h"
#include "core/actions/shift/ShiftAction.h"
#include "core/actions/warp/WarpAction.h"

namespace q24 {
namespace {

using K = CategoryKind;

// The params pointer for rows without declarations: an empty span lets categoryParams callers and
// the block reset loop go over zero entries without a null check.
std::span<const ParamDecl> noParams() {
  return {};
}

// The row position is the category index everywhere: row i is list item i+1, the number
// findActionCategory accepts, and the index the constants in CategorySwitch (Masquerade 3, Warp 4,
// Retouch 7, Histogram 11, Vectors 15) and the tests (Adjust 1, Colors 2) rely on, so inserting or
// reordering rows shifts all of them.
constexpr std::array<ActionCategoryDecl, kActionCategoryCount> kCategories{{
    {"1.   Draw", "TMenuDraw", "Drawing ...", true, true, "draw", K::DrawEngine, false, drawParams,
     drawBlock, drawEngine},
    {"2.   Adjust colors", "TMenuAdjust", "Adjust RGB colors ...", true, false, "adjust",
     K::InPlace, false, adjustParams, adjustBlock, adjustEngine},
    {"3.   Color manipulation", "TMenuColors", "Color manipulation ...", true, false, "colors",
     K::InPlace, false, colorsParams, colorsBlock, colorsEngine},
    {"4.   Masquerade", "TMenuControl", "Image Control actions ...", false, false, "masquerade",
     K::Interactive, true, noParams, nullptr, nullptr},
    {"5.   Warp image", "TMenuWarp", "Image warping ...", false, false, "warp", K::Interactive,
     true, warpParams, warpBlock, warpEngine, warpBatchArguments,
     "  (start and end: column,row from the top, as the mouse gives them; strength and preset\n"
     "   set the chosen kind's, and strength alone makes it Custom)"},
    {"6.   Pixels shifting", "TMenuShift", "Shift combining ...", true, true, "shift", K::InPlace,
     false, shiftParams, shiftBlock, shiftEngine},
    {"7.   Simple 3x3 filters", "TMenuFilterA", "Apply 3x3 filters ...", true, false, "filter3x3",
     K::InPlace, false, filter3x3Params, filter3x3Block, filter3x3Engine, filter3x3BatchArguments,
     "  userFile  text  a .F33 file in the user-files folder, by file name or description"},
    {"8.   Retouch", "TMenuRtch", "Retouch tools ...", false, false, "retouch", K::Interactive,
     true, noParams, nullptr, nullptr},
    {"9.   Fast IPL filters", "TMenuFilterB", "IPL Filters ...", true, false, "ipl", K::Filter,
     false, noParams, nullptr, nullptr},
    {"10. Convolution 7x7", "TMenuConv", "Convolve 7x7 ...", true, false, "conv7x7", K::Filter,
     false, noParams, nullptr, nullptr},
    {"11. Color twisting", "TMenuTwist", "Color Twist ...", true, false, "twist", K::Filter, false,
     noParams, nullptr, nullptr},
    {"12. Histogram", "TMenuHisto", "Histogram & stretching...", true, false, "histogram",
     K::Filter, false, noParams, nullptr, nullptr},
    {"13. Noise", "TMenuNoise", "Noise ...", true, false, "noise", K::Filter, false, noiseParams,
     noiseBlock, noiseEngine, noiseBatchArguments, kNoiseBatchArgumentsHelp},
    // Ornaments shares Draw's block and engine; its own scheme acts on
    // ornament strokes only.
    {"14. Ornaments", "TMenuOrna", "Ornaments ...", true, false, "ornaments", K::DrawEngine, true,
     drawParams, drawBlock, drawEngine},
    {"15. Cell painting", "TMenuAPaint", "Cell painting ...", false, false, "cells", K::Interactive,
     true, noParams, nullptr, nullptr},
    {"16. Vectorial objects", "TMenuVect", "Vectorial objects ...", false, false, "vectors",
     K::Interactive, true, noParams, nullptr, nullptr},
    {"17. Composed filters", "TMenuComp", "Composed filters ...", true, false, "composed",
     K::Filter, false, noParams, nullptr, nullptr},
}};

}  // namespace

// The fixed extent lets callers loop over all seventeen rows with no count check.
std::span<const ActionCategoryDecl, kActionCategoryCount> actionCategories() {
  return kCategories;
}

const ActionCategoryDecl& actionCategory(int index) {
  // Example: index 17, one past Composed filters, throws rather than reading past the array.
  if (index < 0 || index >= kActionCategoryCount) throw std::out_of_range("action category");
  return kCategories[std::size_t(index)];
}

QString actionCategoryText(int index) {
  // The table's texts are ASCII literals, so the Latin-1 conversion keeps them unchanged.
  return QString::fromLatin1(actionCategory(index).listText);
}

// Short names are tried first, case ignored: "Draw" and "draw" both give 0.
std::optional<int> findActionCategory(const QString& name) {
  for (int i = 0; i < kActionCategoryCount; ++i)
    if (name.compare(QLatin1String(kCategories[std::size_t(i)].shortName), Qt::CaseInsensitive) ==
        0)
      return i;
  // Falls back to the list number: "13" gives index 12 (Noise), while "0", "18" or text that is no
  // number leave ok false or out of range and give nullopt.
  bool ok = false;
  const int number = name.toInt(&ok);
  if (ok && number >= 1 && number <= kActionCategoryCount) return number - 1;
  return std::nullopt;
}

// For rows pointing at noParams this is an empty span.
std::span<const ParamDecl> categoryParams(int index) {
  return actionCategory(index).params();
}

}  // namespace q24
