/*
 * Exercises UserFiles in a temporary folder. The fixture gives every kind fake owner memory split
 * like kind.parts and filled with counting bytes, so a saved block can be compared byte for byte
 * and a later refill shows whether load() copied anything back. The tests cover each kind's file
 * size, description encoding, wrong-size and non-plain files, names differing only in case, names
 * leaving the folder, write failures, overwriting and scan order.
 */
#include "core/settings/UserFiles.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <map>

namespace q24 {
namespace {

using Bytes = std::vector<std::uint8_t>;

QByteArray readAll(const QString& path) {
  QFile file(path);
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

void writeAll(const QString& path, const QByteArray& bytes) {
  QFile file(path);
  // ASSERT_TRUE in a void helper ends only the helper; the calling test still records the failure.
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  file.write(bytes);
}

// A user folder and, for every kind, fake owner memory split like the real owner's.
class UserFilesTest : public ::testing::Test {
 protected:
  // The "userdef" folder does not exist yet; save() makes it, and other tests mkpath it first.
  UserFilesTest() : files(tmp.filePath("userdef")) {
    for (const UserFileKind& kind : userFileKinds()) {
      auto& parts = memory[kind.code];
      for (const std::size_t size : kind.parts) parts.emplace_back(size);
      fill(kind.code, 1);
      // The lambda holds a reference into the std::map, whose elements stay in place as other
      // kinds are added.
      files.setBlock(kind.code, [&parts] {
        std::vector<std::span<std::uint8_t>> spans;
        for (Bytes& part : parts) spans.emplace_back(part);
        return spans;
      });
    }
  }

  // The counter runs on across parts and wraps past 255, so seed 1 fills 1, 2, 3 and so on through
  // the whole block.
  void fill(int code, std::uint8_t seed) {
    for (Bytes& part : memory[code])
      for (std::uint8_t& b : part) b = seed++;
  }
  QByteArray block(int code) {
    QByteArray bytes;
    for (const Bytes& part : memory[code])
      bytes.append(reinterpret_cast<const char*>(part.data()), static_cast<qsizetype>(part.size()));
    return bytes;
  }
  QString path(const QString& fileName) const { return QDir(files.directory()).filePath(fileName); }

  // Declared before `files`, whose initialiser uses tmp.filePath(); members are built in
  // declaration order.
  QTemporaryDir tmp;
  UserFiles files;
  std::map<int, std::vector<Bytes>> memory;
};

TEST_F(UserFilesTest, EveryKindIsDescriptionPlusItsBlockAndLoadsBack) {
  // fileSize is 30 plus the block, e.g. .CEL 30 + 10633 = 10663.
  const struct {
    const char* extension;
    int code;
    qsizetype fileSize;
  } kinds[] = {
      {".F33", 33, 270},  {".F77", 77, 270},   {".LUT", 44, 1054}, {".C44", 55, 162},
      {".QXP", 66, 3114}, {".CEL", 88, 10663}, {".QBR", 99, 1114}, {".QST", 22, 44318},
  };
  ASSERT_EQ(userFileKinds().size(), std::size(kinds));
  for (const auto& k : kinds) {
    SCOPED_TRACE(k.extension);
    ASSERT_EQ(findUserFileKind(k.code), findUserFileKindByExtension(k.extension));
    ASSERT_EQ(files.save("kind", "about it", k.extension), UserFiles::SaveResult::Saved);
    const QByteArray written = readAll(path(QString("kind") + k.extension));
    ASSERT_EQ(written.size(), k.fileSize);
    EXPECT_EQ(written.mid(30), block(k.code));

    // Refilling from seed 200 before the load shows the block really comes back from the file.
    const QByteArray saved = block(k.code);
    fill(k.code, 200);
    files.scan();  // the lists find the name in another case
    // The padded name is trimmed, and the lower-case extension finds the saved file through the
    // scanned lists.
    EXPECT_EQ(files.load(" kind ", QString(k.extension).toLower(), true),
              "about it                      ");
    EXPECT_EQ(block(k.code), saved);
  }
}

TEST_F(UserFilesTest, DescriptionIsCutOrPaddedToThirtyAndReadUpToAZero) {
  // A 40-character text is cut to 30, an empty one becomes 30 blanks, and ü and ß each become one
  // Latin-1 byte while ☺ becomes '?'.
  const struct {
    QString given;
    QByteArray stored;
  } cases[] = {
      {"1234567890123456789012345678901234567890", "123456789012345678901234567890"},
      {"short", "short                         "},
      {"", QByteArray(30, ' ')},
      {"Grüße ☺",
       "Gr\xFC\xDF"
       "e ?                       "},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.given.toStdString());
    ASSERT_EQ(files.save("d", c.given, ".LUT"), UserFiles::SaveResult::Saved);
    EXPECT_EQ(readAll(path("d.LUT")).left(30), c.stored);
    EXPECT_EQ(files.load("d", ".LUT", false), QString::fromLatin1(c.stored));
  }

  // Ten bytes with a zero after "zero", 20 more to fill the description, then a full 1024-byte
  // block: the description ends at the zero.
  writeAll(path("z.LUT"), QByteArray("zero\0after", 10) + QByteArray(20 + 1024, 'x'));
  EXPECT_EQ(files.load("z", ".LUT", false), "zero");
}

TEST_F(UserFilesTest, WrongSizeFileIsRejectedWholeAndMissingFilesReadAsQuestionMark) {
  ASSERT_TRUE(QDir().mkpath(files.directory()));
  const QByteArray description = encodeUserDescription("old file");
  // Short by a whole part, short by a byte, one byte long, description only.
  const struct {
    // The right block sizes are 1084 for .QBR, 10633 for .CEL, 44288 for .QST and 1024 for .LUT;
    // "parts.CEL" holds only the first two parts, 9756 bytes.
    const char* name;
    int code;
    qsizetype blockBytes;
  } cases[] = {
      {"short.QBR", kUserKindBrush, 564},   {"long.QBR", kUserKindBrush, 1085},
      {"short.CEL", kUserKindCells, 10632}, {"parts.CEL", kUserKindCells, 5076 + 4680},
      {"long.QST", kUserKindScript, 44289}, {"bare.LUT", kUserKindLut, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    writeAll(path(c.name), description + QByteArray(c.blockBytes, '\x7F'));
    const QFileInfo info(path(c.name));
    const QByteArray before = block(c.code);
    EXPECT_EQ(files.load(info.completeBaseName(), "." + info.suffix(), true), UserFiles::kInvalid);
    // A rejected file leaves the owner's memory untouched, yet its description still reads without
    // the block.
    EXPECT_EQ(block(c.code), before);
    EXPECT_EQ(files.load(info.completeBaseName(), "." + info.suffix(), false),
              "old file                      ");
  }

  EXPECT_EQ(files.load("absent", ".QBR", false), UserFiles::kMissing);
  EXPECT_EQ(files.load("absent", ".QBR", true), UserFiles::kMissing);
  ASSERT_TRUE(QDir().mkpath(path("folder.QBR")));
  // A folder named like a user file reads as missing.
  EXPECT_EQ(files.load("folder", ".QBR", false), UserFiles::kMissing);
}

// Nothing but a plain readable file gives a description; a pipe must not
// block the reader.
TEST_F(UserFilesTest, FoldersPipesAndUnreadableFilesReadAsQuestionMark) {
  ASSERT_TRUE(QDir().mkpath(path("folder.F33")));
  // A FIFO with no writer would block an ordinary open for reading.
  ASSERT_EQ(::mkfifo(QFile::encodeName(path("pipe.F33")).constData(), 0600), 0);
  writeAll(path("locked.F33"), QByteArray(270, 'x'));
  ASSERT_TRUE(QFile::setPermissions(path("locked.F33"), QFileDevice::WriteOwner));
  files.scan();
  // The unreadable file is plain and so listed; the pipe is not.
  EXPECT_TRUE(files.files(kUserKindFilter3x3).contains(path("locked.F33")));
  EXPECT_FALSE(files.files(kUserKindFilter3x3).contains(path("pipe.F33")));

  const QByteArray before = block(kUserKindFilter3x3);
  for (const char* name : {"folder", "pipe", "locked"}) {
    SCOPED_TRACE(name);
    if (QLatin1String(name) == QLatin1String("locked") && ::geteuid() == 0) continue;
    EXPECT_EQ(files.load(name, ".F33", false), UserFiles::kMissing);
    EXPECT_EQ(files.load(name, ".F33", true), UserFiles::kMissing);
    EXPECT_EQ(block(kUserKindFilter3x3), before);
  }
}

TEST_F(UserFilesTest, CaseOnlyDifferencesAreFoundInTheScannedLists) {
  ASSERT_EQ(files.save("Soft", "soft brush", ".QBR"), UserFiles::SaveResult::Saved);
  ASSERT_EQ(files.save("soft", "other soft", ".QBR"), UserFiles::SaveResult::Saved);
  files.scan();
  EXPECT_EQ(files.load("Soft", ".QBR", false).trimmed(), "soft brush");  // the exact name first
  // "Soft.QBR" sorts before "soft.QBR" because their folded names tie and 'S' comes before 's', so
  // it is first in list order.
  EXPECT_EQ(files.load("SOFT", ".qbr", false).trimmed(), "soft brush");  // then list order
  EXPECT_EQ(files.load("sOFT", ".QBR", true).trimmed(), "soft brush");

  // Made after the scan, so the lists do not know it.
  writeAll(path("late.QBR"), encodeUserDescription("after the scan") + QByteArray(1084, 0));
  EXPECT_EQ(files.load("late", ".QBR", false).trimmed(), "after the scan");
  // "LATE" differs in case, and the lists do not know the file until the next scan.
  EXPECT_EQ(files.load("LATE", ".QBR", false), UserFiles::kMissing);
  files.scan();
  EXPECT_EQ(files.load("LATE", ".QBR", false).trimmed(), "after the scan");
}

TEST_F(UserFilesTest, RefusesNamesThatLeaveTheFolder) {
  for (const char* name : {"", "   ", "a/b", "a\\b", "..", "up..name", "../escape"}) {
    SCOPED_TRACE(name);
    EXPECT_EQ(files.save(name, "x", ".F33"), UserFiles::SaveResult::BadName);
    EXPECT_EQ(files.load(name, ".F33", false), UserFiles::kMissing);
  }
  // No refused name made the folder, and "../escape" wrote nothing beside it.
  EXPECT_FALSE(QFileInfo::exists(files.directory()));
  EXPECT_FALSE(QFileInfo::exists(tmp.filePath("escape.F33")));
}

TEST_F(UserFilesTest, ReportsWhatCannotBeWritten) {
  writeAll(tmp.filePath("plain"), "not a folder");
  // The folder would lie under a plain file, so it cannot be made and the reason names it.
  UserFiles blocked(tmp.filePath("plain/userdef"));
  blocked.setBlock(kUserKindLut, [this] {
    return std::vector<std::span<std::uint8_t>>{memory[kUserKindLut][0]};
  });
  QString reason;
  EXPECT_EQ(blocked.save("lut", "x", ".LUT", &reason), UserFiles::SaveResult::CannotWrite);
  EXPECT_TRUE(reason.contains("plain/userdef")) << reason.toStdString();

  if (::geteuid() != 0) {  // the superuser writes into read-only folders
    ASSERT_TRUE(QDir().mkpath(files.directory()));
    ASSERT_TRUE(
        QFile::setPermissions(files.directory(), QFileDevice::ReadOwner | QFileDevice::ExeOwner));
    reason.clear();
    EXPECT_EQ(files.save("ro", "x", ".LUT", &reason), UserFiles::SaveResult::CannotWrite);
    EXPECT_FALSE(reason.isEmpty());
    EXPECT_FALSE(QFileInfo::exists(path("ro.LUT")));
    // Write permission goes back so the temporary folder can be removed.
    QFile::setPermissions(files.directory(),
                          QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
  }

  UserFiles noOwner(tmp.filePath("other"));
  EXPECT_EQ(noOwner.save("lut", "x", ".LUT"), UserFiles::SaveResult::CannotWrite);
  EXPECT_EQ(files.save("lut", "x", ".PNG"), UserFiles::SaveResult::CannotWrite);

  ASSERT_TRUE(QDir().mkpath(path("taken.LUT")));  // a folder sits where the file would go
  EXPECT_EQ(files.save("taken", "x", ".LUT"), UserFiles::SaveResult::CannotWrite);
}

TEST_F(UserFilesTest, SavingOverAFileReplacesItAndKeepsItsSize) {
  ASSERT_EQ(files.save("Soft", "first", ".QBR"), UserFiles::SaveResult::Saved);
  fill(kUserKindBrush, 90);
  // The padded name trims to the same "Soft.QBR", and the file is replaced at the same 1114 bytes.
  ASSERT_EQ(files.save("  Soft ", "second", ".QBR"), UserFiles::SaveResult::Saved);

  const QByteArray written = readAll(path("Soft.QBR"));
  EXPECT_EQ(written.size(), 1114);
  EXPECT_EQ(written.left(30), encodeUserDescription("second"));
  EXPECT_EQ(written.mid(30), block(kUserKindBrush));

  // A file whose name differs only in case is the same file, as on the
  // program's home system; the scanned lists know it.
  writeAll(path("hard.qbr"), QByteArray(1114, 'h'));
  files.scan();
  // "Hard" resolves to the listed "hard.qbr", which takes the new content, and no second file is
  // made.
  ASSERT_EQ(files.save("Hard", "third", ".QBR"), UserFiles::SaveResult::Saved);
  EXPECT_FALSE(QFileInfo::exists(path("Hard.QBR")));
  EXPECT_EQ(readAll(path("hard.qbr")).left(30), encodeUserDescription("third"));
}

TEST_F(UserFilesTest, ScanListsPlainFilesOfEachKindSortedByName) {
  files.scan();
  EXPECT_TRUE(files.files(kUserKindFilter3x3).isEmpty());  // no folder yet

  ASSERT_TRUE(QDir().mkpath(path("dir.F33")));
  // Only "A.f33", "b.F33" and "C.F33" are F33 files: "dir.F33" is a folder, "b.F33.bak" and
  // "note.txt" end otherwise, and "F33" is too short to carry an extension.
  for (const char* name : {"b.F33", "A.f33", "C.F33", "e.F77", "note.txt", "b.F33.bak", "F33"})
    writeAll(path(name), "x");
  files.scan();

  // Sorted by folded name, so case does not change the order A, b, C.
  EXPECT_EQ(files.files(kUserKindFilter3x3),
            QStringList({path("A.f33"), path("b.F33"), path("C.F33")}));
  EXPECT_EQ(files.comboNames(kUserKindFilter3x3), QStringList({"A", "b", "C"}));
  EXPECT_EQ(files.comboNames(kUserKindConv7x7), QStringList({"e"}));
  EXPECT_TRUE(files.files(kUserKindScript).isEmpty());
}

}  // namespace
}  // namespace q24
