/*
 * Reads a macro file, from disk or from bytes, and lays out a macro table as plain text.
 * readMacroFile rejects missing paths and anything that is not a plain file, reads at most one
 * byte past the fixed file size, and passes the bytes to readMacroBytes. readMacroBytes demands
 * the exact size, takes the description from the head, and runs checkMacroTable on the rest.
 * macroListing turns macroGridHeader and macroGridRows into space-aligned columns.
 */
#include "core/macros/MacroFile.h"

#include <QFile>
#include <QFileInfo>
#include <algorithm>
#include <cstring>

#include "core/settings/UserFiles.h"

namespace q24 {

namespace {
// The only accepted file size: the description head followed directly by the whole step table.
constexpr qint64 kFileBytes = qint64(kUserDescriptionSize + kMacroTableBytes);
}

MacroFileRead readMacroFile(const QString& path) {
  MacroFileRead read;
  const QFileInfo info(path);
  if (!info.exists()) {
    read.error = QStringLiteral("%1: no such file").arg(path);
    return read;
  }
  // Folders, pipes and devices are no macro files, whatever their name.
  if (!info.isFile()) {
    read.error = QStringLiteral("%1: not a plain file").arg(path);
    return read;
  }
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) {
    read.error = QStringLiteral("%1: %2").arg(path, file.errorString());
    return read;
  }
  // One byte more than a macro file has tells a longer file from one.
  return readMacroBytes(file.read(kFileBytes + 1), path);
}

MacroFileRead readMacroBytes(const QByteArray& bytes, const QString& name) {
  MacroFileRead read;
  // A file kFileBytes+5 bytes long arrives as kFileBytes+1 bytes and reports "more than
  // <kFileBytes> bytes". A 10-byte file reports "10 bytes".
  if (bytes.size() != kFileBytes) {
    read.error = QStringLiteral("%1: %2%3 bytes; a macro file has %4")
                     .arg(name)
                     .arg(bytes.size() > kFileBytes ? QStringLiteral("more than ") : QString())
                     .arg(std::min<qint64>(bytes.size(), kFileBytes))
                     .arg(kFileBytes);
    return read;
  }
  const QByteArray head = bytes.left(qsizetype(kUserDescriptionSize));
  // The description ends at the first NUL. A head without a NUL uses all kUserDescriptionSize
  // bytes, decoded as Latin-1.
  const qsizetype zero = head.indexOf('\0');
  read.description = QString::fromLatin1(zero < 0 ? head : head.left(zero));
  MacroTableBytes table;
  // The size check above guarantees exactly kMacroTableBytes follow the head.
  std::memcpy(table.data(), bytes.constData() + kUserDescriptionSize, kMacroTableBytes);
  read.check = checkMacroTable(table);
  // Only an impossible step count fills error. Steps dropped by the check leave error empty and
  // appear only in check.notes.
  if (!read.check.valid)
    read.error =
        QStringLiteral("%1: the step count is impossible; nothing of it is used").arg(name);
  return read;
}

QStringList macroListing(const MacroTableBytes& table) {
  std::vector<QStringList> rows{macroGridHeader()};
  for (const MacroGridRow& row : macroGridRows(table)) rows.push_back(row.cells);
  // Widths come from trimmed cells over the header and every row. A column empty everywhere gets
  // width 0 and is left out of every line instead of leaving a gap.
  std::vector<qsizetype> widths(kMacroGridColumns, 0);
  for (const QStringList& row : rows)
    for (qsizetype c = 0; c < row.size() && c < kMacroGridColumns; ++c)
      widths[std::size_t(c)] = std::max(widths[std::size_t(c)], row[c].trimmed().size());
  QStringList lines;
  for (const QStringList& row : rows) {
    QString line;
    for (qsizetype c = 0; c < row.size() && c < kMacroGridColumns; ++c) {
      if (widths[std::size_t(c)] == 0) continue;
      // Each kept cell is padded to its column width plus two spaces. The trailing padding of the
      // last cell is trimmed when the line is stored.
      line += row[c].trimmed().leftJustified(widths[std::size_t(c)]) + QStringLiteral("  ");
    }
    lines << line.trimmed();
  }
  return lines;
}

}  // namespace q24
