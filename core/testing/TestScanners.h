#pragma once

#include <QByteArray>
#include <QFileInfo>
#include <QtGlobal>

namespace q24::testing {

// Points SANE at the project's own configuration, which lists only SANE's
// "test" backend, so tests never probe real (or network) scanners.
inline void useTestScanners() {
  const QString dir =
      QFileInfo(QStringLiteral(__FILE__)).absolutePath() + QStringLiteral("/../pages/scanner/sane");
  qputenv("SANE_CONFIG_DIR", QFileInfo(dir).canonicalFilePath().toLocal8Bit());
}

}  // namespace q24::testing
