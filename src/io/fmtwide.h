// Rows of the number rule of the report cells, eight cells at a time.
// Where the processor has the 512-bit vector instructions, the cells of a
// row are worked out eight at a time by the operations of the cell-by-cell
// path (the same products, sums and comparisons of the same values, so the
// same digits), and each is laid out by one byte shuffle of the 16 digits
// of its integer. The cells the wide path does not take (infinities and
// NaN, values near a power of ten, decimal ties, three-digit exponents) go
// the cell-by-cell way. Rows of the report tables only: 1 <= id <= 8 and
// id + 7 <= iw <= 16, so that no cell is tight or too wide for its field.
// Internal to the formatting layer: putRealCells (io/fmt.h) hands a row
// over where wideRule allows it.
#pragma once

#if defined(__x86_64__) && defined(__GNUC__)
#define KORVA_WIDE_CELLS 1
#define KORVA_WIDE __attribute__((target("avx512f,avx512dq,avx512bw,avx512vl")))

namespace korva {

// Whether a row of rule (iw, id) takes the wide path here.
inline bool wideRule(int iw, int id) {
  static const bool wide = __builtin_cpu_supports("avx512f") &&
                           __builtin_cpu_supports("avx512dq") &&
                           __builtin_cpu_supports("avx512bw") && __builtin_cpu_supports("avx512vl");
  return wide && id >= 1 && id <= 8 && iw >= id + 7 && iw <= 16;
}

// The row of n cells by the wide path: eight cells at a time from the last
// back, each block laid over the front of the cell after it, so that what a
// block writes in front of its cell lands on cells still to be written; the
// first cells, with too little room in front of them, through a buffer of
// their own. The cells the wide path leaves go the cell-by-cell way after.
KORVA_WIDE void wideRow(char* cells, int iw, int id, const double* x, int n);

}  // namespace korva

#endif
