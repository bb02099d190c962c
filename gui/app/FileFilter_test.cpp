/*
 * Table-driven checks of dialogFileFilter(): two pairs joined by ";;", a single pair, text without
 * '|' passed through, and an empty string.
 */
#include "gui/app/FileFilter.h"

#include <gtest/gtest.h>

namespace q24 {
namespace {

TEST(FileFilter, PipeFiltersBecomeDialogFilters) {
  struct Case {
    const char* in;
    const char* out;
  };
  const Case cases[] = {
      {"All graphics|*.tif;*.tiff;*.png|PNG (PNG)|*.png",
       "All graphics (*.tif *.tiff *.png);;PNG (PNG) (*.png)"},
      {"JPEG Bitmap (JPG)|*.jpg", "JPEG Bitmap (JPG) (*.jpg)"},
      {"Images (*.png *.bmp)", "Images (*.png *.bmp)"},
      {"", ""},
  };
  for (const Case& c : cases)
    EXPECT_EQ(dialogFileFilter(QString::fromLatin1(c.in)), QString::fromLatin1(c.out)) << c.in;
}

}  // namespace
}  // namespace q24
