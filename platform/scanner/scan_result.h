#pragma once
// ScanResult: what the scanner page's result event carries: the decoded text and the barcode format.

#include <string>

#include "platform/ui/core/event_args.h"

namespace platform::scanner {

class ScanResult final : public ui::EventArgs {
  PLATFORM_RTTI_OBJECT(ScanResult)
 public:
  ScanResult() = default;
  ScanResult(std::string text, std::string format) : text_(std::move(text)), format_(std::move(format)) {}

  // The decoded text, UTF-8.
  const std::string& text() const { return text_; }
  // The decoder's name of the format ("EAN-13", "Code128", ...).
  const std::string& format() const { return format_; }

 private:
  std::string text_;
  std::string format_;
};

}  // namespace platform::scanner
