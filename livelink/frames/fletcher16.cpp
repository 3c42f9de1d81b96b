#include <algorithm>
#include <cstddef>

#include "livelink/frames/detail/fletcher16_sums.h"
#include "livelink/frames/peer_frame_parser.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace varrowick::livelink {
namespace detail {
namespace {

#if defined(__SSE2__)
// Sixteen bytes b0..b15 move the sums from (F, S) to (F + sum of b, S + 16 F + 16 b0 + 15 b1 + ... + b15),
// so whole 16-byte chunks are summed side by side instead of one byte after another. Gives the bytes
// taken: all whole chunks of `data`.
std::size_t add_chunks(const std::uint8_t* data, std::size_t size, std::uint64_t& first,
                       std::uint64_t& second) {
  // Per run of chunks the 32-bit weighted lanes stay below 2^32 (at most 4096 * 2 * 2 * 255 * 16).
  constexpr std::size_t kChunksPerRun = 4096;
  const __m128i zero = _mm_setzero_si128();
  const __m128i weights_low = _mm_setr_epi16(16, 15, 14, 13, 12, 11, 10, 9);
  const __m128i weights_high = _mm_setr_epi16(8, 7, 6, 5, 4, 3, 2, 1);
  std::size_t taken = 0;
  while (size - taken >= 16) {
    const std::size_t chunks = std::min((size - taken) / 16, kChunksPerRun);
    __m128i sums = zero;      // two 64-bit lanes: the bytes so far
    __m128i earlier = zero;   // two 64-bit lanes: the byte sums before each chunk, added up
    __m128i weighted = zero;  // four 32-bit lanes: each chunk's weighted bytes
    for (std::size_t chunk = 0; chunk < chunks; ++chunk) {
      const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(data + taken + chunk * 16));
      earlier = _mm_add_epi64(earlier, sums);
      sums = _mm_add_epi64(sums, _mm_sad_epu8(bytes, zero));
      weighted = _mm_add_epi32(weighted, _mm_madd_epi16(_mm_unpacklo_epi8(bytes, zero), weights_low));
      weighted = _mm_add_epi32(weighted, _mm_madd_epi16(_mm_unpackhi_epi8(bytes, zero), weights_high));
    }
    alignas(16) std::uint64_t sum_lanes[2];
    alignas(16) std::uint64_t earlier_lanes[2];
    alignas(16) std::uint32_t weighted_lanes[4];
    _mm_store_si128(reinterpret_cast<__m128i*>(sum_lanes), sums);
    _mm_store_si128(reinterpret_cast<__m128i*>(earlier_lanes), earlier);
    _mm_store_si128(reinterpret_cast<__m128i*>(weighted_lanes), weighted);
    const std::uint64_t run_sum = sum_lanes[0] + sum_lanes[1];
    const std::uint64_t run_earlier = earlier_lanes[0] + earlier_lanes[1];
    const std::uint64_t run_weighted =
        std::uint64_t{weighted_lanes[0]} + weighted_lanes[1] + weighted_lanes[2] + weighted_lanes[3];
    second = (second + 16 * chunks * first + 16 * run_earlier + run_weighted) % 255;
    first = (first + run_sum) % 255;
    taken += chunks * 16;
  }
  return taken;
}
#else
std::size_t add_chunks(const std::uint8_t*, std::size_t, std::uint64_t&, std::uint64_t&) {
  return 0;
}
#endif

}  // namespace

void Fletcher16Sums::add(std::span<const std::uint8_t> data) noexcept {
  std::uint64_t first = first_;
  std::uint64_t second = second_;
  std::size_t at = add_chunks(data.data(), data.size(), first, second);
  // What is left (all of it without vector instructions) goes byte by byte, reduced once per block of
  // 5802 bytes: from sums below 255 no block of 0xFF bytes takes the second sum past 2^32.
  constexpr std::size_t kBlock = 5802;
  while (at < data.size()) {
    const std::size_t end = std::min(data.size(), at + kBlock);
    for (; at < end; ++at) {
      first += data[at];
      second += first;
    }
    first %= 255;
    second %= 255;
  }
  first_ = static_cast<std::uint32_t>(first);
  second_ = static_cast<std::uint32_t>(second);
}

}  // namespace detail

std::uint16_t PeerFrameParser::Fletcher16(std::span<const std::uint8_t> data) {
  detail::Fletcher16Sums sums;
  sums.add(data);
  return sums.value();
}

}  // namespace varrowick::livelink
