#pragma once

namespace q24 {

// The ten kinds of noise: walks, library noise and kernel textures.
enum class NoiseKind {
  Pixels,
  Lines,
  CrossingOver,
  Uniform,
  Gaussian,
  Linear2D,
  Turbulence,
  Marble,
  Skin,
  Woodrings,
};

// How a texture value colours a pixel.
enum class NoiseScheme { MixedBF, MixedBFSolid, Palette, PaletteSolid, Intensity, SaveAsMask };

// Where each step of a chain starts.
enum class NoiseWalkMode { Repeat, Propagate, Tree };

inline constexpr int kNoiseKinds = 10;
inline constexpr int kNoiseSchemes = 6;

// The Noise parameter block.
struct NoiseOptions {
  int kind = 0;  // NoiseKind
  int scheme = 0;
  int step = 1;
  int range = 1;
  int iterations = 1;
  int octaves = 1;
  int scale = 1;
  int low = 0;
  int high = 1;
  double mean = 0;
  double stdDev = 1;
  int walk = 0;  // NoiseWalkMode
  bool rangeDecr = false;
  bool leavesOnly = false;
  bool normalize = true;
  bool invert = false;

  NoiseKind noiseKind() const { return NoiseKind(kind); }
  bool isWalk() const { return kind <= int(NoiseKind::CrossingOver); }
  bool isLibrary() const {
    return kind == int(NoiseKind::Uniform) || kind == int(NoiseKind::Gaussian);
  }
  bool isTexture() const { return kind >= int(NoiseKind::Linear2D); }
};

}  // namespace q24
