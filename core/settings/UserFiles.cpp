/*
 * Holds a fixed table of user-file kinds, each with an extension, a code, a block size and the
 * owner's split of that block, checked at compile time to add up. UserFiles lists the folder once
 * per scan() into sorted per-kind paths. load() and save() resolve a name through those lists,
 * matching case-insensitively through a map built at the first lookup, then read or write the
 * 30-byte description and the block, copied from or into spans the owning subsystem gives through
 * setBlock(). Reads open only regular files without blocking, and a block is copied only when
 * every size matches exactly.
 */
#include "core/settings/UserFiles.h"

#include "core/settings/SettingsPaths.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include <algorithm>
#include <array>
#include <cstring>
#include <numeric>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace q24 {
namespace {

constexpr std::size_t kFilterParts[] = {240};
constexpr std::size_t kLutParts[] = {1024};
constexpr std::size_t kTwistParts[] = {132};
constexpr std::size_t kPaletteParts[] = {3084};  // 257 colour records of 12 bytes
// Example: 5076 + 4680 + 9 + 36 + 832 = 10633, the .CEL block size.
constexpr std::size_t kCellParts[] = {5076, 4680, 9, 36, 832};
constexpr std::size_t kBrushParts[] = {564, 520};  // brush record, per-style parameters
constexpr std::size_t kScriptParts[] = {44288};

// Table order gives the index that kindOfName() returns and scan() uses; the 3x3 and 7x7 filters
// share one 240-byte split.
constexpr UserFileKind kKinds[] = {
    {".F33", kUserKindFilter3x3, 240, kFilterParts, "Save 3x3 user defined filter..."},
    {".F77", kUserKindConv7x7, 240, kFilterParts, "Save 7x7 user defined convolution..."},
    {".LUT", kUserKindLut, 1024, kLutParts, "Save user defined LUT..."},
    {".C44", kUserKindTwist, 132, kTwistParts, "Save Color Twist user defined matrix..."},
    {".QXP", kUserKindPalette, 3084, kPaletteParts, "Save user defined palette..."},
    {".CEL", kUserKindCells, 10633, kCellParts, "Save cells configuration..."},
    {".QBR", kUserKindBrush, 1084, kBrushParts, "Save brush configuration..."},
    {".QST", kUserKindScript, 44288, kScriptParts, "Save script..."},
};

constexpr bool partsAddUp() {
  for (const UserFileKind& kind : kKinds)
    if (std::accumulate(kind.parts.begin(), kind.parts.end(), std::size_t{0}) != kind.blockSize)
      return false;
  return true;
}
// A table entry whose parts do not sum to its block size stops the build.
static_assert(partsAddUp());

constexpr std::size_t kExtensionLength = 4;

bool isAcceptableName(const QString& trimmedName) {
  // Any "..", even inside a name such as "up..name", is refused, as are an empty name and either
  // separator, so a name cannot reach outside the folder.
  return !trimmedName.isEmpty() && !trimmedName.contains(QLatin1Char('/')) &&
         !trimmedName.contains(QLatin1Char('\\')) && !trimmedName.contains(QLatin1String(".."));
}

// Opens a plain file for reading. A folder, a pipe or a device is refused,
// and a pipe without a writer does not block the open.
bool openPlainFile(const QString& path, QFile& file) {
  // O_NONBLOCK lets the open of a FIFO with no writer return at once.
  const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return false;
  struct stat status {};
  // fstat checks the type of the descriptor actually opened; until QFile has taken it, it is
  // closed here, and after a successful open AutoCloseHandle hands it to QFile.
  if (::fstat(fd, &status) != 0 || !S_ISREG(status.st_mode) ||
      !file.open(fd, QIODevice::ReadOnly | QIODevice::Unbuffered, QFileDevice::AutoCloseHandle)) {
    ::close(fd);
    return false;
  }
  return true;
}

std::size_t totalSize(const std::vector<std::span<std::uint8_t>>& parts) {
  std::size_t total = 0;
  for (const auto& part : parts) total += part.size();
  return total;
}

}  // namespace

std::span<const UserFileKind> userFileKinds() {
  return kKinds;
}

const UserFileKind* findUserFileKind(int code) {
  for (const UserFileKind& kind : kKinds)
    if (kind.code == code) return &kind;
  return nullptr;
}

const UserFileKind* findUserFileKindByExtension(const QString& extension) {
  for (const UserFileKind& kind : kKinds)
    if (extension.compare(QLatin1String(kind.extension), Qt::CaseInsensitive) == 0) return &kind;
  return nullptr;
}

QByteArray encodeUserDescription(const QString& description) {
  // toLatin1() turns characters outside Latin-1 into '?', so each character is one byte before the
  // cut; "short" becomes 5 bytes plus 25 blanks.
  QByteArray bytes = description.toLatin1().left(kUserDescriptionSize);
  bytes.append(static_cast<qsizetype>(kUserDescriptionSize) - bytes.size(), ' ');
  return bytes;
}

void UserFiles::setBlock(int kindCode, BlockParts parts) {
  // A later call for the same code replaces the owner; the sizes are checked on each use in
  // blockFor(), not here.
  blocks_[kindCode] = std::move(parts);
}

namespace {

// The kind whose extension `name` ends with, in any case, or -1. Extensions
// are ASCII, so an upper-cased copy of the last four characters is compared.
int kindOfName(const QString& name) {
  // The name needs at least one character before the extension, so ".F33" alone is no match.
  if (name.size() <= qsizetype(kExtensionLength)) return -1;
  const QChar* tail = name.constData() + name.size() - kExtensionLength;
  char upper[kExtensionLength];
  for (std::size_t i = 0; i < kExtensionLength; ++i) {
    const char16_t c = tail[i].unicode();
    if (c > 0x7F) return -1;
    upper[i] = char(c >= 'a' && c <= 'z' ? c - ('a' - 'A') : c);
  }
  // Returns the table index, not the kind's code; "A.f33" gives ".F33" and so the 3x3 filter.
  for (std::size_t k = 0; k < std::size(kKinds); ++k)
    if (std::memcmp(upper, kKinds[k].extension, kExtensionLength) == 0) return int(k);
  return -1;
}

}  // namespace

void UserFiles::scan() {
  lists_.clear();
  folded_.clear();
  // The folded map refers to the old lists, so it is marked for rebuilding at the next lookup.
  foldedReady_ = false;
  if (directory_.isEmpty()) return;  // QDir would take the working folder
  const QDir dir(directory_);
  // Each name with its case-folded form, which the order compares first.
  using Named = std::pair<QString, QString>;
  std::array<std::vector<Named>, std::size(kKinds)> names;
  for (QString& name : dir.entryList(QDir::Files, QDir::NoSort)) {
    const int k = kindOfName(name);
    if (k < 0) continue;
    QString folded = name.toCaseFolded();
    names[std::size_t(k)].emplace_back(std::move(folded), std::move(name));
  }
  // Joining "x" and dropping it gives the folder with its trailing separator, e.g. "/u/userdef/",
  // to put before every name.
  const QString prefix = dir.filePath(QStringLiteral("x")).chopped(1);
  for (std::size_t k = 0; k < std::size(kKinds); ++k) {
    std::vector<Named>& kindNames = names[k];
    // Pairs sort by folded name, then by exact name, so "A.f33", "b.F33", "C.F33" keep that order
    // and "Soft.QBR" comes before "soft.QBR".
    std::sort(kindNames.begin(), kindNames.end());
    QStringList& paths = lists_[kKinds[k].code];
    paths.reserve(qsizetype(kindNames.size()));
    for (const Named& n : kindNames) paths += prefix + n.second;
  }
}

QStringList UserFiles::files(int kindCode) const {
  const auto found = lists_.find(kindCode);
  return found == lists_.end() ? QStringList{} : found->second;
}

QStringList UserFiles::comboNames(int kindCode) const {
  QStringList names;
  for (const QString& path : files(kindCode))
    names += QFileInfo(path).fileName().chopped(kExtensionLength);
  return names;
}

QString UserFiles::loadPath(const QString& path, bool loadBlock) const {
  const QFileInfo info(path);
  // completeBaseName() keeps every dot but the last, so "a.b.QBR" splits into "a.b" and ".QBR" and
  // rejoins as the same name.
  return load(info.completeBaseName(), QLatin1Char('.') + info.suffix(), loadBlock);
}

QStringList UserFiles::descriptions(int kindCode) const {
  QStringList out;
  // Only descriptions are read; an unreadable file gives kMissing in its place, so the result
  // stays aligned with files().
  for (const QString& path : files(kindCode)) out += loadPath(path, false);
  return out;
}

QString UserFiles::load(const QString& name, const QString& extension, bool loadBlock) const {
  const QString trimmed = name.trimmed();
  if (directory_.isEmpty() || !isAcceptableName(trimmed)) return QLatin1String(kMissing);
  QFile file;
  if (!openPlainFile(pathFor(trimmed, extension), file)) return QLatin1String(kMissing);

  const QByteArray head = file.read(kUserDescriptionSize);
  // A file shorter than 30 bytes gives a shorter description; bytes from the first zero on are
  // dropped, so "zero" then a zero byte gives "zero". Padding blanks are kept.
  const qsizetype zero = head.indexOf('\0');
  const QString description = QString::fromLatin1(zero < 0 ? head : head.left(zero));
  if (!loadBlock) return description;

  const UserFileKind* kind = findUserFileKindByExtension(extension);
  if (kind == nullptr) return QLatin1String(kInvalid);
  // A file of any other length was written for another layout: take none of it.
  if (file.size() != static_cast<qint64>(kUserDescriptionSize + kind->blockSize))
    return QLatin1String(kInvalid);
  // The owner is asked for its memory only after the size check; a missing owner or a split of the
  // wrong size also gives kInvalid with nothing copied.
  const std::vector<std::span<std::uint8_t>> parts = blockFor(*kind);
  if (parts.empty()) return QLatin1String(kInvalid);
  const QByteArray block = file.read(static_cast<qint64>(kind->blockSize));
  // A short read is refused before any byte is copied, so the owner's memory is never half filled.
  if (block.size() != static_cast<qsizetype>(kind->blockSize)) return QLatin1String(kInvalid);

  const char* from = block.constData();
  for (const auto& part : parts) {
    std::memcpy(part.data(), from, part.size());
    from += part.size();
  }
  return description;
}

UserFiles::SaveResult UserFiles::save(const QString& name, const QString& description,
                                      const QString& extension, QString* reason) const {
  const auto cannotWrite = [reason](const QString& why) {
    if (reason) *reason = why;
    return SaveResult::CannotWrite;
  };
  const QString trimmed = name.trimmed();
  // Checked before anything touches the disk, so a bad name creates no folder.
  if (!isAcceptableName(trimmed)) return SaveResult::BadName;
  const UserFileKind* kind = findUserFileKindByExtension(extension);
  if (kind == nullptr) return cannotWrite(QStringLiteral("no kind of user file is ") + extension);
  const std::vector<std::span<std::uint8_t>> parts = blockFor(*kind);
  if (parts.empty()) return cannotWrite(QStringLiteral("nothing owns the parameters"));
  if (directory_.isEmpty()) return cannotWrite(QStringLiteral("no user folder is set"));
  if (!ensureDir(directory_))
    return cannotWrite(QStringLiteral("the folder %1 cannot be made").arg(directory_));

  QByteArray bytes = encodeUserDescription(description);
  for (const auto& part : parts)
    bytes.append(reinterpret_cast<const char*>(part.data()), static_cast<qsizetype>(part.size()));

  // pathFor() may name an existing file differing in case, so saving "Hard" over a scanned
  // "hard.qbr" writes into that file.
  QSaveFile file(pathFor(trimmed, extension));
  if (!file.open(QIODevice::WriteOnly)) return cannotWrite(file.errorString());
  if (file.write(bytes) != bytes.size()) {
    const QString why = file.errorString();
    // QSaveFile writes to a temporary file; cancelling drops it and any existing file keeps its
    // old content.
    file.cancelWriting();
    return cannotWrite(why);
  }
  if (!file.commit()) return cannotWrite(file.errorString());
  return SaveResult::Saved;
}

// folder/name + extension; when the lists hold only a file differing in case
// (say "Soft.qbr" for "soft" + ".QBR"), that file, as the program's home
// system would have found it; of several, the first in list order.
// A name the lists do not know (a file made since the scan) is taken as
// given.
QString UserFiles::pathFor(const QString& trimmedName, const QString& extension) const {
  const QString wanted = trimmedName + extension;
  if (const QStringList* listed = listedIgnoringCase(wanted)) {
    for (const QString& path : *listed)
      if (QStringView(path).endsWith(QLatin1Char('/') + wanted)) return path;
    return listed->front();
  }
  return QDir(directory_).filePath(wanted);
}

const QStringList* UserFiles::listedIgnoringCase(const QString& fileName) const {
  // mutable lets this const lookup build the map once per scan; it spans every kind, keyed by the
  // case-folded file name after the last '/'.
  if (!foldedReady_) {
    for (const auto& [code, paths] : lists_) {
      for (const QString& path : paths)
        folded_[path.sliced(path.lastIndexOf(QLatin1Char('/')) + 1).toCaseFolded()] += path;
    }
    foldedReady_ = true;
  }
  const auto found = folded_.constFind(fileName.toCaseFolded());
  // The pointer stays good only while folded_ is unchanged; pathFor() uses it at once.
  return found == folded_.cend() ? nullptr : &found.value();
}

// The owner's memory for the kind's block; empty when no owner has registered
// or its parts do not add up to the block.
std::vector<std::span<std::uint8_t>> UserFiles::blockFor(const UserFileKind& kind) const {
  const auto found = blocks_.find(kind.code);
  if (found == blocks_.end() || !found->second) return {};
  // The owner is asked on every call, so its current memory is used.
  std::vector<std::span<std::uint8_t>> parts = found->second();
  if (totalSize(parts) != kind.blockSize) return {};
  return parts;
}

}  // namespace q24
