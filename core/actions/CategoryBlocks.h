#pragma once

#include "core/actions/warp/WarpOptions.h"
#include "kernels/actions/ColourAdjust.h"
#include "kernels/actions/ColourExchange.h"
#include "kernels/actions/Filter3x3.h"
#include "kernels/actions/FilterFile.h"
#include "kernels/actions/NoiseOptions.h"
#include "kernels/actions/PixelShift.h"

namespace q24 {

// The run-time parameter blocks of the categories whose blocks are plain
// kernel records (App::actions.blocks). Not stored; the start-up category
// reset gives them their declared defaults.
struct ActionBlocks {
  AdjustOptions adjust;
  ColorsOptions colors;
  WarpOptions warp;
  ShiftOptions shift;
  Filter3x3Options filter3x3;
  NoiseOptions noise;
  // The block a ".F33" file is read into and written from.
  FilterFileBytes filterFile{};
};

}  // namespace q24
