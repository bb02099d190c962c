/*
 * Maps a dialog number to the name of its form class through a fixed table indexed by number, with
 * nullptr at 11 and 28 where no form exists.
 */
#include "core/app/Dialogs.h"

#include <array>

namespace q24 {

const char* dialogFormName(int number) {
  static constexpr std::array<const char*, kDialogCount> kForms{
      "TRestrictForm",  "TAboutBox",     "TNewImage",       "TApp2Form",    "TGeneralParams",
      "THDataForm",     "TChannelForm",  "TRotateForm",     "TResizeForm",  "TEnlargeForm",
      "TGrayScaleForm", nullptr,         "TShadowForm",     "TTextForm",    "TTutorialBox",
      "TZoomForm",      "TTileForm",     "TUserSave",       "TNoiseKernel", "TABrushForm",
      "TContureForm",   "TGradientForm", "TDecrColors",     "TReduceBits",  "TMagicWandForm",
      "TPrintForm",     "TQPIbrowser",   "TShenCastanForm", nullptr,        "TConvertBWForm"};
  // A negative number, or one of 30 or more, also gives nullptr, so callers test a single result
  // for both cases.
  if (number < 0 || number >= kDialogCount) return nullptr;
  return kForms[std::size_t(number)];
}

}  // namespace q24
