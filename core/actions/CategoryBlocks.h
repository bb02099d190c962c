#pragma once

#include "kernels/actions/ColourAdjust.h"
#include "kernels/actions/ColourExchange.h"

namespace q24 {

// The run-time parameter blocks of the categories whose blocks are plain
// kernel records (App::actions.blocks). Not stored; the start-up category
// reset gives them their declared defaults.
struct ActionBlocks {
  AdjustOptions adjust;
  ColorsOptions colors;
};

}  // namespace q24
