#pragma once
// The two running sums of a Fletcher-16 checksum, taken over data that arrives in pieces. Internal to the
// frame parser.

#include <cstdint>
#include <span>

namespace varrowick::livelink::detail {

class Fletcher16Sums {
 public:
  void add(std::span<const std::uint8_t> data) noexcept;

  // Second sum times 256 plus first sum.
  std::uint16_t value() const noexcept { return static_cast<std::uint16_t>((second_ << 8) | first_); }

 private:
  // Both reduced modulo 255 between calls.
  std::uint32_t first_ = 0;
  std::uint32_t second_ = 0;
};

}  // namespace varrowick::livelink::detail
