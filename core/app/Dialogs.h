#pragma once

namespace q24 {

// Modal dialogs by number; settings reset groups are numbered the same way.
enum DialogNumber : int {
  kRestrictDialog = 0,
  kAboutDialog = 1,
  kNewImageDialog = 2,
  kTwoImageDialog = 3,
  kPreferencesDialog = 4,
  kHiddenDataDialog = 5,
  kChannelDialog = 6,
  kRotateDialog = 7,
  kResizeDialog = 8,
  kEnlargeDialog = 9,
  kGrayScaleDialog = 10,
  kShadowDialog = 12,
  kTextDialog = 13,
  kTutorialDialog = 14,
  kZoomDialog = 15,
  kTileDialog = 16,
  kUserSaveDialog = 17,
  kNoiseKernelDialog = 18,
  kAutoBrushDialog = 19,
  kContourDialog = 20,
  kGradientDialog = 21,
  kDecreaseColorsDialog = 22,
  kReduceBitsDialog = 23,
  kMagicWandDialog = 24,
  kPrintDialog = 25,
  kPluginBrowserDialog = 26,
  kEdgeDetectorDialog = 27,
  kConvertBWDialog = 29,
};

inline constexpr int kDialogCount = 30;

// The form class that stands for a dialog number, or nullptr (11, 28).
const char* dialogFormName(int number);

}  // namespace q24
