/*
 * Ties the release functions of the C libraries to smart pointers, so an object is let go when its
 * handle is. A handle takes over the reference its maker returned and adds none of its own.
 * share() turns a sole owner into a counted one.
 */
#pragma once
// Owning handles of Cairo, Pango and GLib objects.

#include <cairo.h>
#include <glib-object.h>
#include <pango/pango.h>

#include <memory>

namespace platform::uikit::window::detail {

struct SurfaceRelease {
  void operator()(cairo_surface_t* surface) const { cairo_surface_destroy(surface); }
};
struct ContextRelease {
  void operator()(cairo_t* context) const { cairo_destroy(context); }
};
// Drops one reference; the object itself lives on while others hold it.
struct ObjectRelease {
  void operator()(gpointer object) const { g_object_unref(object); }
};
struct FontRelease {
  void operator()(PangoFontDescription* font) const { pango_font_description_free(font); }
};
struct FontOptionsRelease {
  void operator()(cairo_font_options_t* options) const { cairo_font_options_destroy(options); }
};

using SurfacePtr = std::unique_ptr<cairo_surface_t, SurfaceRelease>;
using SharedSurface = std::shared_ptr<cairo_surface_t>;
using ContextPtr = std::unique_ptr<cairo_t, ContextRelease>;
using LayoutPtr = std::unique_ptr<PangoLayout, ObjectRelease>;
using FontPtr = std::unique_ptr<PangoFontDescription, FontRelease>;
using FontOptionsPtr = std::unique_ptr<cairo_font_options_t, FontOptionsRelease>;

// The shared pointer stores the release function itself, so SharedSurface does not name it in its
// type. The surface is destroyed with the last copy.
inline SharedSurface share(SurfacePtr surface) {
  return SharedSurface(surface.release(), SurfaceRelease());
}

}  // namespace platform::uikit::window::detail
