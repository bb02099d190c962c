#pragma once

#include "core/pages/imagefiles/Codec.h"

namespace q24::imagefiles {

// Formats written by hand, one file each (no well-kept library exposes their
// parameters). BMP, PCX, TGA and PNM read and write; ICO, CUR, WMF and EMF
// only read.
const Codec& bmpCodec();
const Codec& pcxCodec();
const Codec& tgaCodec();
const Codec& pnmCodec();
const Codec& icoCodec();
const Codec& curCodec();
const Codec& wmfCodec();
const Codec& emfCodec();

}  // namespace q24::imagefiles
