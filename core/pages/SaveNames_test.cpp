/*
 * Checks the filter index found for names against the program's own save filter, and the extension
 * a typed name receives for each chosen entry.
 */
#include "core/pages/SaveNames.h"

#include <gtest/gtest.h>

#include "core/pages/imagefiles/FormatRegistry.h"

namespace q24 {
namespace {

TEST(SaveNames, TheFilterFollowsThePresetName) {
  const QString& filter = imagefiles::saveFilter();
  // The indices follow the order of entries in imagefiles::saveFilter(). A name with no suffix, or
  // with one that no entry lists, gives -1.
  EXPECT_EQ(filterIndexForName(filter, "Untitled1.bmp"), 5);
  EXPECT_EQ(filterIndexForName(filter, "photo.PNG"), 4);
  EXPECT_EQ(filterIndexForName(filter, "scan.jp2"), 12);
  EXPECT_EQ(filterIndexForName(filter, "notes.txt"), -1);
  EXPECT_EQ(filterIndexForName(filter, "picture"), -1);
}

TEST(SaveNames, ANameWithoutExtensionTakesTheChosenFilters) {
  const QString filter = QStringLiteral("JPEG (JPG)|*.jpg;*.jpeg|PNG|*.png|All files|*.*");
  struct Case {
    const char* typed;
    int filter;
    const char* written;
  };
  // Entry 2 is "*.*", which names no extension, so it falls back to bmp just as index -1 does.
  const Case cases[] = {
      {"/tmp/picture", 1, "/tmp/picture.png"},     {"/tmp/picture", 0, "/tmp/picture.jpg"},
      {"/tmp/picture", 2, "/tmp/picture.bmp"},     {"/tmp/picture", -1, "/tmp/picture.bmp"},
      {"/tmp/picture.tif", 1, "/tmp/picture.tif"}, {"/tmp/my.photo", 1, "/tmp/my.photo"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(completeSavePath(c.typed, filter, c.filter), c.written) << c.typed << " " << c.filter;
}

}  // namespace
}  // namespace q24
