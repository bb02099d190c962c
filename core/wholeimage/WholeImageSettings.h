#pragma once

#include <cstdint>

namespace q24 {

// What the Image menu's dialogs keep between uses. Never stored; each block
// is reset by its dialog's group. Sizes and centres that depend on the image
// are set again whenever a dialog opens.
struct ResizeSettings {
  int width = 400;
  int height = 400;
  int interpolation = 1;  // 0 nearest, 1 linear, 2 cubic, 3 super-sampling
  bool ratio = true;
};

struct RotateSettings {
  double angle = 0;  // degrees, clockwise on screen
  int centreX = 0;
  int centreY = 0;        // counted from the top
  int interpolation = 1;  // 0 nearest, 1 linear, 2 cubic
};

struct CanvasSettings {
  int width = 400;
  int height = 400;
  int position = 4;  // 0..8: upper left .. bottom right, 4 centred
  bool ratio = false;
  bool proportional = false;
  int left = 0;
  int right = 0;
  int top = 0;
  int bottom = 0;
  bool lastCut = false;  // the last canvas command cut margins
};

struct TileSettings {
  int across = 2;
  int down = 2;
};

struct DecreaseColorsSettings {
  int colors = 256;
  bool usePalette = false;
  int mapping = 0;  // 0 nearest colour, 1 grey index
};

struct ReduceBitsSettings {
  int dither = 0;  // Floyd-Steinberg, Jarvis-Judice-Ninke, Stucki, Bayer
  int noise = 0;
  int levels = 2;
};

struct BwSettings {
  int method = 0;  // 0 ordered, 1 averaged, 2 threshold
  int threshold = 10;
  bool removeIsolated = false;
  int isolatedColour = 0;  // 0 black, 1 white
  int grouping = 1;
  bool removeNoise = false;
  int iterations = 1;
};

struct GreySettings {
  int mode = 1;  // 0 luminance, 1 all channels equal, 2 custom
  int red = 33;
  int green = 33;
  int blue = 33;
};

// All blocks in one record, so that every operation's parameter table can
// address its fields from the same base.
struct WholeImageSettings {
  ResizeSettings resize;
  RotateSettings rotate;
  CanvasSettings canvas;
  TileSettings tile;
  DecreaseColorsSettings colors;
  ReduceBitsSettings bits;
  BwSettings bw;
  GreySettings grey;
  // The fill of rotate, canvas and tile when run in batch (0xRRGGBB); the
  // window uses its background colour.
  std::uint32_t background = 0;
};

}  // namespace q24
