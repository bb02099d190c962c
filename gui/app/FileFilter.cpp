/*
 * Converts pipe-separated filters pair by pair and leaves text without '|' unchanged, including
 * the empty string.
 */
#include "gui/app/FileFilter.h"

#include <QStringList>

namespace q24 {

QString dialogFileFilter(const QString& pipeFilter) {
  if (!pipeFilter.contains(QLatin1Char('|'))) return pipeFilter;
  const QStringList parts = pipeFilter.split(QLatin1Char('|'));
  QStringList entries;
  // For "A|*.a;*.b|B", the split yields three parts. The pair loop gives "A (*.a *.b)", and the
  // odd trailing "B" becomes "B (*)".
  for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
    QString patterns = parts[i + 1];
    patterns.replace(QLatin1Char(';'), QLatin1Char(' '));
    entries << parts[i] + QStringLiteral(" (") + patterns.trimmed() + QLatin1Char(')');
  }
  // A trailing description without patterns stands for every file.
  if (parts.size() % 2 == 1 && !parts.last().isEmpty())
    entries << parts.last() + QStringLiteral(" (*)");
  return entries.join(QStringLiteral(";;"));
}

}  // namespace q24
