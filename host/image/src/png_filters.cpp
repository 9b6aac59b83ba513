/*
 * Replaces each byte of an RGB row by its difference from a prediction made from neighbouring
 * bytes, which tends to compress better. FilterRow picks the filter; with SSE2, Sub, Up and Paeth
 * take 16 bytes at a time and leave the row ends to the scalar versions, which otherwise do the
 * whole row with the same result. Predictions read unfiltered input, so out must not overlap row
 * or prev.
 */
#include "png_filters.h"

#include <cstdlib>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace host::png {
namespace {

constexpr std::size_t kBpp = 3;  // bytes a pixel

// a is the byte to the left, b above, c above left; the one nearest to a + b - c wins. With a =
// 100, b = 110, c = 105 the distances are 5, 5 and 0, so c is taken. A decoder repeats the choice,
// so ties must go to a, then b.
std::uint8_t PaethPredictor(int a, int b, int c) {
  const int pa = std::abs(b - c);
  const int pb = std::abs(a - c);
  const int pc = std::abs(a + b - 2 * c);
  if (pa <= pb && pa <= pc) return static_cast<std::uint8_t>(a);
  return static_cast<std::uint8_t>(pb <= pc ? b : c);
}

// Scalar versions for bytes [begin, n): the row heads and tails the vector loops leave, and
// the whole row where SSE2 is missing.
void SubScalar(const std::uint8_t* row, std::size_t begin, std::size_t n, std::uint8_t* out) {
  for (std::size_t i = begin; i < n; ++i) {
    // Wraps modulo 256: 5 - 10 is stored as 251, and a decoder's addition wraps back to 5. The
    // first pixel has no left neighbour and subtracts 0.
    out[i] = static_cast<std::uint8_t>(row[i] - (i >= kBpp ? row[i - kBpp] : 0));
  }
}

void UpScalar(const std::uint8_t* row, const std::uint8_t* prev, std::size_t begin, std::size_t n,
              std::uint8_t* out) {
  for (std::size_t i = begin; i < n; ++i) out[i] = static_cast<std::uint8_t>(row[i] - prev[i]);
}

void PaethScalar(const std::uint8_t* row, const std::uint8_t* prev, std::size_t begin,
                 std::size_t n, std::uint8_t* out) {
  for (std::size_t i = begin; i < n; ++i) {
    // For the first pixel a and c are 0, which makes the predictor return the byte above.
    const int a = i >= kBpp ? row[i - kBpp] : 0;
    const int c = i >= kBpp ? prev[i - kBpp] : 0;
    out[i] = static_cast<std::uint8_t>(row[i] - PaethPredictor(a, prev[i], c));
  }
}

#if defined(__SSE2__)
// The encoder knows every unfiltered byte, so unlike decoding there is no dependency between
// neighbours and 16 bytes go at a time.
__m128i Load(const std::uint8_t* p) { return _mm_loadu_si128(reinterpret_cast<const __m128i*>(p)); }
void Store(std::uint8_t* p, __m128i v) { _mm_storeu_si128(reinterpret_cast<__m128i*>(p), v); }

__m128i Abs16(__m128i v) { return _mm_max_epi16(v, _mm_sub_epi16(_mm_setzero_si128(), v)); }

// PaethPredictor on 8 lanes of 16 bits, same tie order: a, then b, then c.
__m128i Paeth16(__m128i a, __m128i b, __m128i c) {
  // Differences reach 255 either way and their sum 510, too wide for 8-bit lanes.
  const __m128i b_c = _mm_sub_epi16(b, c);
  const __m128i a_c = _mm_sub_epi16(a, c);
  const __m128i pa = Abs16(b_c);
  const __m128i pb = Abs16(a_c);
  const __m128i pc = Abs16(_mm_add_epi16(a_c, b_c));
  // SSE2 has no <= for integers, so this tests the opposite of the scalar condition.
  const __m128i not_a = _mm_or_si128(_mm_cmpgt_epi16(pa, pb), _mm_cmpgt_epi16(pa, pc));
  const __m128i use_c = _mm_cmpgt_epi16(pb, pc);
  const __m128i b_or_c = _mm_or_si128(_mm_and_si128(use_c, c), _mm_andnot_si128(use_c, b));
  return _mm_or_si128(_mm_and_si128(not_a, b_or_c), _mm_andnot_si128(not_a, a));
}

void Sub(const std::uint8_t* row, std::size_t n, std::uint8_t* out) {
  // The head covers the first pixel, so the load at i - kBpp never starts before the row. For n =
  // 40, bytes 0 to 2 are scalar, blocks start at 3 and 19, and 35 to 39 are the tail.
  std::size_t i = kBpp < n ? kBpp : n;
  SubScalar(row, 0, i, out);
  for (; i + 16 <= n; i += 16) Store(out + i, _mm_sub_epi8(Load(row + i), Load(row + i - kBpp)));
  SubScalar(row, i, n, out);
}

void Up(const std::uint8_t* row, const std::uint8_t* prev, std::size_t n, std::uint8_t* out) {
  std::size_t i = 0;
  for (; i + 16 <= n; i += 16) Store(out + i, _mm_sub_epi8(Load(row + i), Load(prev + i)));
  UpScalar(row, prev, i, n, out);
}

void Paeth(const std::uint8_t* row, const std::uint8_t* prev, std::size_t n, std::uint8_t* out) {
  const __m128i zero = _mm_setzero_si128();
  std::size_t i = kBpp < n ? kBpp : n;
  PaethScalar(row, prev, 0, i, out);
  for (; i + 16 <= n; i += 16) {
    const __m128i a = Load(row + i - kBpp);
    const __m128i b = Load(prev + i);
    const __m128i c = Load(prev + i - kBpp);
    const __m128i lo =
        Paeth16(_mm_unpacklo_epi8(a, zero), _mm_unpacklo_epi8(b, zero), _mm_unpacklo_epi8(c, zero));
    const __m128i hi =
        Paeth16(_mm_unpackhi_epi8(a, zero), _mm_unpackhi_epi8(b, zero), _mm_unpackhi_epi8(c, zero));
    // Each prediction is one of a, b or c, so it fits 0 to 255 and the saturating pack changes
    // nothing.
    Store(out + i, _mm_sub_epi8(Load(row + i), _mm_packus_epi16(lo, hi)));
  }
  PaethScalar(row, prev, i, n, out);
}
#else
void Sub(const std::uint8_t* row, std::size_t n, std::uint8_t* out) { SubScalar(row, 0, n, out); }
void Up(const std::uint8_t* row, const std::uint8_t* prev, std::size_t n, std::uint8_t* out) {
  UpScalar(row, prev, 0, n, out);
}
void Paeth(const std::uint8_t* row, const std::uint8_t* prev, std::size_t n, std::uint8_t* out) {
  PaethScalar(row, prev, 0, n, out);
}
#endif

}  // namespace

void FilterRow(Filter filter, const std::uint8_t* row, const std::uint8_t* prev, std::size_t n,
               std::uint8_t* out) {
  switch (filter) {
    case Filter::kNone:
      std::memcpy(out, row, n);
      return;
    case Filter::kSub:
      Sub(row, n, out);
      return;
    case Filter::kUp:
      Up(row, prev, n, out);
      return;
    case Filter::kPaeth:
      Paeth(row, prev, n, out);
      return;
  }
}

}  // namespace host::png
