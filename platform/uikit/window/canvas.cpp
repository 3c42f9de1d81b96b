/*
 * Draws the window's shapes, text and images through a Cairo context that the constructor scales
 * once, so coordinates are given in units and not in pixels. Fills, borders, hairlines and clips
 * pass through snap() first; shadows, text, images and spinner spokes are placed as given. The
 * context is shared state: colours, line widths and clips stay set after a call, so each drawing
 * method sets the source it needs. Callers bound a clip with save() and restore().
 */
#include "platform/uikit/window/canvas.h"

#include <pango/pangocairo.h>

#include <algorithm>
#include <cmath>
#include <numbers>

namespace platform::uikit::window {
namespace {

// Twelve spokes at twelve steps a second make one full turn per second.
constexpr int kSpokes = 12;
constexpr double kSpokesPerSecond = 12.0;

}  // namespace

// A scale of zero or less becomes 1, because snap(), stroke_rounded() and hairline() divide by it.
// The context is neither referenced nor destroyed here, so it must outlive the canvas.
Canvas::Canvas(cairo_t* context, double scale) : context_(context), scale_(scale > 0 ? scale : 1.0) {
  cairo_scale(context_, scale_, scale_);
}

// Rounds both edges and takes the width as their difference, so rectangles that share an edge
// still meet after snapping. At scale 1.5, x 1 and width 1 give edges at pixels 2 and 3, so the
// width becomes 0.667 units, one pixel. A rectangle thinner than a pixel can end up with no width.
ui::Rect Canvas::snap(const ui::Rect& rect) const {
  auto to_pixel = [this](double v) { return std::round(v * scale_) / scale_; };
  const double left = to_pixel(rect.x);
  const double top = to_pixel(rect.y);
  return {left, top, to_pixel(rect.x + rect.width) - left, to_pixel(rect.y + rect.height) - top};
}

void Canvas::set_color(const ui::Color& color) {
  cairo_set_source_rgba(context_, color.r(), color.g(), color.b(), color.a());
}

void Canvas::fill(const ui::Rect& rect, const ui::Color& color) {
  auto r = snap(rect);
  set_color(color);
  cairo_rectangle(context_, r.x, r.y, r.width, r.height);
  cairo_fill(context_);
}

void Canvas::fill(const ui::Rect& rect, const CGColor& color) {
  fill(rect, ui::Color(color.red, color.green, color.blue, color.alpha));
}

void Canvas::rounded_path(const ui::Rect& rect, double radius) {
  // Half the shorter side is the limit: a 100 by 20 rectangle with radius 50 gets radius 10, and
  // its ends become half circles.
  radius = std::clamp(radius, 0.0, std::min(rect.width, rect.height) / 2);
  if (radius <= 0) {
    cairo_rectangle(context_, rect.x, rect.y, rect.width, rect.height);
    return;
  }
  constexpr double kQuarter = std::numbers::pi / 2;
  const double right = rect.x + rect.width;
  const double bottom = rect.y + rect.height;
  // Without a new sub-path, the first arc would be joined by a line to any current point left on
  // the context.
  cairo_new_sub_path(context_);
  // With y pointing down, growing angles turn clockwise: top right, bottom right, bottom left, top
  // left. cairo_arc adds the straight sides by joining each arc to the end of the last.
  cairo_arc(context_, right - radius, rect.y + radius, radius, -kQuarter, 0);
  cairo_arc(context_, right - radius, bottom - radius, radius, 0, kQuarter);
  cairo_arc(context_, rect.x + radius, bottom - radius, radius, kQuarter, 2 * kQuarter);
  cairo_arc(context_, rect.x + radius, rect.y + radius, radius, 2 * kQuarter, 3 * kQuarter);
  cairo_close_path(context_);
}

void Canvas::fill_rounded(const ui::Rect& rect, double radius, const ui::Color& color) {
  set_color(color);
  rounded_path(snap(rect), radius);
  cairo_fill(context_);
}

void Canvas::stroke_rounded(const ui::Rect& rect, double radius, double width, const ui::Color& color) {
  width = std::max(width, 1.0 / scale_);
  auto r = snap(rect);
  const double half = width / 2;
  set_color(color);
  // Cairo centres a line on its path, so the path moves inwards by half the width. A border of 2
  // on a rectangle 100 wide follows a path 98 wide, and its outer edge lies on the rectangle. The
  // radius shrinks by the same half to keep the outer corner at the radius asked for.
  rounded_path({r.x + half, r.y + half, r.width - width, r.height - width}, std::max(0.0, radius - half));
  cairo_set_line_width(context_, width);
  cairo_stroke(context_);
}

void Canvas::hairline(double x, double y, double width, double thickness, const ui::Color& color) {
  const double pixel = 1.0 / scale_;
  auto r = snap({x, y, width, std::max(thickness, pixel)});
  // The difference of two rounded edges can come out a hair under one pixel in floating point.
  if (r.height < pixel) {
    r.height = pixel;
  }
  set_color(color);
  cairo_rectangle(context_, r.x, r.y, r.width, r.height);
  cairo_fill(context_);
}

void Canvas::shadow(const ui::Rect& rect, double radius) {
  // A few widening layers of faint black, offset downwards.
  for (int i = 3; i >= 1; --i) {
    // The layers reach 4.5, 3 and 1.5 units out and overlap, so the shade deepens towards the
    // middle. They cover the rectangle itself too, so the shadow has to be drawn before the shape
    // it belongs to.
    const double grow = i * 1.5;
    set_color(ui::Color(0, 0, 0, 0.05));
    rounded_path({rect.x - grow, rect.y - grow + 2, rect.width + 2 * grow, rect.height + 2 * grow},
                 radius + grow);
    cairo_fill(context_);
  }
}

void Canvas::text(PangoLayout* layout, double x, double y, const ui::Color& color) {
  set_color(color);
  // Pango puts the layout's top left corner at the current point, not its baseline.
  cairo_move_to(context_, x, y);
  pango_cairo_show_layout(context_, layout);
}

void Canvas::image(cairo_surface_t* image, const ui::Rect& rect, ui::Aspect aspect) {
  const double width = cairo_image_surface_get_width(image);
  const double height = cairo_image_surface_get_height(image);
  if (width <= 0 || height <= 0 || rect.width <= 0 || rect.height <= 0) {
    return;
  }
  // A 200 by 100 image in a 100 by 100 rectangle has factors 0.5 and 1. AspectFit takes 0.5 and
  // leaves 25 units free above and below; AspectFill takes 1 and loses 50 units on each side to
  // the clip. Other aspects keep both factors and stretch the image.
  double sx = rect.width / width;
  double sy = rect.height / height;
  if (aspect == ui::Aspect::AspectFit) {
    sx = sy = std::min(sx, sy);
  } else if (aspect == ui::Aspect::AspectFill) {
    sx = sy = std::max(sx, sy);
  }
  save();
  clip(rect);
  // The centring offset is in canvas units, so it has to be applied before the image's own scale.
  // It is negative where AspectFill overflows the rectangle.
  cairo_translate(context_, rect.x + (rect.width - width * sx) / 2, rect.y + (rect.height - height * sy) / 2);
  cairo_scale(context_, sx, sy);
  cairo_set_source_surface(context_, image, 0, 0);
  // The filter belongs to the source pattern, so it can only be set once the image is the source.
  cairo_pattern_set_filter(cairo_get_source(context_), CAIRO_FILTER_GOOD);
  cairo_paint(context_);
  restore();
}

void Canvas::spinner(double center_x, double center_y, double radius, double phase, const ui::Color& color) {
  // The brightest spoke, stepping once per twelfth of a second: phase 0.5 gives spoke 6, and phase
  // 1 is back at 0.
  const int lead = static_cast<int>(std::floor(phase * kSpokesPerSecond)) % kSpokes;
  cairo_set_line_width(context_, std::max(2.0, radius / 5));
  cairo_set_line_cap(context_, CAIRO_LINE_CAP_ROUND);
  for (int i = 0; i < kSpokes; ++i) {
    const double angle = 2 * std::numbers::pi * i / kSpokes;
    // How many steps ago this spoke led; adding kSpokes keeps the remainder from going negative.
    // With lead 2, spoke 5 is 9 behind. Opacity falls evenly from full at the lead to a quarter at
    // 11 behind.
    const int behind = (lead - i + kSpokes) % kSpokes;
    cairo_set_source_rgba(context_, color.r(), color.g(), color.b(),
                          color.a() * (1.0 - 0.75 * behind / static_cast<double>(kSpokes - 1)));
    cairo_move_to(context_, center_x + std::cos(angle) * radius * 0.5,
                  center_y + std::sin(angle) * radius * 0.5);
    cairo_line_to(context_, center_x + std::cos(angle) * radius, center_y + std::sin(angle) * radius);
    cairo_stroke(context_);
  }
}

void Canvas::clip(const ui::Rect& rect) {
  auto r = snap(rect);
  cairo_rectangle(context_, r.x, r.y, r.width, r.height);
  // Cairo intersects the new clip with the current one, so a clip can only shrink until restore().
  cairo_clip(context_);
}

}  // namespace platform::uikit::window
