#include "cli/BatchSupport.h"

#include <QGuiApplication>
#include <cstdio>

#include "core/app/App.h"
#include "core/pages/ImageFileState.h"
#include "core/pages/imagefiles/FormatRegistry.h"
#include "core/pages/imagefiles/ImageIO.h"
#include "core/settings/SettingsRegistry.h"

namespace q24 {

void printError(const QString& text) {
  std::fprintf(stderr, "quorvia24: %s\n", text.toLocal8Bit().constData());
}

bool BatchPort::showMessage(int, MessageKind kind, MessageButtons, const QString& text) {
  if (kind == MessageKind::Error) {
    ++errors_;
    printError(text);
    if (!reason_.isEmpty()) printError(reason_);
  }
  return true;
}

void BatchPort::setStatus(int panel, const QString& text) {
  if (panel == 0) reason_ = text;
}

void loadStoredFormats(App& app) {
  SettingsRegistry formats;
  registerImageFileKeys(formats, app.imageFiles, app.misc);
  formats.loadFile(app.settingsFile());
}

std::unique_ptr<QCoreApplication> makeApplication(const QString& input) {
  return makeApplication(QStringList{input});
}

std::unique_ptr<QCoreApplication> makeApplication(const QStringList& inputs) {
  static int argc = 1;
  static char name[] = "quorvia24";
  static char* argv[] = {name, nullptr};
  for (const QString& input : inputs) {
    const imagefiles::FileBytes file(input);
    const imagefiles::ImageFormat format = file.ok() ? imagefiles::detectFormat(file.bytes(), input)
                                                     : imagefiles::ImageFormat::Unknown;
    if (format == imagefiles::ImageFormat::Wmf || format == imagefiles::ImageFormat::Emf) {
      qputenv("QT_QPA_PLATFORM", "offscreen");
      return std::make_unique<QGuiApplication>(argc, argv);
    }
  }
  return std::make_unique<QCoreApplication>(argc, argv);
}

}  // namespace q24
