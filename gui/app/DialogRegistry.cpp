#include "gui/app/DialogRegistry.h"

#include "gui/dialogs/TNewImage.h"
#include "gui/settings/TUserSave.h"

namespace q24 {

void DialogRegistry::add(int number, Factory factory) {
  factories_[number] = std::move(factory);
}

std::unique_ptr<QDialog> DialogRegistry::create(int number, App& app, QWidget* parent) const {
  auto it = factories_.find(number);
  if (it == factories_.end()) return nullptr;
  return it->second(app, parent);
}

void registerFormDialogs(DialogRegistry& registry) {
  TNewImage::registerIn(registry);
  TUserSave::registerIn(registry);
}

}  // namespace q24
