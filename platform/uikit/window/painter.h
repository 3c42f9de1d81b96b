#pragma once
// Painter: draws what the screen shows (the application's front page as the layout pass placed it, the
// side menu or flyout, pop-up pages, a context menu, the alert in front and the loading indicator) and
// records in a hit map what each part does under the pointer.

#include <memory>
#include <optional>
#include <string>

#include "platform/ui/pages/page.h"
#include "platform/ui/views/list_view.h"
#include "platform/ui/views/text_views.h"
#include "platform/uikit/head/renderer_host.h"
#include "platform/uikit/ui_view.h"
#include "platform/uikit/window/canvas.h"
#include "platform/uikit/window/hit_map.h"
#include "platform/uikit/window/image_store.h"
#include "platform/uikit/window/interaction.h"
#include "platform/uikit/window/text_engine.h"

namespace platform::uikit::window {

// The looks the pages leave to the head.
namespace look {
inline constexpr double kBarHeight = 44.0;
inline constexpr double kRowHeight = 44.0;
inline constexpr double kBarFontSize = 17.0;
inline constexpr ui::Color kText = ui::Color::from_rgb(0, 0, 0);
inline constexpr ui::Color kTint = ui::Color::from_rgb(0x00, 0x7A, 0xFF);
inline constexpr ui::Color kDestructive = ui::Color::from_rgb(0xFF, 0x3B, 0x30);
inline constexpr ui::Color kPlaceholder = ui::Color::from_rgb(0xC7, 0xC7, 0xCD);
inline constexpr ui::Color kBar = ui::Color::from_rgb(0xF9, 0xF9, 0xF9);
inline constexpr ui::Color kBarLine = ui::Color::from_rgb(0xB2, 0xB2, 0xB2);
inline constexpr ui::Color kSeparator = ui::Color::from_rgb(0xC8, 0xC7, 0xCC);
inline constexpr ui::Color kSelection = ui::Color::from_rgb(0xD9, 0xD9, 0xD9);
inline constexpr ui::Color kFieldBorder = ui::Color::from_rgb(0xCC, 0xCC, 0xCC);
inline constexpr ui::Color kSearchField = ui::Color::from_rgb(0xE3, 0xE3, 0xE8);
inline constexpr ui::Color kSecondary = ui::Color::from_rgb(0x8E, 0x8E, 0x93);
inline constexpr ui::Color kWhite = ui::Color::from_rgb(0xFF, 0xFF, 0xFF);
inline constexpr ui::Color kDim = ui::Color(0, 0, 0, 0.4);
}  // namespace look

class Painter {
 public:
  Painter(TextEngine& text, ImageStore& images, head::RendererHost& renderers)
      : text_(text), images_(images), renderers_(renderers) {}

  // Draws the whole screen at `size` (device-independent units) and fills `hits` anew.
  void paint(Canvas& canvas, ui::Size size, const Interaction& interaction, HitMap& hits);
  // The last paint drew something that moves with time (a spinner).
  bool animated() const { return animated_; }

 private:
  // The bar a container page draws above the page it shows.
  struct Bar {
    std::string title;
    ui::Color background;
    ui::Color text;
    bool back = false;
    // The page whose side menu or flyout the bar's menu control opens (none: no menu control).
    std::weak_ptr<rtti::Object> menu;
  };
  struct Origin {
    double x = 0;
    double y = 0;
  };

  void page(ui::Page& page, Origin origin, const std::optional<Bar>& bar,
            const std::weak_ptr<rtti::Object>& menu);
  void bar(const ui::Rect& rect, const Bar& bar, ui::Page& page);
  void bar_search(const ui::Rect& rect, ui::Page& page);
  void suggestions(const ui::Rect& below_bar, ui::Page& page);
  void flyout(ui::Page& shell, Origin origin, double width, double height);
  void view(ui::Element& element, Origin origin);
  void view_content(ui::Element& element, const ui::Rect& rect, Origin origin);
  void label(ui::Label& label, const ui::Rect& rect);
  void button(ui::Button& button, const ui::Rect& rect);
  void entry(ui::Entry& entry, const ui::Rect& rect);
  void native_field(const UITextField& field, const ui::Rect& rect);
  void native_layer(const CALayer& layer, Origin origin);
  void search_bar(ui::SearchBar& search, const ui::Rect& rect);
  void field_text(const std::string& text, const std::string& placeholder, const ui::Color& color,
                  const ui::Color& placeholder_color, double font_size, const ui::Rect& rect, double inset,
                  bool focused);
  void list(ui::ListView& list, const ui::Rect& rect, Origin origin);
  void children(ui::Element& element, Origin origin);
  void popup(ui::Page& popup, ui::Size size);
  void scan_from_file_offer(ui::Page& scanner, const ui::Rect& rect);
  void context_menu(ui::Size size);
  void alert(ui::Size size);
  void loading(ui::Size size);
  // Text in one line within the rectangle, centred vertically and placed across by `alignment`.
  void line_of_text(const std::string& text, const ui::Rect& rect, double font_size,
                    ui::FontAttributes attributes, const ui::Color& color, PangoAlignment alignment);
  // A region clipped to the area drawn into.
  void hit(const ui::Rect& rect, HitKind kind, std::weak_ptr<rtti::Object> target = {}, int index = -1);
  ui::Rect clipped(const ui::Rect& rect) const;
  void push_clip(const ui::Rect& rect);
  void pop_clip(const ui::Rect& previous);

  TextEngine& text_;
  ImageStore& images_;
  head::RendererHost& renderers_;
  // Set for one paint.
  Canvas* canvas_ = nullptr;
  HitMap* hits_ = nullptr;
  const Interaction* interaction_ = nullptr;
  ui::Rect clip_;
  bool animated_ = false;
};

}  // namespace platform::uikit::window
