// The Image menu's commands on random pages through the headless application:
// size 1..64 on each side, every parameter anywhere in (and a little beyond)
// its range, random pixels. Each command ends with the backup equal to the
// image, and the commands that change the size give the size they should.
#include <algorithm>
#include <cstring>

#include "core/pages/PageOps.h"
#include "core/wholeimage/WholeImageCommands.h"
#include "fuzz/FuzzApp.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace q24;
  FuzzBytes in{data, size};
  App& app = fuzzApplication();
  const int width = in.next(1, 64), height = in.next(1, 64);
  fuzzCheck(resizePlanes(app, width, height));
  PageRecord& page = *app.pages.current();
  // Picks one of twelve commands; op 11 falls to the default branch, convertToGrey.
  const int op = in.next(0, 11);
  // Ranges are widened by 2 on each side: value(2, 130) draws from 0..132.
  const auto value = [&in](int lo, int hi) { return in.wide(lo - 2, hi + 2); };
  // Only the low 24 bits are kept, as an RGB colour for the rotate and canvas fills.
  const std::uint32_t background = std::uint32_t(in.word()) & 0xFFFFFFu;
  for (int y = 0; y < height; ++y) {
    std::uint8_t* row = page.image.view().storedRow(y);
    for (int i = 0; i < 3 * width; ++i) row[i] = std::uint8_t(in.byte());
  }
  // Image and backup start equal with random pixels. The check at the end then shows the command
  // left the backup matching whatever image it produced.
  page.backup.copyFrom(page.image);

  // Starts at the old size. Only a size-changing command that reports success overwrites these, so
  // a refused command must leave the page's size untouched.
  long long expectW = width, expectH = height;
  switch (op) {
    case 0:
      flipImage(app);
      break;
    case 1:
      mirrorImage(app);
      break;
    case 2:
      negativeImage(app);
      break;
    case 3: {
      const ResizeSettings s{value(2, 130), value(2, 130), value(0, 3), in.next(0, 1) != 0};
      // An accepted resize must give exactly the requested size, even for a value drawn from the
      // widened range.
      if (resizeImage(app, s)) expectW = s.width, expectH = s.height;
      break;
    }
    case 4: {
      const RotateSettings s{double(in.wide(-800, 800)) / 2, value(0, 63), value(0, 63),
                             value(0, 2)};
      rotateImage(app, s, background);
      break;
    }
    case 5: {
      CanvasSettings s;
      s.width = value(width, 130), s.height = value(height, 130), s.position = value(0, 8);
      if (enlargeCanvas(app, s, background))
        expectW = std::max(s.width, width), expectH = std::max(s.height, height);
      break;
    }
    case 6: {
      CanvasSettings s;
      s.left = value(0, 10), s.right = value(0, 10), s.top = value(0, 10), s.bottom = value(0, 10);
      if (cutMargins(app, s)) {
        // Margins count as clamped to 0..10. Width 40 with left 12 and right 3 expects 40 - 10 - 3
        // = 27.
        expectW = width - std::clamp(s.left, 0, 10) - std::clamp(s.right, 0, 10);
        expectH = height - std::clamp(s.top, 0, 10) - std::clamp(s.bottom, 0, 10);
      }
      break;
    }
    case 7: {
      const TileSettings s{in.next(1, 4), in.next(1, 4)};
      // Tiling multiplies each side: 3 across a 64-wide page expects 192.
      if (tileImage(app, s)) expectW = s.across * width, expectH = s.down * height;
      break;
    }
    case 8: {
      const DecreaseColorsSettings s{value(2, 256), in.next(0, 1) != 0, value(0, 1)};
      decreaseColors(app, s);
      break;
    }
    case 9:
      reduceColorBits(app, {value(0, 3), value(0, 100), value(2, 255)});
      break;
    case 10: {
      const BwSettings s{value(0, 2),   value(0, 255),      in.next(0, 1) != 0, value(0, 1),
                         value(0, 100), in.next(0, 1) != 0, value(0, 100)};
      convertToBw(app, s);
      break;
    }
    default:
      convertToGrey(app, {value(0, 2), value(0, 100), value(0, 100), value(0, 100)});
      break;
  }
  fuzzCheck(page.width == expectW && page.height == expectH);
  // The image's width and the backup's height must also match the expected size.
  fuzzCheck(page.image.width() == expectW && page.backup.height() == expectH);
  // Compares every stored byte of the image, padding included, against the backup.
  fuzzCheck(std::memcmp(page.image.data(), page.backup.data(), page.image.view().byteSize()) == 0);
  return 0;
}
