/*
 * Checks text measuring, image decoding and command line parsing in the window head. The text
 * tests compare what the engine measures with the dark pixels that a rendered screen really holds,
 * so a mismatch between layout and painting shows up as ink in the wrong place. The image tests
 * write bad files to a temporary folder and expect the store to give nothing for them. The option
 * tests feed argument lists to the parser and expect either values or an exception.
 */
#include <gtest/gtest.h>

#include <cairo.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <limits>

#include "platform/ui/views/text_measurer.h"
#include "platform/uikit/window/head_options.h"
#include "platform/uikit/window/image_store.h"
#include "platform/uikit/window/text_engine.h"
#include "tests/platform/uikit/window/support/window_fixture.h"

namespace platform::uikit::window::testing {
namespace {

// Infinite room, so a run keeps its natural width and is neither wrapped nor cut.
constexpr double kUnbounded = std::numeric_limits<double>::infinity();

TEST(TextEngineTest, MeasuresShapedTextBoldWiderWrappedIntoLinesAndCutToMaxLines) {
  TextEngine engine;
  const std::string text = "Counted items are sent when you submit them.";
  auto plain = engine.measure({text, 17}, kUnbounded);
  auto bold = engine.measure({text, 17, ui::FontAttributes::Bold}, kUnbounded);
  EXPECT_GT(bold.width, plain.width);
  // The fourth field turns wrapping on. At a width of 120 this sentence needs three lines or more,
  // which is what lets the next case show that a limit of two really cuts it.
  auto wrapped = engine.measure({text, 17, ui::FontAttributes::None, true}, 120);
  EXPECT_LE(wrapped.width, 120);
  EXPECT_GE(wrapped.height, 3 * plain.height);
  auto two_lines = engine.measure({text, 17, ui::FontAttributes::None, true, 2}, 120);
  EXPECT_DOUBLE_EQ(two_lines.height, 2 * plain.height);
  // One line that does not fit is cut to the room there is; an empty text is one line high.
  EXPECT_DOUBLE_EQ(engine.measure({text, 17}, 50).width, 50);
  auto empty = engine.measure({"", 17}, kUnbounded);
  EXPECT_EQ(empty.width, 0);
  EXPECT_DOUBLE_EQ(empty.height, plain.height);
}

class LaidOutTextTest : public WindowFixture {};

// The rightmost column of dark ink in the rows of `bounds`, from its left edge to the image's right edge.
int rightmost_ink(cairo_surface_t* image, const ui::Rect& bounds) {
  // The stride is the byte length of a row and may exceed width times four, so rows are stepped by
  // it and only pixels within a row by four bytes.
  const int stride = cairo_image_surface_get_stride(image);
  const int width = cairo_image_surface_get_width(image);
  const unsigned char* data = cairo_image_surface_get_data(image);
  // Stays -1 when no ink is found, which then fails the callers' lower bounds instead of passing
  // unnoticed.
  int rightmost = -1;
  for (int y = static_cast<int>(bounds.y); y < static_cast<int>(bounds.y + bounds.height); ++y) {
    // Scanning goes on past the bounds' right edge, because text spilling out of its label is
    // exactly what the callers look for.
    for (int x = static_cast<int>(bounds.x); x < width; ++x) {
      const auto pixel = reinterpret_cast<const std::uint32_t*>(data + y * stride)[x];
      // Only the lowest byte, blue, is tested. Pale antialiased edges do not count, but a coloured
      // pixel with little blue does, so the rows scanned should hold nothing of that kind to the
      // right of the text.
      if ((pixel & 0xFF) < 0x60) {
        rightmost = std::max(rightmost, x);
      }
    }
  }
  return rightmost;
}

TEST_F(LaidOutTextTest, TheLayoutPassMeasuresWithPangoWhileTheWindowLivesAndWhatItLaysOutIsWhatIsDrawn) {
  auto title = std::dynamic_pointer_cast<ui::Label>(gallery_->page->content()->logical_children().front());
  ASSERT_TRUE(title);
  const auto bounds = screen_bounds(*title);
  TextEngine engine;
  // The label goes through the installed measurer while the other side uses an engine of its own,
  // so equal widths show that layout measures with the same shaping.
  const double measured = title->measure(kUnbounded, kUnbounded).width;
  EXPECT_DOUBLE_EQ(measured, engine.measure({"Stock count", 22, ui::FontAttributes::Bold}, kUnbounded).width);

  // The drawn title's ink ends within its laid-out width, close to its right edge.
  const int rightmost = rightmost_ink(screen_->render(1.0).get(), bounds);
  EXPECT_LE(rightmost, bounds.x + measured);
  // The last glyph may leave a little blank space at its right, hence a tolerance of 4 rather than
  // equality.
  EXPECT_GE(rightmost, bounds.x + measured - 4);

  // Without the window the approximation measures again.
  screen_.reset();
  // The approximation is characters times font size times 0.55: "Stock count" has 11 characters,
  // so 11 * 22 * 0.55 gives 133.1.
  EXPECT_DOUBLE_EQ(title->measure(kUnbounded, kUnbounded).width, 11 * 22 * 0.55);
}

TEST_F(LaidOutTextTest, ALineThatDoesNotFitItsLabelIsCutAtTheLabelsEdge) {
  auto title = std::dynamic_pointer_cast<ui::Label>(gallery_->page->content()->logical_children().front());
  ASSERT_TRUE(title);
  title->set_line_break_mode(ui::LineBreakMode::NoWrap);
  // Keeping to the start stops the label from being stretched across its slot, so that the
  // requested 60 becomes its real width.
  title->set_horizontal_options(ui::LayoutOptions::Start);
  title->set_width_request(60);
  auto image = screen_->render(1.0);
  // Read after the render, so that these are the bounds the image was drawn with.
  const auto bounds = screen_bounds(*title);
  ASSERT_DOUBLE_EQ(bounds.width, 60);
  const int rightmost = rightmost_ink(image.get(), bounds);
  // Ink must reach the last 10 units, so the text was cut at the edge and not dropped or shortened
  // well before it.
  EXPECT_GE(rightmost, bounds.x + 50);
  EXPECT_LT(rightmost, bounds.x + bounds.width);
}

TEST(ImageStoreTest, DecodesWithinBoundsAndRefusesWhatItCannotShow) {
  // The image has to be registered before the store is asked for it by name.
  register_test_image();
  ImageStore store({kImageModule});
  auto embedded = store.get(*ui::ImageSource::from_resource(kImageName, kImageModule));
  ASSERT_TRUE(embedded);
  EXPECT_EQ(cairo_image_surface_get_width(embedded.get()), 32);
  // A plain file name is found among the bundle's resources; the same source is decoded once.
  auto by_name = store.get(*ui::ImageSource::from_file(kImageName));
  EXPECT_TRUE(by_name);
  // Compares the surface pointers, so a second decode with identical pixels would still fail.
  EXPECT_EQ(store.get(*ui::ImageSource::from_file(kImageName)), by_name);

  const auto folder = std::filesystem::temp_directory_path() / "varrowick_image_store_test";
  std::filesystem::create_directories(folder);
  const auto huge = folder / "huge.png";
  // A PNG header that claims 100000 by 1 pixels.
  const unsigned char header[] = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A, 0,    0, 0,
                                  13,   'I', 'H', 'D', 'R',  0,    1,    0x86, 0xA0, 0, 0,
                                  0,    1,   8,   6,   0,    0,    0,    0,    0,    0, 0};
  // The temporary stream closes at the end of the statement, so the file is complete before the
  // store opens it.
  std::ofstream(huge, std::ios::binary).write(reinterpret_cast<const char*>(header), sizeof header);
  const auto garbage = folder / "garbage.png";
  std::ofstream(garbage) << "not an image";
  const auto large = folder / "large.png";
  std::ofstream(large).close();
  // One byte over the limit is the smallest size that must be refused. Resizing needs an existing
  // file, which is why an empty one is created first.
  std::filesystem::resize_file(large, ImageStore::kMaxBytes + 1);
  for (const auto& path : {huge, garbage, large, folder / "missing.png"}) {
    EXPECT_FALSE(store.get(*ui::ImageSource::from_file(path.string()))) << path;
  }
  EXPECT_FALSE(store.get(*ui::ImageSource::from_uri("http://127.0.0.1:9/a.png")));
  std::string error;
  // With no bytes at all, decoding gives no surface and explains why through the error argument.
  EXPECT_FALSE(ImageStore::decode({}, error));
  EXPECT_FALSE(error.empty());
  std::filesystem::remove_all(folder);
}

TEST(HeadOptionsTest, ReadsSnapshotSizeAndScaleAndRefusesMalformedOnes) {
  // Puts a program name in front, as in a real argv, so the lists below hold only the options. The
  // list is taken by value because it is changed.
  auto parse = [](std::vector<const char*> args) {
    args.insert(args.begin(), "varrowick");
    return parse_head_options(static_cast<int>(args.size()), args.data());
  };
  auto plain = parse({});
  EXPECT_FALSE(plain.snapshot);
  EXPECT_EQ(plain.size, HeadOptions::kDefaultSize);
  auto given = parse({"--snapshot", "out.png", "--size", "1280x800", "--scale", "2"});
  EXPECT_EQ(given.snapshot, "out.png");
  EXPECT_EQ(given.size, (ui::Size{1280, 800}));
  EXPECT_EQ(given.scale, 2.0);
  // Covers missing values, a zero or oversized side, trailing junk, scales out of range and an
  // unknown option. The pair 8000x8000 at scale 4 would make an image 32000 pixels a side.
  for (auto bad : std::vector<std::vector<const char*>>{{"--size"},
                                                        {"--size", "1280"},
                                                        {"--size", "0x800"},
                                                        {"--size", "12x9000"},
                                                        {"--size", "12xx8"},
                                                        {"--scale", "0"},
                                                        {"--scale", "5"},
                                                        {"--scale", "two"},
                                                        {"--size", "8000x8000", "--scale", "4"},
                                                        {"--snapshot", ""},
                                                        {"--frobnicate"}}) {
    EXPECT_THROW(parse(bad), std::invalid_argument) << bad.front() << " " << (bad.size() > 1 ? bad[1] : "");
  }
}

}  // namespace
}  // namespace platform::uikit::window::testing
