/*
 * Reads a pipe-separated save filter as alternating descriptions and pattern fields, turning each
 * pattern field into its list of extensions. filterIndexForName finds the first entry listing a
 * file's extension. completeSavePath adds the chosen entry's first extension to a name typed
 * without one.
 */
#include "core/pages/SaveNames.h"

#include <QFileInfo>
#include <QStringList>

#include "core/pages/imagefiles/FormatRegistry.h"

namespace q24 {
namespace {

// The extensions of each filter entry, in order ("*.jpg;*.jpeg" -> jpg, jpeg).
QList<QStringList> filterExtensions(const QString& pipeFilter) {
  const QStringList parts = pipeFilter.split(QLatin1Char('|'));
  QList<QStringList> entries;
  // Only the odd fields hold patterns. For example, "PNG|*.png|All|*.*" splits into four parts,
  // giving entry 0 {png} and entry 1 {}.
  for (int i = 1; i < parts.size(); i += 2) {
    QStringList extensions;
    for (const QString& pattern : parts[i].split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
      const QString p = pattern.trimmed();
      // "*.png" names an extension; "*.*" and "*" name none.
      if (p.startsWith(QLatin1String("*.")) && !p.mid(2).contains(QLatin1Char('*')))
        extensions << p.mid(2).toLower();
    }
    entries << extensions;
  }
  return entries;
}

}  // namespace

int filterIndexForName(const QString& pipeFilter, const QString& fileName) {
  const QString extension = QFileInfo(fileName).suffix().toLower();
  if (extension.isEmpty()) return -1;
  const QList<QStringList> entries = filterExtensions(pipeFilter);
  for (int i = 0; i < entries.size(); ++i)
    if (entries[i].contains(extension)) return i;
  return -1;
}

QString completeSavePath(const QString& chosen, const QString& pipeFilter, int filterIndex) {
  QString path = QFileInfo(chosen).absoluteFilePath();
  // A name with any suffix is kept as it is, even an unknown one such as "my.photo".
  if (!QFileInfo(path).suffix().isEmpty()) return path;
  const QList<QStringList> entries = filterExtensions(pipeFilter);
  QString extension = QLatin1String(imagefiles::kDefaultSaveExtension);
  if (filterIndex >= 0 && filterIndex < entries.size() && !entries[filterIndex].isEmpty())
    extension = entries[filterIndex].front();
  return path + QLatin1Char('.') + extension;
}

}  // namespace q24
