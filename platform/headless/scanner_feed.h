#pragma once
// The scanner page on a headless screen: finding the scanner page in front and feeding it frames, as a
// camera held over a barcode would, to see what it delivers.

#include <filesystem>
#include <string>
#include <vector>

#include "platform/headless/headless_screen.h"
#include "platform/scanner/grey_frame.h"
#include "platform/scanner/scanner_page.h"

namespace platform::ui::headless {

// The scanner page the user looks at, or null.
scanner::ScannerPage* shown_scanner_page(const HeadlessScreen& screen);

// Feeds the frame to the scanner page in front as its next frame (its frames then come from the screen,
// not the camera), waits until the page has dealt with it and runs the main loop's ready work, so that
// what the result handlers posted has happened. Gives the texts the page delivered for the frame: none
// when it read nothing or was not scanning. InvalidOperationError when no scanner page is in front or
// the page does not take the frame.
std::vector<std::string> feed_scanner_frame(HeadlessScreen& screen, scanner::GreyFrame frame);
// The same with an image file; ImageFileError for a file that is no usable image.
std::vector<std::string> feed_scanner_image(HeadlessScreen& screen, const std::filesystem::path& image);

}  // namespace platform::ui::headless
