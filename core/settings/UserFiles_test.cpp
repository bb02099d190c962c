#include "core/settings/UserFiles.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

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
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  file.write(bytes);
}

// A user folder and, for every kind, fake owner memory split like the real owner's.
class UserFilesTest : public ::testing::Test {
 protected:
  UserFilesTest() : files(tmp.filePath("userdef")) {
    for (const UserFileKind& kind : userFileKinds()) {
      auto& parts = memory[kind.code];
      for (const std::size_t size : kind.parts) parts.emplace_back(size);
      fill(kind.code, 1);
      files.setBlock(kind.code, [&parts] {
        std::vector<std::span<std::uint8_t>> spans;
        for (Bytes& part : parts) spans.emplace_back(part);
        return spans;
      });
    }
  }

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

  QTemporaryDir tmp;
  UserFiles files;
  std::map<int, std::vector<Bytes>> memory;
};

TEST_F(UserFilesTest, EveryKindIsDescriptionPlusItsBlockAndLoadsBack) {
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

    const QByteArray saved = block(k.code);
    fill(k.code, 200);
    EXPECT_EQ(files.load(" kind ", QString(k.extension).toLower(), true),
              "about it                      ");
    EXPECT_EQ(block(k.code), saved);
  }
}

TEST_F(UserFilesTest, DescriptionIsCutOrPaddedToThirtyAndReadUpToAZero) {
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

  writeAll(path("z.LUT"), QByteArray("zero\0after", 10) + QByteArray(20 + 1024, 'x'));
  EXPECT_EQ(files.load("z", ".LUT", false), "zero");
}

TEST_F(UserFilesTest, WrongSizeFileIsRejectedWholeAndMissingFilesReadAsQuestionMark) {
  ASSERT_TRUE(QDir().mkpath(files.directory()));
  const QByteArray description = encodeUserDescription("old brush");
  writeAll(path("short.QBR"), description + QByteArray(564, '\x7F'));  // brush record only
  writeAll(path("long.QBR"), description + QByteArray(1085, '\x7F'));
  const QByteArray before = block(kUserKindBrush);

  for (const char* name : {"short", "long"}) {
    SCOPED_TRACE(name);
    EXPECT_EQ(files.load(name, ".QBR", true), UserFiles::kInvalid);
    EXPECT_EQ(block(kUserKindBrush), before);
    EXPECT_EQ(files.load(name, ".QBR", false), "old brush                     ");
  }

  EXPECT_EQ(files.load("absent", ".QBR", false), UserFiles::kMissing);
  EXPECT_EQ(files.load("absent", ".QBR", true), UserFiles::kMissing);
  ASSERT_TRUE(QDir().mkpath(path("folder.QBR")));
  EXPECT_EQ(files.load("folder", ".QBR", false), UserFiles::kMissing);
}

TEST_F(UserFilesTest, RefusesNamesThatLeaveTheFolder) {
  for (const char* name : {"", "   ", "a/b", "a\\b", "..", "up..name", "../escape"}) {
    SCOPED_TRACE(name);
    EXPECT_EQ(files.save(name, "x", ".F33"), UserFiles::SaveResult::BadName);
    EXPECT_EQ(files.load(name, ".F33", false), UserFiles::kMissing);
  }
  EXPECT_FALSE(QFileInfo::exists(files.directory()));
  EXPECT_FALSE(QFileInfo::exists(tmp.filePath("escape.F33")));
}

TEST_F(UserFilesTest, ReportsWhatCannotBeWritten) {
  writeAll(tmp.filePath("plain"), "not a folder");
  UserFiles blocked(tmp.filePath("plain/userdef"));
  blocked.setBlock(kUserKindLut, [this] {
    return std::vector<std::span<std::uint8_t>>{memory[kUserKindLut][0]};
  });
  EXPECT_EQ(blocked.save("lut", "x", ".LUT"), UserFiles::SaveResult::CannotWrite);

  UserFiles noOwner(tmp.filePath("other"));
  EXPECT_EQ(noOwner.save("lut", "x", ".LUT"), UserFiles::SaveResult::CannotWrite);
  EXPECT_EQ(files.save("lut", "x", ".PNG"), UserFiles::SaveResult::CannotWrite);

  ASSERT_TRUE(QDir().mkpath(path("taken.LUT")));  // a folder sits where the file would go
  EXPECT_EQ(files.save("taken", "x", ".LUT"), UserFiles::SaveResult::CannotWrite);
}

TEST_F(UserFilesTest, SavingOverAFileReplacesItAndKeepsItsSize) {
  ASSERT_EQ(files.save("Soft", "first", ".QBR"), UserFiles::SaveResult::Saved);
  fill(kUserKindBrush, 90);
  ASSERT_EQ(files.save("  Soft ", "second", ".QBR"), UserFiles::SaveResult::Saved);

  const QByteArray written = readAll(path("Soft.QBR"));
  EXPECT_EQ(written.size(), 1114);
  EXPECT_EQ(written.left(30), encodeUserDescription("second"));
  EXPECT_EQ(written.mid(30), block(kUserKindBrush));

  // A file whose name differs only in case is the same file, as on the
  // program's home system.
  writeAll(path("hard.qbr"), QByteArray(1114, 'h'));
  ASSERT_EQ(files.save("Hard", "third", ".QBR"), UserFiles::SaveResult::Saved);
  EXPECT_FALSE(QFileInfo::exists(path("Hard.QBR")));
  EXPECT_EQ(readAll(path("hard.qbr")).left(30), encodeUserDescription("third"));
}

TEST_F(UserFilesTest, ScanListsPlainFilesOfEachKindSortedByName) {
  files.scan();
  EXPECT_TRUE(files.files(kUserKindFilter3x3).isEmpty());  // no folder yet

  ASSERT_TRUE(QDir().mkpath(path("dir.F33")));
  for (const char* name : {"b.F33", "A.f33", "C.F33", "e.F77", "note.txt", "b.F33.bak", "F33"})
    writeAll(path(name), "x");
  files.scan();

  EXPECT_EQ(files.files(kUserKindFilter3x3),
            QStringList({path("A.f33"), path("b.F33"), path("C.F33")}));
  EXPECT_EQ(files.comboNames(kUserKindFilter3x3), QStringList({"A", "b", "C"}));
  EXPECT_EQ(files.comboNames(kUserKindConv7x7), QStringList({"e"}));
  EXPECT_TRUE(files.files(kUserKindScript).isEmpty());
}

}  // namespace
}  // namespace q24
