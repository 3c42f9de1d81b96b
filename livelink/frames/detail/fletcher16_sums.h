#pragma once
// The two running sums of a Fletcher-16 checksum, taken over data that arrives in pieces. Internal to the
// frame parser.

#include <cstdint>
#include <span>

namespace varrowick::livelink::detail {

class Fletcher16Sums {
 public:
  void add(std::span<const std::uint8_t> data) noexcept {
    // From sums below 255, 5802 bytes of 0xFF keep the second sum below 2^32: reduce once per block
    // instead of after every byte.
    constexpr std::size_t kBlock = 5802;
    const std::uint8_t* byte = data.data();
    std::size_t left = data.size();
    while (left > 0) {
      const std::size_t block = left < kBlock ? left : kBlock;
      left -= block;
      for (const std::uint8_t* end = byte + block; byte != end; ++byte) {
        first_ += *byte;
        second_ += first_;
      }
      first_ %= 255;
      second_ %= 255;
    }
  }

  // Second sum times 256 plus first sum.
  std::uint16_t value() const noexcept { return static_cast<std::uint16_t>((second_ << 8) | first_); }

 private:
  std::uint32_t first_ = 0;
  std::uint32_t second_ = 0;
};

}  // namespace varrowick::livelink::detail
