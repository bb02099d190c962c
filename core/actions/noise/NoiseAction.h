#pragma once

#include <QStringList>
#include <span>

#include "core/actions/ActionEngine.h"
#include "core/settings/ParamDecl.h"

namespace q24 {

class App;

// "13. Noise": its block is App::actions.blocks.noise, its kernel
// App::actions.noiseKernel.
std::span<const ParamDecl> noiseParams();
void* noiseBlock(App& app);
const CategoryEngine* noiseEngine();

// The kernel rebuilt from the program's generator, sizes clamped to 3..200.
void rebuildNoiseKernel(App& app, int width, int height);

// `quorvia24 apply noise`: seed=N (before the kernel is built, so the output
// repeats), kernelWidth=, kernelHeight= (3..200, default 40) and
// palette=FILE.QXP; the kernel is always built afresh.
bool noiseBatchArguments(App& app, QStringList& arguments, QString& error);
inline constexpr const char* kNoiseBatchArgumentsHelp =
    "  seed          int   0..4294967295, the generator before the kernel is built (default 1)\n"
    "  kernelWidth   int   3..200, default 40\n"
    "  kernelHeight  int   3..200, default 40\n"
    "  palette       text  a .QXP palette file for the Palette schemes";

// "Noise kernel...": "Square kernel" keeps the height equal to the width
// while either is edited.
class NoiseKernelDialog {
 public:
  explicit NoiseKernelDialog(App& app);
  int width() const { return width_; }
  int height() const { return height_; }
  bool square() const { return square_; }
  void setWidth(int width);
  void setHeight(int height);
  void setSquare(bool square);
  // "Default": 40 x 40.
  void useDefault();
  // OK: the old kernel goes and a new one is built.
  void accept();

 private:
  App& app_;
  int width_;
  int height_;
  bool square_ = true;
};

}  // namespace q24
