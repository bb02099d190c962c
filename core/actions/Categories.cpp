#include "core/actions/Categories.h"

#include <array>
#include <stdexcept>

namespace q24 {
namespace {

constexpr std::array<ActionCategoryDecl, kActionCategoryCount> kCategories{{
    {"1.   Draw", "TMenuDraw", "Drawing ...", true, true},
    {"2.   Adjust colors", "TMenuAdjust", "Adjust RGB colors ...", true, false},
    {"3.   Color manipulation", "TMenuColors", "Color manipulation ...", true, false},
    {"4.   Masquerade", "TMenuControl", "Image Control actions ...", false, false},
    {"5.   Warp image", "TMenuWarp", "Image warping ...", false, false},
    {"6.   Pixels shifting", "TMenuShift", "Shift combining ...", true, true},
    {"7.   Simple 3x3 filters", "TMenuFilterA", "Apply 3x3 filters ...", true, false},
    {"8.   Retouch", "TMenuRtch", "Retouch tools ...", false, false},
    {"9.   Fast IPL filters", "TMenuFilterB", "IPL Filters ...", true, false},
    {"10. Convolution 7x7", "TMenuConv", "Convolve 7x7 ...", true, false},
    {"11. Color twisting", "TMenuTwist", "Color Twist ...", true, false},
    {"12. Histogram", "TMenuHisto", "Histogram & stretching...", true, false},
    {"13. Noise", "TMenuNoise", "Noise ...", true, false},
    {"14. Ornaments", "TMenuOrna", "Ornaments ...", true, false},
    {"15. Cell painting", "TMenuAPaint", "Cell painting ...", false, false},
    {"16. Vectorial objects", "TMenuVect", "Vectorial objects ...", false, false},
    {"17. Composed filters", "TMenuComp", "Composed filters ...", true, false},
}};

}  // namespace

std::span<const ActionCategoryDecl, kActionCategoryCount> actionCategories() {
  return kCategories;
}

const ActionCategoryDecl& actionCategory(int index) {
  if (index < 0 || index >= kActionCategoryCount) throw std::out_of_range("action category");
  return kCategories[std::size_t(index)];
}

QString actionCategoryText(int index) {
  return QString::fromLatin1(actionCategory(index).listText);
}

}  // namespace q24
