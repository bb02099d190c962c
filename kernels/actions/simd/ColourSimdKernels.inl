// The colour operations over SIMD registers of OpenCV's universal
// intrinsics, written for any register width; included by one source file
// per instruction set, each inside its own namespace Q24_SIMD_NAMESPACE.
// No include guard: each includer compiles it once.

namespace q24::colour_simd::Q24_SIMD_NAMESPACE {

namespace {

constexpr int kLanes = cv::v_uint8::nlanes;

using cv::v_float32;
using cv::v_int16;
using cv::v_int32;
using cv::v_uint16;
using cv::v_uint8;

// A byte mask (0 or 0xFF per lane) as two 16-bit masks.
void expandMask(const v_uint8& m, v_int16& lo, v_int16& hi) {
  cv::v_expand(cv::v_reinterpret_as_s8(m), lo, hi);
}

void expandValues(const v_uint8& v, v_int16& lo, v_int16& hi) {
  v_uint16 a, b;
  cv::v_expand(v, a, b);
  lo = cv::v_reinterpret_as_s16(a);
  hi = cv::v_reinterpret_as_s16(b);
}

// Which channel is the maximum and which the minimum, scanned blue, green,
// red with strict comparisons; the third is the medium.
struct Roles {
  v_uint8 maxB, maxG, maxR, minB, minG, minR;
};

Roles rolesOf(const v_uint8& b, const v_uint8& g, const v_uint8& r) {
  Roles k;
  k.maxB = (b >= g) & (b >= r);
  k.maxG = ~k.maxB & (g >= r);
  k.maxR = ~(k.maxB | k.maxG);
  k.minB = (b <= g) & (b <= r);
  k.minG = ~k.minB & (g <= r);
  k.minR = ~(k.minB | k.minG);
  return k;
}

// Per-pixel whole steps (ref * K >> 22) for one channel's values, or the
// constant step with "Max %". With K = Kh * 2^16 + Kl (|Kh| <= 64, Kl <
// 2^16), c * K >> 22 = (c * Kh + (c * Kl >> 16)) >> 6 exactly, all in 16 bits.
void stepsOf(const AdjustSimdArgs& w, int slider, const v_uint8& values, v_int16& lo, v_int16& hi) {
  if (w.maxMode) {
    lo = hi = cv::vx_setall_s16(w.maxSteps[slider]);
    return;
  }
  const std::int32_t k = w.k[slider];
  const v_int16 kHigh = cv::vx_setall_s16(std::int16_t(k >> 16));
  const v_uint16 kLow = cv::vx_setall_u16(std::uint16_t(k & 0xFFFF));
  v_uint16 half[2];
  cv::v_expand(values, half[0], half[1]);
  v_int16 out[2];
  for (int h = 0; h < 2; ++h) {
    const v_int16 high = cv::v_mul_wrap(cv::v_reinterpret_as_s16(half[h]), kHigh);
    const v_int16 low = cv::v_reinterpret_as_s16(cv::v_mul_hi(half[h], kLow));
    out[h] = (high + low) >> 6;
  }
  lo = out[0];
  hi = out[1];
}

struct Bounds16 {
  v_int16 lo[3], hi[3];
};

Bounds16 bounds16(const LimitBounds& l) {
  Bounds16 b;
  for (int c = 0; c < 3; ++c) {
    b.lo[c] = cv::vx_setall_s16(std::int16_t(l.lo[c]));
    b.hi[c] = cv::vx_setall_s16(std::int16_t(l.hi[c]));
  }
  return b;
}

v_int16 clamp16(const v_int16& v, const Bounds16& b, int c) {
  return cv::v_min(cv::v_max(v, b.lo[c]), b.hi[c]);
}

}  // namespace

int minMedMax(const AdjustSimdArgs& w, const std::uint8_t* in, std::uint8_t* out, int n) {
  const Bounds16 bounds = bounds16(w.bounds);
  const v_int16 zero = cv::vx_setzero_s16();
  int x = 0;
  for (; x + kLanes <= n; x += kLanes) {
    v_uint8 b8, g8, r8;
    cv::v_load_deinterleave(in + 3 * x, b8, g8, r8);
    const Roles k = rolesOf(b8, g8, r8);
    v_int16 stepR[2], stepG[2], stepB[2];
    stepsOf(w, 0, r8, stepR[0], stepR[1]);
    stepsOf(w, 1, g8, stepG[0], stepG[1]);
    stepsOf(w, 2, b8, stepB[0], stepB[1]);
    v_int16 b[2], g[2], r[2], hi[2], lo[2];
    expandValues(b8, b[0], b[1]);
    expandValues(g8, g[0], g[1]);
    expandValues(r8, r[0], r[1]);
    expandValues(cv::v_max(b8, cv::v_max(g8, r8)), hi[0], hi[1]);
    expandValues(cv::v_min(b8, cv::v_min(g8, r8)), lo[0], lo[1]);
    v_int16 maxB[2], maxG[2], minB[2], minG[2];
    expandMask(k.maxB, maxB[0], maxB[1]);
    expandMask(k.maxG, maxG[0], maxG[1]);
    expandMask(k.minB, minB[0], minB[1]);
    expandMask(k.minG, minG[0], minG[1]);
    v_int16 nb[2], ng[2], nr[2];
    for (int h = 0; h < 2; ++h) {
      const v_int16 med = b[h] + g[h] + r[h] - hi[h] - lo[h];
      const v_int16 toMin = cv::v_select(med != lo[h], stepR[h], zero);
      const v_int16 toMed = cv::v_select((hi[h] != med) & (med != lo[h]), stepG[h], zero);
      const v_int16 toMax = cv::v_select(hi[h] != med, stepB[h], zero);
      const v_int16 maxR = ~(maxB[h] | maxG[h]), minR = ~(minB[h] | minG[h]);
      nb[h] = clamp16(b[h] + cv::v_select(maxB[h], toMax, cv::v_select(minB[h], toMin, toMed)),
                      bounds, 0);
      ng[h] = clamp16(g[h] + cv::v_select(maxG[h], toMax, cv::v_select(minG[h], toMin, toMed)),
                      bounds, 1);
      nr[h] =
          clamp16(r[h] + cv::v_select(maxR, toMax, cv::v_select(minR, toMin, toMed)), bounds, 2);
    }
    cv::v_store_interleave(out + 3 * x, cv::v_pack_u(nb[0], nb[1]), cv::v_pack_u(ng[0], ng[1]),
                           cv::v_pack_u(nr[0], nr[1]));
  }
  return x;
}

int lmh(const AdjustSimdArgs& w, const std::uint8_t* in, std::uint8_t* out, int n) {
  const Bounds16 bounds = bounds16(w.bounds);
  const v_uint8 low = cv::vx_setall_u8(85), middle = cv::vx_setall_u8(170);
  int x = 0;
  for (; x + kLanes <= n; x += kLanes) {
    v_uint8 b8, g8, r8;
    cv::v_load_deinterleave(in + 3 * x, b8, g8, r8);
    const v_uint8 m = cv::v_max(b8, cv::v_max(g8, r8));
    v_int16 inLow[2], inMiddle[2];
    expandMask(m < low, inLow[0], inLow[1]);
    expandMask(m < middle, inMiddle[0], inMiddle[1]);
    v_int16 stepR[2], stepG[2], stepB[2];
    stepsOf(w, 0, r8, stepR[0], stepR[1]);
    stepsOf(w, 1, g8, stepG[0], stepG[1]);
    stepsOf(w, 2, b8, stepB[0], stepB[1]);
    v_int16 b[2], g[2], r[2];
    expandValues(b8, b[0], b[1]);
    expandValues(g8, g[0], g[1]);
    expandValues(r8, r[0], r[1]);
    for (int h = 0; h < 2; ++h) {
      const v_int16 d =
          cv::v_select(inLow[h], stepR[h], cv::v_select(inMiddle[h], stepG[h], stepB[h]));
      b[h] = clamp16(b[h] + d, bounds, 0);
      g[h] = clamp16(g[h] + d, bounds, 1);
      r[h] = clamp16(r[h] + d, bounds, 2);
    }
    cv::v_store_interleave(out + 3 * x, cv::v_pack_u(b[0], b[1]), cv::v_pack_u(g[0], g[1]),
                           cv::v_pack_u(r[0], r[1]));
  }
  return x;
}

namespace {

// The four pixels' new channel values by the hexcone model, as the block
// kernel computes them (same single-precision operations in the same order).
struct HsvStep {
  bool maxMode;
  bool adjusts[3];
  v_float32 a1, a2, a3;  // the amounts, or with "Max %" the added H, S and V

  void run(const v_int32& R, const v_int32& G, const v_int32& B, v_int32& outR, v_int32& outG,
           v_int32& outB) const {
    const v_float32 one = cv::vx_setall_f32(1.0f), zero = cv::vx_setzero_f32();
    const v_float32 c255 = cv::vx_setall_f32(255.0f), c60 = cv::vx_setall_f32(60.0f);
    const v_float32 c360 = cv::vx_setall_f32(360.0f), c100 = cv::vx_setall_f32(100.0f);
    const v_float32 r = cv::v_cvt_f32(R) / c255, g = cv::v_cvt_f32(G) / c255,
                    b = cv::v_cvt_f32(B) / c255;
    const v_float32 hi = cv::v_max(r, cv::v_max(g, b));
    const v_float32 delta = hi - cv::v_min(r, cv::v_min(g, b));
    const v_float32 coloured = delta > zero;
    const v_float32 d = cv::v_select(coloured, delta, one);
    v_float32 s = delta / cv::v_select(coloured, hi, one);
    // One division: the numerator and the sector's offset chosen first.
    const v_float32 rIsHi = r == hi, gIsHi = g == hi;
    const v_float32 numerator = cv::v_select(rIsHi, g - b, cv::v_select(gIsHi, b - r, r - g));
    const v_float32 offset = cv::v_select(
        rIsHi, zero, cv::v_select(gIsHi, cv::vx_setall_f32(2.0f), cv::vx_setall_f32(4.0f)));
    const v_float32 sector0 = offset + numerator / d;
    v_float32 h = c60 * sector0;
    h = cv::v_select(h < zero, h + c360, h);
    v_float32 v = hi;
    // An amount of 0 adds exactly 0 and is skipped.
    if (maxMode) {
      if (adjusts[0]) h = h + a1;
      if (adjusts[1]) s = s + a2;
      if (adjusts[2]) v = v + a3;
    } else {
      if (adjusts[0]) h = h + (h * a1) / c100;
      if (adjusts[1]) s = s + (s * a2) / c100;
      if (adjusts[2]) v = v + (v * a3) / c100;
    }
    h = cv::v_min(cv::v_max(h, zero), c360);
    s = cv::v_min(cv::v_max(s, zero), one);
    v = cv::v_min(cv::v_max(v, zero), one);
    h = cv::v_select(h >= c360, zero, h);
    const v_float32 h6 = h / c60;
    const v_int32 sector = cv::v_trunc(h6);
    const v_float32 f = h6 - cv::v_cvt_f32(sector);
    const v_float32 p = v * (one - s), q = v * (one - s * f), t = v * (one - s * (one - f));
    const auto is = [&](int k) { return cv::v_reinterpret_as_f32(sector == cv::vx_setall_s32(k)); };
    const v_float32 red =
        cv::v_select(is(0) | is(5), v, cv::v_select(is(1), q, cv::v_select(is(4), t, p)));
    const v_float32 green =
        cv::v_select(is(1) | is(2), v, cv::v_select(is(0), t, cv::v_select(is(3), q, p)));
    const v_float32 blue =
        cv::v_select(is(3) | is(4), v, cv::v_select(is(2), t, cv::v_select(is(5), q, p)));
    const v_int32 keep = cv::v_reinterpret_as_s32(coloured);
    outR = cv::v_select(keep, nearest(red * c255), R);
    outG = cv::v_select(keep, nearest(green * c255), G);
    outB = cv::v_select(keep, nearest(blue * c255), B);
  }

  // To nearest, ties to even: the conversion's default rounding mode, which
  // nothing in the program changes.
  static v_int32 nearest(const v_float32& y) { return cv::v_round(y); }
};

void expand32(const v_uint8& v, v_int32 out[4]) {
  v_uint16 a, b;
  cv::v_expand(v, a, b);
  cv::v_uint32 q[4];
  cv::v_expand(a, q[0], q[1]);
  cv::v_expand(b, q[2], q[3]);
  for (int i = 0; i < 4; ++i) out[i] = cv::v_reinterpret_as_s32(q[i]);
}

v_uint8 pack32(const v_int32 v[4], const LimitBounds& l, int c) {
  const v_uint8 packed = cv::v_pack_u(cv::v_pack(v[0], v[1]), cv::v_pack(v[2], v[3]));
  return cv::v_min(cv::v_max(packed, cv::vx_setall_u8(std::uint8_t(l.lo[c]))),
                   cv::vx_setall_u8(std::uint8_t(l.hi[c])));
}

}  // namespace

int hsv(const AdjustSimdArgs& w, const std::uint8_t* in, std::uint8_t* out, int n) {
  HsvStep step;
  step.maxMode = w.maxMode;
  for (int i = 0; i < 3; ++i) step.adjusts[i] = w.amounts[i] != 0;
  const float a1 = w.amounts[0], a2 = w.amounts[1], a3 = w.amounts[2];
  step.a1 = cv::vx_setall_f32(w.maxMode ? a1 * 3.6f : a1);
  step.a2 = cv::vx_setall_f32(w.maxMode ? a2 * 0.01f : a2);
  step.a3 = cv::vx_setall_f32(w.maxMode ? a3 * 0.01f : a3);
  int x = 0;
  for (; x + kLanes <= n; x += kLanes) {
    v_uint8 b8, g8, r8;
    cv::v_load_deinterleave(in + 3 * x, b8, g8, r8);
    v_int32 b[4], g[4], r[4];
    expand32(b8, b);
    expand32(g8, g);
    expand32(r8, r);
    for (int i = 0; i < 4; ++i) step.run(r[i], g[i], b[i], r[i], g[i], b[i]);
    cv::v_store_interleave(out + 3 * x, pack32(b, w.bounds, 0), pack32(g, w.bounds, 1),
                           pack32(r, w.bounds, 2));
  }
  return x;
}

int minMax(const LimitBounds& bounds, const std::uint8_t* in, std::uint8_t* out, int n) {
  v_uint8 lo[3], hi[3];
  for (int c = 0; c < 3; ++c) {
    lo[c] = cv::vx_setall_u8(std::uint8_t(bounds.lo[c]));
    hi[c] = cv::vx_setall_u8(std::uint8_t(bounds.hi[c]));
  }
  int x = 0;
  for (; x + kLanes <= n; x += kLanes) {
    v_uint8 b, g, r;
    cv::v_load_deinterleave(in + 3 * x, b, g, r);
    const Roles k = rolesOf(b, g, r);
    const v_uint8 top = cv::v_max(b, cv::v_max(g, r)), bottom = cv::v_min(b, cv::v_min(g, r));
    const v_uint8 nb = cv::v_select(k.maxB, bottom, cv::v_select(k.minB, top, b));
    const v_uint8 ng = cv::v_select(k.maxG, bottom, cv::v_select(k.minG, top, g));
    const v_uint8 nr = cv::v_select(k.maxR, bottom, cv::v_select(k.minR, top, r));
    cv::v_store_interleave(out + 3 * x, cv::v_min(cv::v_max(nb, lo[0]), hi[0]),
                           cv::v_min(cv::v_max(ng, lo[1]), hi[1]),
                           cv::v_min(cv::v_max(nr, lo[2]), hi[2]));
  }
  return x;
}

int linear3x3(const LinearRows& rows, int from, int to, std::uint8_t* out) {
  v_int16 k[9];
  for (int i = 0; i < 9; ++i) k[i] = cv::vx_setall_s16(rows.k[i]);
  const v_float32 div = cv::vx_setall_f32(float(rows.div));
  const v_int32 bias = cv::vx_setall_s32(rows.bias);
  const std::uint8_t* source[3] = {rows.above, rows.centre, rows.below};
  int j = from;
  for (; j + kLanes <= to; j += kLanes) {
    v_int16 sum[2] = {cv::vx_setzero_s16(), cv::vx_setzero_s16()};
    for (int i = 0; i < 9; ++i) {
      v_uint16 half[2];
      cv::v_expand(cv::vx_load(source[i / 3] + j + 3 * (i % 3 - 1)), half[0], half[1]);
      for (int h = 0; h < 2; ++h)
        sum[h] = sum[h] + cv::v_mul_wrap(cv::v_reinterpret_as_s16(half[h]), k[i]);
    }
    v_int32 s[4];
    cv::v_expand(sum[0], s[0], s[1]);
    cv::v_expand(sum[1], s[2], s[3]);
    for (v_int32& v : s) {
      // Below 2^23 a float quotient truncates to the integer quotient.
      if (rows.div != 1) v = cv::v_trunc(cv::v_cvt_f32(v) / div);
      v = v + bias;
    }
    cv::v_store(out + (j - rows.outBase),
                cv::v_pack_u(cv::v_pack(s[0], s[1]), cv::v_pack(s[2], s[3])));
  }
  return j;
}

}  // namespace q24::colour_simd::Q24_SIMD_NAMESPACE
