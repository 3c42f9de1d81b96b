#pragma once
// For tests: compares a drawn screen with a reference PNG within a tolerance, so that text rendered a
// shade differently passes and a missing, moved or recoloured part fails. On a mismatch the actual image
// and an image of the differing pixels are written beside the test for a person to look at.
// With VARROWICK_UPDATE_SNAPSHOTS set in the environment the reference is (re)written instead.

#include <cairo.h>

#include <filesystem>
#include <string>

namespace platform::uikit::window::testing {

struct SnapshotTolerance {
  // A pixel differs when one of its channels differs by more than this (0 to 255).
  int channel = 48;
  // The image matches while at most this share of its pixels differ.
  double share = 0.004;
};

struct SnapshotMatch {
  bool matches = false;
  // The share of differing pixels.
  double differing = 1.0;
  // What differs and where the images were written; empty on a match.
  std::string message;
};

// `actual` must be an ARGB32 image surface.
SnapshotMatch match_snapshot(cairo_surface_t* actual, const std::filesystem::path& reference,
                             SnapshotTolerance tolerance = {});

// The share of pixels that differ between two images of the same size (1 for different sizes).
double differing_share(cairo_surface_t* a, cairo_surface_t* b, int channel_tolerance,
                       cairo_surface_t* difference = nullptr);

}  // namespace platform::uikit::window::testing
