// Rewrites arbitrary text: it must either give markup or raise RewriteError, and what it gives must be
// well-formed markup that rewrites to itself with the same recorded names.

#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "livelink/rewriter/xml_rewriter.h"

// The fuzzer calls its entry point by this exact name.
// NOLINTNEXTLINE(readability-identifier-naming)
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using varrowick::livelink::RewriteError;
  using varrowick::livelink::XmlRewriter;

  const std::string text(reinterpret_cast<const char*>(data), size);
  std::vector<std::string> recorded;
  std::string once;
  try {
    once = XmlRewriter::Rewrite(text, recorded);
  } catch (const RewriteError&) {
    return 0;
  }
  std::vector<std::string> recorded_again;
  const std::string twice = XmlRewriter::Rewrite(once, recorded_again);  // a RewriteError here is a finding
  if (twice != once || recorded_again != recorded) {
    std::abort();
  }
  return 0;
}
