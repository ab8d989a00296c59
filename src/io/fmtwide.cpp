#include "io/fmtwide.h"

#if KORVA_WIDE_CELLS

#include <immintrin.h>

#include <array>
#include <cmath>
#include <cstddef>
#include <cstring>

#include "io/fmt.h"
#include "io/fmtrule.h"

namespace korva {

// The vector headers of some compilers read a register of undefined value
// on purpose (an operand that does not matter).
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wuninitialized"
#if !defined(__clang__)
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#endif

namespace {

// The characters of a cell, right-aligned in a block of 16, from the 16
// digits of its integer (zeros in front): the digit each takes (ctl, 0x80 for
// none) and the character put in its place (spec: blank, point, signs, E).
struct CellShuffle {
  alignas(16) unsigned char ctl[16];
  alignas(16) unsigned char spec[16];
};

// Fixed form: entry (d x 16 + ilen) x 2 + neg, d decimals and ilen digits
// before the point. Exponent form 1PEw.d with two exponent digits, which lie
// in the first two places of the block: entry kWideExp + (d x 2 + eneg) x 2
// + neg.
constexpr int kWideExp = 512;
constexpr int kWideEntries = kWideExp + 4 * 16;

constexpr std::array<CellShuffle, kWideEntries> kShuffles = [] {
  std::array<CellShuffle, kWideEntries> t{};
  // Place o of the block: digit k of the integer, or the character c.
  const auto put = [](CellShuffle& s, int o, int k, unsigned char c) {
    s.ctl[o] = k < 0 ? 0x80 : static_cast<unsigned char>(k);
    s.spec[o] = k < 0 ? c : 0;
  };
  for (int d = 0; d < 16; ++d)
    for (int ilen = 0; ilen < 16; ++ilen)
      for (int neg = 0; neg < 2; ++neg) {
        CellShuffle& s = t[static_cast<std::size_t>((d * 16 + ilen) * 2 + neg)];
        for (int o = 0; o < 16; ++o) {
          const int r = 15 - o;  // place from the right
          if (r < d)
            put(s, o, 15 - r, 0);
          else if (r == d)
            put(s, o, -1, '.');
          else if (r <= d + ilen)
            put(s, o, 16 - r, 0);
          else
            put(s, o, -1, r == d + ilen + 1 && neg ? '-' : ' ');
        }
      }
  for (int d = 0; d < 16; ++d)
    for (int eneg = 0; eneg < 2; ++eneg)
      for (int neg = 0; neg < 2; ++neg) {
        CellShuffle& s = t[static_cast<std::size_t>(kWideExp + (d * 2 + eneg) * 2 + neg)];
        for (int o = 0; o < 16; ++o) {
          const int r = 15 - o;
          if (r < 2)
            put(s, o, 1 - r, 0);
          else if (r == 2)
            put(s, o, -1, eneg ? '-' : '+');
          else if (r == 3)
            put(s, o, -1, 'E');
          else if (r < 4 + d)
            put(s, o, 19 - r, 0);
          else if (r == 4 + d)
            put(s, o, -1, '.');
          else if (r == 5 + d)
            put(s, o, 15 - d, 0);
          else
            put(s, o, -1, r == 6 + d && neg ? '-' : ' ');
        }
      }
  return t;
}();

// The clear part of the decades 10^-8 .. 10^15, bounds by bounds, for the
// lanes of the fixed-form band (whose decades lie in -7 .. 7).
constexpr int kBandLow = -8;
struct BandBounds {
  double above[24], below[24];
};
constexpr BandBounds kBand = [] {
  BandBounds t{};
  for (int k = 0; k < 24; ++k) {
    const Clear& c = kClear[static_cast<std::size_t>(k + kBandLow - kDecadeLow)];
    t.above[k] = c.above;
    t.below[k] = c.below;
  }
  return t;
}();

// eightDigitWord in each lane (v below 10^8): the two 4-digit halves in
// 32-bit lanes, split into 2-digit quarters in 16-bit lanes, then into
// digits in bytes.
KORVA_WIDE inline __m512i eightDigitWords(__m512i v) {
  const __m512i q = _mm512_srli_epi64(_mm512_mul_epu32(v, _mm512_set1_epi64(109951163)), 40);
  __m512i y = _mm512_or_si512(
      q, _mm512_slli_epi64(_mm512_sub_epi64(v, _mm512_mul_epu32(q, _mm512_set1_epi64(10000))), 32));
  __m512i z = _mm512_srli_epi16(_mm512_mulhi_epu16(y, _mm512_set1_epi16(5243)), 3);  // y / 100
  y = _mm512_or_si512(
      z, _mm512_slli_epi32(_mm512_sub_epi16(y, _mm512_mullo_epi16(z, _mm512_set1_epi16(100))), 16));
  z = _mm512_mulhi_epu16(y, _mm512_set1_epi16(6554));  // y / 10
  y = _mm512_or_si512(
      z, _mm512_slli_epi16(_mm512_sub_epi16(y, _mm512_mullo_epi16(z, _mm512_set1_epi16(10))), 8));
  return _mm512_add_epi64(y, _mm512_set1_epi64(0x3030303030303030LL));
}

// 10^s (0 <= s <= 22) in each lane.
KORVA_WIDE inline __m512d powersOfTen(__m512i s) {
  const __m512d low =
      _mm512_permutex2var_pd(_mm512_loadu_pd(kPow10), s, _mm512_loadu_pd(kPow10 + 8));
  const __m512d high = _mm512_permutexvar_pd(_mm512_sub_epi64(s, _mm512_set1_epi64(15)),
                                             _mm512_loadu_pd(kPow10 + 15));
  return _mm512_mask_mov_pd(low, _mm512_cmpge_epi64_mask(s, _mm512_set1_epi64(16)), high);
}

// scaledRound in the lanes of m (0 <= s <= 22, products below 2^52): the
// integers; in tie the lanes whose exact product may lie halfway.
KORVA_WIDE inline __m512i scaledRounds(__m512d a, __m512i s, __mmask8 m, __mmask8& tie) {
  const __m512d two52 = _mm512_set1_pd(4503599627370496.0);
  const __m512d hi = _mm512_mul_pd(a, powersOfTen(s));
  const __m512d t = _mm512_add_pd(hi, two52);
  const __m512d f = _mm512_abs_pd(_mm512_sub_pd(_mm512_sub_pd(t, two52), hi));
  tie = _mm512_mask_cmp_pd_mask(m, f, _mm512_set1_pd(0.5), _CMP_EQ_OQ);
  return _mm512_and_si512(_mm512_castpd_si512(t), _mm512_set1_epi64(0x000FFFFFFFFFFFFFLL));
}

// Eight cells worked out: the 16 digits of each cell's integer and its
// entry of the shuffles.
struct WideCells {
  alignas(64) char digits[128];
  alignas(64) long long entry[8];
};

// The count <= 8 cells of rule r from x worked out into c; the cells left
// to the cell-by-cell path in the mask returned.
KORVA_WIDE unsigned wideCells(WideCells& c, const RealRule& r, const double* x, int count) {
  const __m512i zeros = _mm512_setzero_si512(), one = _mm512_set1_epi64(1);
  const long long id = r.id;
  const __mmask8 live = static_cast<__mmask8>((1u << count) - 1u);
  const __m512d v = _mm512_maskz_loadu_pd(live, x);
  const __m512d a = _mm512_abs_pd(v);
  const __mmask8 finite = _mm512_mask_cmp_pd_mask(live, a, _mm512_set1_pd(HUGE_VAL), _CMP_LT_OQ);
  const __mmask8 zero = _mm512_mask_cmp_pd_mask(finite, a, _mm512_set1_pd(1.0E-50), _CMP_LT_OQ);
  const __mmask8 nonzero = finite & static_cast<__mmask8>(~zero);
  const __mmask8 band = _mm512_mask_cmp_pd_mask(nonzero, _mm512_set1_pd(r.low), a, _CMP_LT_OQ) &
                        _mm512_cmp_pd_mask(a, _mm512_set1_pd(r.high), _CMP_LT_OQ);
  const __mmask8 neg = _mm512_movepi64_mask(_mm512_castpd_si512(v)) & nonzero;

  // The decade from the binary exponent (decadeOfNormal); in the band, the
  // exponent K as cellExponent has it where the value is clear of a power
  // of ten (the decade tables from 10^-8 on, in registers).
  const __m512i e2 =
      _mm512_sub_epi64(_mm512_srli_epi64(_mm512_castpd_si512(a), 52), _mm512_set1_epi64(1023));
  const __m512i j0 = _mm512_srai_epi64(_mm512_mul_epi32(e2, _mm512_set1_epi64(78913)), 18);
  const __m512i jt = _mm512_sub_epi64(j0, _mm512_set1_epi64(kBandLow));
  const __mmask8 inBand = band & _mm512_cmplt_epu64_mask(jt, _mm512_set1_epi64(16));
  const double* ten = kTen + (kBandLow - kDecadeLow);
  const __m512d next =
      _mm512_permutex2var_pd(_mm512_loadu_pd(ten + 1), jt, _mm512_loadu_pd(ten + 9));
  const __mmask8 up = _mm512_mask_cmp_pd_mask(inBand, a, next, _CMP_GE_OQ);
  const __m512i j = _mm512_mask_add_epi64(j0, up, j0, one);
  const __m512i jc = _mm512_mask_add_epi64(jt, up, jt, one);  // 0 .. 16
  const __mmask8 pastTwo = _mm512_cmpge_epi64_mask(jc, _mm512_set1_epi64(16));
  const __m512d above = _mm512_mask_mov_pd(
      _mm512_permutex2var_pd(_mm512_loadu_pd(kBand.above), jc, _mm512_loadu_pd(kBand.above + 8)),
      pastTwo, _mm512_permutexvar_pd(jc, _mm512_loadu_pd(kBand.above + 16)));
  const __m512d below = _mm512_mask_mov_pd(
      _mm512_permutex2var_pd(_mm512_loadu_pd(kBand.below), jc, _mm512_loadu_pd(kBand.below + 8)),
      pastTwo, _mm512_permutexvar_pd(jc, _mm512_loadu_pd(kBand.below + 16)));
  const __mmask8 clear = _mm512_mask_cmp_pd_mask(inBand, a, above, _CMP_GT_OQ) &
                         _mm512_cmp_pd_mask(a, below, _CMP_LT_OQ);
  const __m512i K =
      _mm512_mask_mov_epi64(j, _mm512_cmpeq_epi64_mask(j, _mm512_set1_epi64(-1)), zeros);
  const __m512i dec = _mm512_sub_epi64(_mm512_set1_epi64(id), K);
  const __mmask8 shown = _mm512_cmple_epi64_mask(dec, _mm512_set1_epi64(id + 2));
  const __mmask8 fixed = clear & shown & _mm512_cmpge_epi64_mask(dec, zeros);
  const __mmask8 expo =
      (nonzero & static_cast<__mmask8>(~band)) | (clear & static_cast<__mmask8>(~shown));

  // Fixed form: dec decimals of the rounded product, ilen digits before the
  // point (one more where the rounding carries into the next decade).
  __mmask8 tieF = 0;
  const __m512i n = scaledRounds(a, dec, fixed, tieF);
  const __m512i ilen0 = _mm512_max_epi64(_mm512_add_epi64(K, one), one);
  const __m512i carryAt = _mm512_permutex2var_epi64(
      _mm512_loadu_si512(kPow10i), _mm512_add_epi64(dec, ilen0), _mm512_loadu_si512(kPow10i + 8));
  const __m512i ilen =
      _mm512_mask_add_epi64(ilen0, _mm512_mask_cmpge_epu64_mask(fixed, n, carryAt), ilen0, one);

  // Exponent form (scaledDigits of id + 1 digits): the rounded product at
  // the decade from the binary exponent, else at the one above it.
  const __m512i top = _mm512_set1_epi64(static_cast<long long>(kPow10i[id + 1]));
  const __m512i low = _mm512_set1_epi64(static_cast<long long>(kPow10i[id]));
  const __m512i s1 = _mm512_sub_epi64(_mm512_set1_epi64(id), j0);
  const __mmask8 try1 = expo & _mm512_cmpge_epi64_mask(s1, zeros) &
                        _mm512_cmple_epi64_mask(s1, _mm512_set1_epi64(22));
  __mmask8 tie1 = 0, tie2 = 0;
  const __m512i m1 = scaledRounds(a, s1, try1, tie1);
  const __mmask8 over1 = _mm512_mask_cmpgt_epu64_mask(try1, m1, top);
  const __mmask8 at1 = _mm512_mask_cmpeq_epi64_mask(try1, m1, top);
  const __mmask8 under1 = _mm512_mask_cmplt_epu64_mask(try1, m1, low);
  const __m512i s2 = _mm512_sub_epi64(s1, one);
  const __mmask8 try2 = over1 & _mm512_cmpge_epi64_mask(s2, zeros);
  const __m512i m2 = scaledRounds(a, s2, try2, tie2);
  const __mmask8 at2 = _mm512_mask_cmpeq_epi64_mask(try2, m2, top);
  const __mmask8 off2 =
      _mm512_mask_cmpgt_epu64_mask(try2, m2, top) | _mm512_mask_cmplt_epu64_mask(try2, m2, low);
  __m512i m = _mm512_mask_mov_epi64(m1, at1, low);
  m = _mm512_mask_mov_epi64(m, try2, m2);
  m = _mm512_mask_mov_epi64(m, at2, low);
  __m512i e10 = _mm512_mask_add_epi64(j0, at1 | try2, j0, one);
  e10 = _mm512_mask_add_epi64(e10, at2, e10, one);
  const __m512i ae = _mm512_abs_epi64(e10);
  const __mmask8 failed = tie1 | under1 | (over1 & static_cast<__mmask8>(~try2)) | tie2 | off2;
  const __mmask8 expoDone =
      try1 & static_cast<__mmask8>(~failed) & _mm512_cmple_epi64_mask(ae, _mm512_set1_epi64(99));
  const __mmask8 eneg = _mm512_cmplt_epi64_mask(e10, zeros);

  // The integer of each cell and its 16 digits, eight and eight; the two
  // digits of the exponent over the first two (zeros there).
  __m512i num = _mm512_maskz_mov_epi64(fixed, n);
  num = _mm512_mask_mov_epi64(num, expo, m);
  const __m512i e8 = _mm512_set1_epi64(100000000);
  __m512i q = _mm512_cvttpd_epu64(
      _mm512_roundscale_pd(_mm512_mul_pd(_mm512_cvtepu64_pd(num), _mm512_set1_pd(1.0E-8)),
                           _MM_FROUND_TO_NEG_INF | _MM_FROUND_NO_EXC));
  __m512i rest = _mm512_sub_epi64(num, _mm512_mul_epu32(q, e8));
  const __mmask8 under = _mm512_cmplt_epi64_mask(rest, zeros);
  q = _mm512_mask_sub_epi64(q, under, q, one);
  rest = _mm512_mask_add_epi64(rest, under, rest, e8);
  const __mmask8 past = _mm512_cmpge_epi64_mask(rest, e8);
  q = _mm512_mask_add_epi64(q, past, q, one);
  rest = _mm512_mask_sub_epi64(rest, past, rest, e8);
  __m512i first = eightDigitWords(q);
  const __m512i last = eightDigitWords(rest);
  const __m512i tens = _mm512_srli_epi64(_mm512_mul_epu32(ae, _mm512_set1_epi64(205)), 11);
  const __m512i ones = _mm512_sub_epi64(ae, _mm512_mul_epu32(tens, _mm512_set1_epi64(10)));
  const __m512i expDigits = _mm512_add_epi64(_mm512_or_si512(tens, _mm512_slli_epi64(ones, 8)),
                                             _mm512_set1_epi64(0x3030));
  first = _mm512_mask_mov_epi64(
      first, expo,
      _mm512_or_si512(_mm512_andnot_si512(_mm512_set1_epi64(0xFFFF), first), expDigits));

  // The shuffle of each cell.
  __m512i entry =
      _mm512_add_epi64(_mm512_slli_epi64(_mm512_add_epi64(_mm512_slli_epi64(dec, 4), ilen), 1),
                       _mm512_maskz_mov_epi64(neg, one));
  entry = _mm512_mask_mov_epi64(entry, zero, _mm512_set1_epi64((id * 16 + 1) * 2));
  const __m512i expEntry =
      _mm512_add_epi64(_mm512_set1_epi64(kWideExp + id * 4),
                       _mm512_add_epi64(_mm512_maskz_mov_epi64(eneg, _mm512_set1_epi64(2)),
                                        _mm512_maskz_mov_epi64(neg, one)));
  entry = _mm512_mask_mov_epi64(entry, expo, expEntry);
  const __mmask8 done = zero | (fixed & static_cast<__mmask8>(~tieF)) | expoDone;
  _mm512_store_si512(c.entry, _mm512_maskz_mov_epi64(done, entry));
  _mm512_store_si512(
      c.digits, _mm512_permutex2var_epi64(first, _mm512_set_epi64(11, 3, 10, 2, 9, 1, 8, 0), last));
  _mm512_store_si512(c.digits + 64, _mm512_permutex2var_epi64(
                                        first, _mm512_set_epi64(15, 7, 14, 6, 13, 5, 12, 4), last));
  return live & static_cast<__mmask8>(~done);
}

// The block of 16 characters of cell k of c, ending at end.
KORVA_WIDE inline void layWide(char* end, const WideCells& c, int k) {
  const CellShuffle& s = kShuffles[static_cast<std::size_t>(c.entry[k])];
  const __m128i d = _mm_load_si128(reinterpret_cast<const __m128i*>(c.digits + 16 * k));
  const __m128i ctl = _mm_load_si128(reinterpret_cast<const __m128i*>(s.ctl));
  const __m128i spec = _mm_load_si128(reinterpret_cast<const __m128i*>(s.spec));
  _mm_storeu_si128(reinterpret_cast<__m128i*>(end - 16),
                   _mm_or_si128(_mm_shuffle_epi8(d, ctl), spec));
}

}  // namespace

KORVA_WIDE void wideRow(char* cells, int iw, int id, const double* x, int n) {
  const RealRule rule(iw, id);
  WideCells c;
  char head[16];
  for (int stop = n; stop > 0; stop -= 8) {
    const int start = stop > 8 ? stop - 8 : 0;
    const int count = stop - start;
    const unsigned other = wideCells(c, rule, x + start, count);
    for (int k = count - 1; k >= 0; --k) {
      const int end = (start + k + 1) * iw;
      if (end >= 16) {
        layWide(cells + end, c, k);
      } else {
        layWide(head + 16, c, k);
        std::memcpy(cells, head + 16 - end, static_cast<std::size_t>(end));
      }
    }
    for (int k = 0; k < count; ++k)
      if (other >> k & 1u) putRealCell(cells + (start + k) * iw, iw, id, x[start + k]);
  }
}

#pragma GCC diagnostic pop

}  // namespace korva

#endif
