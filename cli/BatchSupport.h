#pragma once

#include <QCoreApplication>
#include <QString>
#include <QStringList>
#include <memory>

#include "core/app/NullPort.h"

namespace q24 {

// "quorvia24: <text>" on standard error.
void printError(const QString& text);

// The batch commands' port: messages go to stderr, questions are answered
// Yes, nothing is shown.
class BatchPort : public NullPort {
 public:
  bool showMessage(int, MessageKind kind, MessageButtons, const QString& text) override;
  // Status panel 0 carries the reason a file could not be read.
  void setStatus(int panel, const QString& text) override;
  // Error messages shown so far.
  int errorsShown() const { return errors_; }

 private:
  QString reason_;
  int errors_ = 0;
};

// The stored image-format settings and nothing else of the settings file,
// so that what a batch command computes does not depend on the user's
// stored brush, colours or limits.
void loadStoredFormats(App& app);

// The Qt application a batch command needs to read `input`: metafiles are
// played back through QPainter, which needs the GUI application (on the
// offscreen platform: no display is used); every other format needs Qt Core
// only.
std::unique_ptr<QCoreApplication> makeApplication(const QString& input);
// The same for several inputs: the GUI application when any needs it.
std::unique_ptr<QCoreApplication> makeApplication(const QStringList& inputs);

}  // namespace q24
