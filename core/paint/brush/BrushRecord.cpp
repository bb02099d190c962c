/*
 * Converts the brush record and the kind record to and from fixed-size byte buffers through
 * ByteReader and ByteWriter. One field walk per record (brushFields, kindFields) serves both
 * directions: Loader overwrites each field with the next value read, and Storer writes each field
 * in turn. A field added or moved in a walk therefore changes loading and storing together.
 * Reserved byte arrays are passed through whole, so their bytes survive a load followed by a
 * store.
 */
#include "core/paint/brush/BrushRecord.h"

#include "kernels/records/LittleEndian.h"

namespace q24 {
namespace {

// One walk over the fields in file order, for both directions: `io` is either
// a ByteReader or a ByteWriter adaptor below.
template <class Io, class Record>
void brushFields(Io& io, Record& r) {
  // Each field sits at the sum of the sizes before it, and the reserved names give that offset:
  // five 4-byte fields put reserved20 at byte 20, and counting on to the two flag bytes at 116 and
  // 117 puts reserved118 at 118.
  io.i32(r.capacity);
  io.i32(r.penSize);
  io.i32(r.kind);
  io.i32(r.roundShape);
  io.f32(r.falloffFraction);
  io.i32(r.reserved20);
  io.i32(r.falloffPercent);
  io.i32(r.chalk);
  io.i32(r.invert);
  io.i32(r.invertLevel);
  io.i32(r.simpleBrush);
  io.i32(r.thickness);
  io.i32(r.pointsNumber);
  io.i32(r.varyIntensity);
  io.i32(r.spacing);
  io.i32(r.jitter);
  io.i32(r.repeat);
  io.i32(r.sizeFadeTarget);
  io.i32(r.sizeFading);
  io.i32(r.capacityFadeTarget);
  io.i32(r.capacityFading);
  io.i32(r.connected);
  io.f32(r.sizeVary);
  io.f32(r.capacityVary);
  io.i32(r.colorVary);
  io.i32(r.step);
  io.i32(r.spraySpacing);
  io.i32(r.blurSize);
  io.i32(r.filterMargin);
  io.u8(r.blur);
  io.u8(r.median);
  io.bytes(r.reserved118);
  io.i32(r.medianSize);
  io.u8(r.close);
  io.bytes(r.reserved125);
  io.i32(r.closeSize);
  io.u8(r.anyFilter);
  io.u8(r.bump);
  io.bytes(r.reserved134);
  io.i32(r.scratches);
  io.i32(r.scratchesPerArea);
  io.i32(r.scratchThickness);
  io.f32(r.bumpScale);
  io.i32(r.bumpOffset);
  io.i32(r.roughness);
  io.i32(r.threshold);
  io.i32(r.bumpStrength);
  io.i32(r.shiftLeftRight);
  io.i32(r.shiftUpDown);
  io.i32(r.shiftMarker);
  io.bytes(r.reserved180);
}

// The same four 4-byte words for kinds 3, 4, 5 and 7, so each group is 16 bytes.
template <class Io, class Params>
void pointKindFields(Io& io, Params& p) {
  io.i32(p.thickness);
  io.i32(p.pointsNumber);
  io.i32(p.varyIntensity);
  io.i32(p.autoPoints);
}

template <class Io, class Record>
void kindFields(Io& io, Record& k) {
  io.i32(k.k1FalloffPercent);
  io.i32(k.k1FalloffShape);
  io.i32(k.k1Waves);
  pointKindFields(io, k.k3);
  io.i32(k.k3Density);
  pointKindFields(io, k.k4);
  pointKindFields(io, k.k5);
  io.i32(k.k6Thickness);
  // Kind 6 has a reserved word between thickness and vary intensity, at byte 68 after three words
  // and three 16-byte groups with density, so its layout differs from the point kinds.
  io.i32(k.reserved68);
  io.i32(k.k6VaryIntensity);
  io.i32(k.k6FalloffPercent);
  io.i32(k.k6Spacing);
  io.i32(k.k6Mode);
  pointKindFields(io, k.k7);
  io.bytes(k.reserved104);
}

struct Loader {
  ByteReader reader;
  void i32(std::int32_t& v) { v = reader.i32(); }
  void f32(float& v) { v = reader.f32(); }
  void u8(std::uint8_t& v) { v = reader.u8(); }
  template <std::size_t N>
  void bytes(std::uint8_t (&v)[N]) {
    reader.readBytes(v);
  }
};

struct Storer {
  ByteWriter writer;
  void i32(std::int32_t v) { writer.i32(v); }
  void f32(float v) { writer.f32(v); }
  void u8(std::uint8_t v) { writer.u8(v); }
  template <std::size_t N>
  void bytes(const std::uint8_t (&v)[N]) {
    writer.writeBytes(v);
  }
};

}  // namespace

void storeBrushRecord(const BrushRecord& record, std::span<std::uint8_t, kBrushRecordSize> out) {
  Storer io{ByteWriter(std::span<std::uint8_t>(out))};
  brushFields(io, record);
}

BrushRecord loadBrushRecord(std::span<const std::uint8_t, kBrushRecordSize> in) {
  BrushRecord record;
  Loader io{ByteReader(in)};
  brushFields(io, record);
  return record;
}

void storeKindRecord(const KindRecord& kinds, std::span<std::uint8_t, kKindRecordSize> out) {
  Storer io{ByteWriter(std::span<std::uint8_t>(out))};
  kindFields(io, kinds);
}

KindRecord loadKindRecord(std::span<const std::uint8_t, kKindRecordSize> in) {
  KindRecord kinds;
  Loader io{ByteReader(in)};
  kindFields(io, kinds);
  return kinds;
}

}  // namespace q24
