/*
 * Maps dialog numbers to factories and builds a fresh dialog on each create().
 * registerFormDialogs() fills the map by calling each form's registerIn().
 */
#include "gui/app/DialogRegistry.h"

#include "gui/actions/TNoiseKernel.h"
#include "gui/analysis/TShenCastanForm.h"
#include "gui/dialogs/TNewImage.h"
#include "gui/pages/TZoomForm.h"
#include "gui/paint/TChannelForm.h"
#include "gui/paint/TGradientForm.h"
#include "gui/paint/TRestrictForm.h"
#include "gui/paint/TShadowForm.h"
#include "gui/paint/TTextForm.h"
#include "gui/plugins/TQPIbrowser.h"
#include "gui/regions/TContureForm.h"
#include "gui/settings/TGeneralParams.h"
#include "gui/settings/TUserSave.h"
#include "gui/wholeimage/TConvertBWForm.h"
#include "gui/wholeimage/TDecrColors.h"
#include "gui/wholeimage/TEnlargeForm.h"
#include "gui/wholeimage/TGrayScaleForm.h"
#include "gui/wholeimage/TReduceBits.h"
#include "gui/wholeimage/TResizeForm.h"
#include "gui/wholeimage/TRotateForm.h"
#include "gui/wholeimage/TTileForm.h"

namespace q24 {

void DialogRegistry::add(int number, Factory factory) {
  // A second add() under the same number replaces the first, so the later registration wins.
  factories_[number] = std::move(factory);
}

std::unique_ptr<QDialog> DialogRegistry::create(int number, App& app, QWidget* parent) const {
  auto it = factories_.find(number);
  // An unknown number returns nullptr without calling any factory.
  if (it == factories_.end()) return nullptr;
  return it->second(app, parent);
}

// The order matters only if two forms claim the same number, since the last one wins.
void registerFormDialogs(DialogRegistry& registry) {
  TNewImage::registerIn(registry);
  TGeneralParams::registerIn(registry);
  TUserSave::registerIn(registry);
  TZoomForm::registerIn(registry);
  TRestrictForm::registerIn(registry);
  TChannelForm::registerIn(registry);
  TShadowForm::registerIn(registry);
  TTextForm::registerIn(registry);
  TGradientForm::registerIn(registry);
  TShenCastanForm::registerIn(registry);
  TContureForm::registerIn(registry);
  TRotateForm::registerIn(registry);
  TResizeForm::registerIn(registry);
  TEnlargeForm::registerIn(registry);
  TGrayScaleForm::registerIn(registry);
  TTileForm::registerIn(registry);
  TDecrColors::registerIn(registry);
  TReduceBits::registerIn(registry);
  TConvertBWForm::registerIn(registry);
  TNoiseKernel::registerIn(registry);
  TQPIbrowser::registerIn(registry);
}

}  // namespace q24
