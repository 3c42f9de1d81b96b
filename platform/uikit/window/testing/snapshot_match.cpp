/*
 * Compares a drawn image with a stored PNG by counting the pixels whose colour is too far off.
 * match_snapshot either rewrites the reference or loads it, brings it to the same pixel format as
 * the drawn image and passes both to differing_share, then judges the share against the tolerance.
 * Only a mismatch leaves image files behind.
 */
#include "platform/uikit/window/testing/snapshot_match.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>

#include "platform/uikit/window/detail/cairo_handles.h"

namespace platform::uikit::window::testing {
namespace {

// Returns a signed int so that subtracting two channels can go below zero before std::abs. In an
// ARGB32 pixel, shift 0 is blue, 8 green, 16 red and 24 alpha.
int channel(std::uint32_t pixel, int shift) {
  return static_cast<int>((pixel >> shift) & 0xFF);
}

// The files land in the current directory, not in the reference's: refs/home.png with
// ".actual.png" gives home.actual.png there.
std::filesystem::path beside_test(const std::filesystem::path& reference, const std::string& suffix) {
  return std::filesystem::current_path() / (reference.stem().string() + suffix);
}

}  // namespace

// Both images must have 32-bit pixels, and `difference`, when given, must be 32-bit and at least
// as large. Unequal or empty sizes return 1 early and leave `difference` untouched.
double differing_share(cairo_surface_t* a, cairo_surface_t* b, int channel_tolerance,
                       cairo_surface_t* difference) {
  const int width = cairo_image_surface_get_width(a);
  const int height = cairo_image_surface_get_height(a);
  if (width != cairo_image_surface_get_width(b) || height != cairo_image_surface_get_height(b) ||
      width == 0 || height == 0) {
    return 1.0;
  }
  // Cairo may still hold pending drawing; flushing completes it before the pixels are read
  // directly.
  cairo_surface_flush(a);
  cairo_surface_flush(b);
  const int stride_a = cairo_image_surface_get_stride(a);
  const int stride_b = cairo_image_surface_get_stride(b);
  unsigned char* out = difference != nullptr ? cairo_image_surface_get_data(difference) : nullptr;
  const int stride_out = difference != nullptr ? cairo_image_surface_get_stride(difference) : 0;
  long long differing = 0;
  for (int y = 0; y < height; ++y) {
    // Rows are found by stride in bytes, since cairo may pad them, and only then read as pixels.
    auto* row_a = reinterpret_cast<const std::uint32_t*>(cairo_image_surface_get_data(a) + y * stride_a);
    auto* row_b = reinterpret_cast<const std::uint32_t*>(cairo_image_surface_get_data(b) + y * stride_b);
    for (int x = 0; x < width; ++x) {
      int most = 0;
      for (int shift : {0, 8, 16, 24}) {
        most = std::max(most, std::abs(channel(row_a[x], shift) - channel(row_b[x], shift)));
      }
      // The worst channel decides, and the limit itself still passes: with a tolerance of 48, 200
      // against 152 is equal enough, 200 against 151 differs.
      const bool differs = most > channel_tolerance;
      differing += differs ? 1 : 0;
      if (out != nullptr) {
        reinterpret_cast<std::uint32_t*>(out + y * stride_out)[x] = differs ? 0xFFFF0000u : 0xFFFFFFFFu;
      }
    }
  }
  // The pixels were written behind cairo's back, so it must be told before the surface is used
  // again.
  if (difference != nullptr) {
    cairo_surface_mark_dirty(difference);
  }
  return static_cast<double>(differing) / (static_cast<double>(width) * height);
}

SnapshotMatch match_snapshot(cairo_surface_t* actual, const std::filesystem::path& reference,
                             SnapshotTolerance tolerance) {
  // Any value counts, even an empty one. Nothing is compared in this mode, and a written reference
  // is reported as a match.
  if (std::getenv("VARROWICK_UPDATE_SNAPSHOTS") != nullptr) {
    std::filesystem::create_directories(reference.parent_path());
    if (cairo_surface_write_to_png(actual, reference.c_str()) != CAIRO_STATUS_SUCCESS) {
      return {false, 1.0, "cannot write the reference " + reference.string()};
    }
    return {true, 0.0, {}};
  }
  detail::SurfacePtr expected(cairo_image_surface_create_from_png(reference.c_str()));
  if (cairo_surface_status(expected.get()) != CAIRO_STATUS_SUCCESS) {
    return {false, 1.0,
            "no reference snapshot " + reference.string() + " (VARROWICK_UPDATE_SNAPSHOTS=1 writes it)"};
  }
  // The reference as 32-bit pixels, whatever format its file had.
  detail::SurfacePtr reference_pixels(
      cairo_image_surface_create(CAIRO_FORMAT_ARGB32, cairo_image_surface_get_width(expected.get()),
                                 cairo_image_surface_get_height(expected.get())));
  {
    detail::ContextPtr context(cairo_create(reference_pixels.get()));
    cairo_set_source_surface(context.get(), expected.get(), 0, 0);
    // SOURCE copies colour and alpha as they are instead of blending them onto the target.
    cairo_set_operator(context.get(), CAIRO_OPERATOR_SOURCE);
    cairo_paint(context.get());
  }
  detail::SurfacePtr difference(cairo_image_surface_create(
      CAIRO_FORMAT_ARGB32, cairo_image_surface_get_width(actual), cairo_image_surface_get_height(actual)));
  SnapshotMatch match;
  match.differing = differing_share(actual, reference_pixels.get(), tolerance.channel, difference.get());
  // The limit is inclusive: 2000 differing pixels in a 1000 by 500 image give 0.004, which the
  // default share still accepts.
  match.matches = match.differing <= tolerance.share;
  if (!match.matches) {
    const auto actual_file = beside_test(reference, ".actual.png");
    const auto difference_file = beside_test(reference, ".diff.png");
    cairo_surface_write_to_png(actual, actual_file.c_str());
    // After a size mismatch this image is fully transparent, as differing_share returned before
    // drawing into it.
    cairo_surface_write_to_png(difference.get(), difference_file.c_str());
    match.message = std::to_string(match.differing * 100) + "% of the pixels differ from " +
                    reference.string() + "; see " + actual_file.string() + " and " + difference_file.string();
  }
  return match;
}

}  // namespace platform::uikit::window::testing
