#include "core/settings/IniFile.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace q24 {
namespace {

TEST(IniFile, OddValuesSurviveARoundTrip) {
  const QStringList values = {
      QString(),
      QStringLiteral("plain"),
      QStringLiteral("  leading and trailing  "),
      QStringLiteral("\tTab"),
      QStringLiteral("a=b=c"),
      QStringLiteral("C:\\Program Files\\new\\"),
      QStringLiteral("literal \\n is not a newline"),
      QStringLiteral("two\nlines\r\nand CRLF"),
      QStringLiteral("ends in CR\r"),
      QStringLiteral("\""),
      QStringLiteral("\"quoted\""),
      QStringLiteral("\"half"),
      QStringLiteral("[not a section]"),
      QStringLiteral("; not a comment"),
      QStringLiteral("Grüße, ½ and 漢字"),
      QStringLiteral("trailing backslash\\"),
  };
  IniFile written;
  for (qsizetype i = 0; i < values.size(); ++i)
    written.setValue(QStringLiteral("Odd"), QStringLiteral("K%1").arg(i), values[i]);

  const IniFile read = IniFile::parse(written.serialise());
  for (qsizetype i = 0; i < values.size(); ++i) {
    SCOPED_TRACE(values[i].toStdString());
    EXPECT_EQ(read.value(QStringLiteral("Odd"), QStringLiteral("K%1").arg(i)), values[i]);
  }
  EXPECT_EQ(read.serialise(), written.serialise());
}

// A settings file that changed at every close: what the writer gives must
// read back and write again byte for byte, whatever text it came from.
TEST(IniFile, WhatItWritesIsAFixedPoint) {
  const QByteArray texts[] = {
      QByteArray::fromHex("5b235d0aa6053d2223265d053d222222050d0d0d0d0d0d0d0d0d0d0d0d0aa6053d2223"
                          "265d053d222222050d0d0d0d0d0d0d0d0d0d0d0d0d0d0d0d0d0d0d0d0d0d090d0d0d0d0d"
                          "0d0d0d0d0d00000a5b053d0d0d0d0d0d0d0d0d0d0d090d0d0d0d0d0d0d0d0d0d005b0002"
                          "0000000a5b053d2223265d800000205d22"),
      "[S]\n[key=\"x]\"\n",                // a key that would write as a header
      "[S]\na\rb = \"\" \r\nc=\\r\"\n",    // CR inside a key, quotes, an escape
      QByteArray("[S\0]\nk\0=v\0\n", 11),  // NUL in names and values
      "[S]\n\x80\xff=\xfe]\n[\xc3]\n",     // bytes that are no UTF-8
      "[a]b]\n x = [y] \n[]\n=v\n",
  };
  for (const QByteArray& text : texts) {
    SCOPED_TRACE(text.toHex().toStdString());
    const QByteArray once = IniFile::parse(text).serialise();
    EXPECT_EQ(IniFile::parse(once).serialise(), once);
  }
}

TEST(IniFile, ParsesForgivingTextAndLooksUpIgnoringCase) {
  const QByteArray text =
      "\xEF\xBB\xBF"
      "orphan=before any section\r\n"
      "[ MRU Items ]\r\n"
      "\r\n"
      "  Item 1 =  /home/a.png  \r\n"
      "no equals sign here\r\n"
      "; Comment=ignored\r\n"
      "=no key\r\n"
      "[View]\n"
      "Scroll=1\n"
      "[mru items]\n"
      "ITEM 1=/home/b.png\n"
      "Item 2=/home/c.png";
  const IniFile ini = IniFile::parse(text);

  EXPECT_EQ(ini.sectionNames(), QStringList({"MRU Items", "View"}));
  EXPECT_EQ(ini.keys("MRU ITEMS"), QStringList({"Item 1", "Item 2"}));
  EXPECT_EQ(ini.value("mru items", "item 1"), "/home/b.png");  // the later line wins
  EXPECT_EQ(ini.value("VIEW", "scroll"), "1");
  EXPECT_FALSE(ini.value("View", "orphan"));
  EXPECT_FALSE(ini.value("Comment", "ignored"));
  EXPECT_FALSE(ini.value("Nowhere", "Scroll"));
}

TEST(IniFile, KeepsInsertionOrderAndTheCaseFirstWritten) {
  IniFile ini;
  ini.setValue("Directory", "ImageOpen", "/a");
  ini.setValue("Brushes", "Style", "1");
  ini.setValue("DIRECTORY", "IMAGEOPEN", "/b");
  ini.setValue("Directory", "Browse", "/c");
  EXPECT_EQ(ini.serialise(),
            "[Directory]\nImageOpen=/b\nBrowse=/c\n"
            "\n[Brushes]\nStyle=1\n");

  ini.removeSection("directory");
  EXPECT_EQ(ini.sectionNames(), QStringList({"Brushes"}));
}

// A cursor only speeds up keys taken in their written order; any other order
// finds the same values and writes the same file.
TEST(IniFile, CursorsFindKeysInAnyOrder) {
  const IniFile ini = IniFile::parse("[A]\nx=1\ny=2\n[B]\nz=\xC3\n[a]\nw=4\n");
  IniFile::Cursor cursor;
  const struct {
    const char* section;
    const char* key;
    std::optional<QString> value;
  } order[] = {{"A", "x", "1"}, {"A", "y", "2"}, {"B", "z", "\uFFFD"},
               {"a", "W", "4"}, {"A", "x", "1"}, {"B", "q", {}},
               {"C", "x", {}},  {"A", "w", "4"}, {"b", "Z", "\uFFFD"}};
  for (const auto& o : order) {
    const auto found = ini.lookup(o.section, o.key, cursor);
    EXPECT_EQ(found ? std::optional(found->text) : std::nullopt, o.value) << o.section << o.key;
    EXPECT_EQ(ini.value(o.section, o.key), o.value);
  }
  EXPECT_FALSE(ini.lookup("B", "z")->validUtf8);
  EXPECT_TRUE(ini.lookup("A", "x")->validUtf8);

  IniFile plain, cursored;
  IniFile::Cursor at;
  for (const auto& o : order) {
    plain.setValue(o.section, o.key, "v");
    cursored.setValue(o.section, o.key, "v", at);
  }
  EXPECT_EQ(cursored.serialise(), plain.serialise());
}

// Long sections find their keys through an index; they must merge and look
// up exactly as short ones do, and a file of very many keys or sections reads
// in linear time (quadratic would take minutes here).
TEST(IniFile, ManyKeysAndSectionsReadLikeFewAndInLinearTime) {
  QByteArray text = "[Big]\n";
  for (int i = 0; i < 40; ++i)
    text += "Key" + QByteArray::number(i) + "=" + QByteArray::number(i) + "\n";
  text += "KEY3=again\nkey39=last\n[big]\nkEY20=merged\n";
  const IniFile ini = IniFile::parse(text);
  EXPECT_EQ(ini.keys("BIG").size(), 40);
  EXPECT_EQ(ini.value("Big", "key3"), "again");
  EXPECT_EQ(ini.value("Big", "Key39"), "last");
  EXPECT_EQ(ini.value("Big", "Key20"), "merged");
  EXPECT_EQ(ini.value("Big", "Key21"), "21");
  EXPECT_FALSE(ini.value("Big", "Key40"));

  QByteArray many = "[Keys]\n";
  for (int i = 0; i < 30000; ++i) many += "k" + QByteArray::number(i) + "=1\n";
  for (int i = 0; i < 10000; ++i) many += "[s" + QByteArray::number(i) + "]\nx=2\n";
  const IniFile large = IniFile::parse(many);
  EXPECT_EQ(large.keys("keys").size(), 30000);
  EXPECT_EQ(large.sectionNames().size(), 10001);
  EXPECT_EQ(large.value("S9999", "X"), "2");
  EXPECT_EQ(IniFile::parse(large.serialise()).serialise(), large.serialise());
}

TEST(IniFile, SavesThroughMissingFoldersAndReportsFailures) {
  QTemporaryDir tmp;
  IniFile ini;
  ini.setValue("Misc_Params", "RUF_Value", "7");
  const QString path = tmp.filePath("deep/er/Quorvia_24.ini");
  ASSERT_TRUE(ini.save(path));

  IniFile back;
  ASSERT_TRUE(back.load(path));
  EXPECT_EQ(back.value("Misc_Params", "RUF_Value"), "7");

  EXPECT_FALSE(back.load(tmp.filePath("missing.ini")));
  EXPECT_TRUE(back.isEmpty());

  QFile blocker(tmp.filePath("file"));
  ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
  blocker.close();
  EXPECT_FALSE(ini.save(tmp.filePath("file/under/a/file.ini")));
  EXPECT_FALSE(ini.save(tmp.path()));  // a folder is not a file
}

}  // namespace
}  // namespace q24
