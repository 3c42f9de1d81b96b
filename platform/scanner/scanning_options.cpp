/*
 * Validates scan settings before storing them and registers them as named properties. The
 * registered setters call the same checked methods as C++ callers, so neither path can store an
 * unknown format name or a negative delay.
 */
#include "platform/scanner/scanning_options.h"

#include <ZXing/BarcodeFormat.h>

#include <stdexcept>

#include "platform/rtti/builder.h"
#include "platform/scanner/scanner_module.h"

namespace platform::scanner {

void ScanningOptions::set_possible_formats(std::vector<std::string> formats) {
  // The whole list is checked before the old one is replaced: {"QRCode", "nonsense"} throws at the
  // second name and leaves the former formats in force. An empty list passes.
  for (const auto& name : formats) {
    if (ZXing::BarcodeFormatFromString(name) == ZXing::BarcodeFormat::None) {
      throw std::invalid_argument("not a barcode format the scanner knows: \"" + name + "\"");
    }
  }
  formats_ = std::move(formats);
}

void ScanningOptions::set_delay_between_frames(std::chrono::milliseconds value) {
  if (value < std::chrono::milliseconds::zero()) {
    throw std::invalid_argument("the delay between frames cannot be negative");
  }
  delay_between_frames_ = value;
}

PLATFORM_SCANNER_REGISTER(ScanningOptions) {
  type.constructor()
      .property("TryHarder", &ScanningOptions::try_harder, &ScanningOptions::set_try_harder)
      .property("AutoRotate", &ScanningOptions::auto_rotate, &ScanningOptions::set_auto_rotate)
      .property("UseFrontCameraIfAvailable", &ScanningOptions::use_front_camera_if_available,
                &ScanningOptions::set_use_front_camera_if_available)
      .property("PossibleFormats", &ScanningOptions::possible_formats,
                [](ScanningOptions& options, std::vector<std::string> formats) {
                  options.set_possible_formats(std::move(formats));
                })
      .property(
          "DelayBetweenFrames",
          [](const ScanningOptions& options) {
            // The property carries the delay as a plain count of milliseconds, so the default
            // reads as 150; writing -1 throws from the setter.
            return static_cast<std::int32_t>(options.delay_between_frames().count());
          },
          [](ScanningOptions& options, std::int32_t milliseconds) {
            options.set_delay_between_frames(std::chrono::milliseconds(milliseconds));
          });
}

}  // namespace platform::scanner
