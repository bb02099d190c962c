#pragma once

#include <QHash>
#include <QString>
#include <QStringList>

#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <span>
#include <vector>

namespace q24 {

// User-defined parameter files: a 30-byte description (Latin-1, padded with
// blanks, no terminator) followed by one fixed-size block of a dialog's
// parameters, raw little-endian bytes. The extension names the kind.
inline constexpr std::size_t kUserDescriptionSize = 30;

inline constexpr int kUserKindScript = 22;     // ".QST"
inline constexpr int kUserKindFilter3x3 = 33;  // ".F33"
inline constexpr int kUserKindLut = 44;        // ".LUT"
inline constexpr int kUserKindTwist = 55;      // ".C44"
inline constexpr int kUserKindPalette = 66;    // ".QXP"
inline constexpr int kUserKindConv7x7 = 77;    // ".F77"
inline constexpr int kUserKindCells = 88;      // ".CEL"
inline constexpr int kUserKindBrush = 99;      // ".QBR"

struct UserFileKind {
  const char* extension;  // with its dot, four characters
  int code;
  std::size_t blockSize;
  std::span<const std::size_t> parts;  // the owner's pieces of the block, in file order
  const char* saveCaption;
};

std::span<const UserFileKind> userFileKinds();
const UserFileKind* findUserFileKind(int code);
// The extension is matched without regard to case.
const UserFileKind* findUserFileKindByExtension(const QString& extension);

// The 30 description bytes of a file: cut to 30, padded with blanks.
QByteArray encodeUserDescription(const QString& description);

// The user-file folder, its per-kind file lists and the reading and writing of
// files. The subsystem owning a kind's parameters registers the memory its block
// is copied from and into.
class UserFiles {
 public:
  using BlockParts = std::function<std::vector<std::span<std::uint8_t>>()>;
  enum class SaveResult { Saved, BadName, CannotWrite };

  // What load() returns instead of a description.
  static constexpr char kMissing[] = "?";  // no such file, or unreadable
  static constexpr char kInvalid[] = "0";  // the block does not fit the kind

  explicit UserFiles(QString directory = {}) : directory_(std::move(directory)) {}

  const QString& directory() const { return directory_; }
  void setDirectory(const QString& directory) { directory_ = directory; }

  // The parts must add up to the kind's block size.
  void setBlock(int kindCode, BlockParts parts);

  // Refills every kind's list from one listing of the folder: plain files
  // whose extension matches without regard to case, sorted by name.
  void scan();
  // Full paths of the kind's files as of the last scan().
  QStringList files(int kindCode) const;
  // The same files without folder and extension, as the save dialog lists them.
  QStringList comboNames(int kindCode) const;

  // Returns the file's description (up to its first zero byte), kMissing when the
  // file cannot be read or is no plain file (a folder, a pipe), and with
  // loadBlock kInvalid unless the file is exactly description + block long. On
  // kInvalid nothing has been copied. A file whose name differs only in case
  // is found in the lists of the last scan(), not by reading the folder.
  QString load(const QString& name, const QString& extension, bool loadBlock) const;

  // load() for a file of the lists (a full path): its name in the folder and
  // its extension.
  QString loadPath(const QString& path, bool loadBlock) const;
  // The descriptions of the kind's files as of the last scan(), in list order.
  QStringList descriptions(int kindCode) const;

  // Writes description and block to folder/name + extension, the name trimmed;
  // an existing file of that name is replaced. The folder is created if missing.
  // CannotWrite gives the system's reason in `reason` when asked.
  SaveResult save(const QString& name, const QString& description, const QString& extension,
                  QString* reason = nullptr) const;

 private:
  QString pathFor(const QString& trimmedName, const QString& extension) const;
  // The listed files whose names equal `fileName` but for case, in list
  // order, or nullptr.
  const QStringList* listedIgnoringCase(const QString& fileName) const;
  std::vector<std::span<std::uint8_t>> blockFor(const UserFileKind& kind) const;

  QString directory_;
  std::map<int, BlockParts> blocks_;
  std::map<int, QStringList> lists_;
  // Case-folded file name -> paths over every list; made at the first lookup
  // after a scan.
  mutable QHash<QString, QStringList> folded_;
  mutable bool foldedReady_ = false;
};

}  // namespace q24
