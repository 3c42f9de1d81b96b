#pragma once
// Canvas: a Cairo context drawn in device-independent units at a device scale, with the shapes the
// painter needs. Edges are snapped to device pixels so that lines stay sharp at every scale.

#include <cairo.h>
#include <pango/pango.h>

#include "platform/ui/values/color.h"
#include "platform/ui/values/enums.h"
#include "platform/ui/values/geometry.h"
#include "platform/uikit/geometry.h"
#include "platform/uikit/window/detail/cairo_handles.h"

namespace platform::uikit::window {

class Canvas {
 public:
  // Scales the context by `scale` (device pixels per unit).
  Canvas(cairo_t* context, double scale);

  cairo_t* context() const { return context_; }
  double scale() const { return scale_; }

  // The rectangle with its edges on device pixels.
  ui::Rect snap(const ui::Rect& rect) const;

  void fill(const ui::Rect& rect, const ui::Color& color);
  void fill(const ui::Rect& rect, const CGColor& color);
  void fill_rounded(const ui::Rect& rect, double radius, const ui::Color& color);
  // A border of `width` inside the rectangle.
  void stroke_rounded(const ui::Rect& rect, double radius, double width, const ui::Color& color);
  // A line across `width` at `y`, `thickness` high but never thinner than one device pixel.
  void hairline(double x, double y, double width, double thickness, const ui::Color& color);
  // A soft shadow under a rounded rectangle.
  void shadow(const ui::Rect& rect, double radius);
  void text(PangoLayout* layout, double x, double y, const ui::Color& color);
  // The image fitted into the rectangle as the aspect says.
  void image(cairo_surface_t* image, const ui::Rect& rect, ui::Aspect aspect);
  // A turning activity indicator: twelve spokes, the brightest at `phase` (seconds).
  void spinner(double center_x, double center_y, double radius, double phase, const ui::Color& color);

  // Clipping and group opacity, each undone by restore().
  void save() { cairo_save(context_); }
  void restore() { cairo_restore(context_); }
  void clip(const ui::Rect& rect);

 private:
  void rounded_path(const ui::Rect& rect, double radius);
  void set_color(const ui::Color& color);

  cairo_t* context_;
  double scale_;
};

}  // namespace platform::uikit::window
