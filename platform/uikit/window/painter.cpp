/*
 * Draws the current page tree through a Canvas and, in the same walk, records in the HitMap where
 * things can be touched, so that both follow one geometry. paint stores the canvas, hit map and
 * interaction that the other methods share and drops them at its end, so those methods work only
 * while it runs. Control passes from page, which handles containers and bars, to view, which
 * decides on visibility and opacity, and on to view_content, which draws by type and comes back to
 * view for children. What is drawn later covers what came before, so the order of calls matters
 * throughout. clip_ follows the canvas's clip, so that hit areas are cut to what can be seen.
 */
#include "platform/uikit/window/painter.h"

#include <algorithm>
#include <cmath>

#include "platform/popup/popup_page.h"
#include "platform/scanner/scanner_page.h"
#include "platform/ui/core/value_conversion.h"
#include "platform/ui/layouts/content_view.h"
#include "platform/ui/pages/application.h"
#include "platform/ui/pages/master_detail_page.h"
#include "platform/ui/pages/navigation_page.h"
#include "platform/ui/shell/shell.h"
#include "platform/ui/views/image_and_box.h"
#include "platform/uikit/head/entry_renderer.h"
#include "platform/uikit/window/list_rows.h"
#include "platform/uikit/window/scan_from_file.h"

namespace platform::uikit::window {
namespace {

// The share of the shell's width that its flyout takes: 320 of 400. The dimmed rest stays visible
// beside it.
constexpr double kMenuWidthShare = 0.8;
constexpr double kFieldInset = 8.0;
constexpr double kFieldRadius = 5.0;
constexpr double kFrameRadius = 5.0;
constexpr double kSeparatorInset = 15.0;
constexpr double kControlGap = 16.0;
constexpr double kIconSize = 24.0;

// A default colour stands for one that was not set.
ui::Color or_default(const ui::Color& color, const ui::Color& fallback) {
  return color.is_default() ? fallback : color;
}

ui::Color with_alpha(const ui::Color& color, double alpha) {
  return ui::Color(color.r(), color.g(), color.b(), color.a() * alpha);
}

// Rectangles that do not meet give a size of 0, never a negative one: from 0 to 10 against 20 to
// 25 gives left 20, right 10 and so width 0.
ui::Rect intersect(const ui::Rect& a, const ui::Rect& b) {
  const double left = std::max(a.x, b.x);
  const double top = std::max(a.y, b.y);
  const double right = std::min(a.x + a.width, b.x + b.width);
  const double bottom = std::min(a.y + a.height, b.y + b.height);
  return {left, top, std::max(0.0, right - left), std::max(0.0, bottom - top)};
}

// Compares identity. When nothing is pressed, or the pressed object is gone, the lock gives null,
// which equals no object's address.
bool is_pressed(const Interaction& interaction, const rtti::Object& object) {
  return interaction.pressed.lock().get() == &object;
}

PangoAlignment pango_alignment(ui::TextAlignment alignment) {
  switch (alignment) {
    case ui::TextAlignment::Center:
      return PANGO_ALIGN_CENTER;
    case ui::TextAlignment::End:
      return PANGO_ALIGN_RIGHT;
    case ui::TextAlignment::Start:
      break;
  }
  return PANGO_ALIGN_LEFT;
}

// How far to move a text to the right within the free room. The room may be negative: a centred
// text 40 too wide gets -20 and so runs over both sides equally.
double along(PangoAlignment alignment, double room) {
  switch (alignment) {
    case PANGO_ALIGN_CENTER:
      return room / 2;
    case PANGO_ALIGN_RIGHT:
      return room;
    case PANGO_ALIGN_LEFT:
      break;
  }
  return 0;
}

ui::Size extent(PangoLayout* layout) {
  PangoRectangle logical;
  pango_layout_get_extents(layout, nullptr, &logical);
  return {static_cast<double>(logical.width) / PANGO_SCALE,
          static_cast<double>(logical.height) / PANGO_SCALE};
}

// The height of the layout's lines that lie wholly within `height` from its top; the first line's when
// not even that one does.
double lines_within(PangoLayout* layout, double height) {
  // While this is 0 the height is not tested, which is what lets the first line through even when
  // it is too high.
  double within = 0;
  PangoLayoutIter* iter = pango_layout_get_iter(layout);
  do {
    PangoRectangle line;
    pango_layout_iter_get_line_extents(iter, nullptr, &line);
    const double bottom = static_cast<double>(line.y + line.height) / PANGO_SCALE;
    // Half a unit of tolerance keeps a line that misses only by rounding. With lines ending at 20,
    // 40 and 60, a height of 39.6 gives 40, and a height of 12 gives 20.
    if (within > 0 && bottom > height + 0.5) {
      break;
    }
    within = bottom;
  } while (pango_layout_iter_next_line(iter));
  pango_layout_iter_free(iter);
  return within;
}

// A shell's colour setting for the bar above a page: that of the nearest element from the page up to
// the shell (its content, section and item between) that sets it.
ui::Color shell_color(const ui::Page& page, const ui::Shell& shell, const ui::BindableProperty& setting) {
  // The walk stops after the shell itself, so settings further out are not looked at. The result
  // can still be a default colour, which is why the callers wrap it in or_default.
  for (const ui::Element* at = &page; at != nullptr; at = at->parent()) {
    if (auto color = ui::Shell::color(*at, setting); !color.is_default()) {
      return color;
    }
    if (at == &shell) {
      break;
    }
  }
  return ui::Shell::color(shell, setting);
}

// Targets are handed on as weak pointers, so a recorded hit area does not keep its element alive.
std::weak_ptr<rtti::Object> weak(rtti::Object& object) {
  return object.weak_from_this();
}

}  // namespace

// --- The screen and its layers ---

void Painter::paint(Canvas& canvas, ui::Size size, const Interaction& interaction, HitMap& hits) {
  // These are borrowed for this one call and set to null at its end. The clip must start as the
  // whole window before anything is drawn, as every hit area is cut to it.
  canvas_ = &canvas;
  hits_ = &hits;
  interaction_ = &interaction;
  clip_ = {0, 0, size.width, size.height};
  animated_ = false;
  // The areas of the previous frame go first, since each paint records all of them anew.
  hits.clear();
  canvas.fill(clip_, look::kWhite);

  // Only the front modal page is drawn, in place of the main page and not over it. Without an
  // application the window stays white.
  if (auto* application = ui::Application::current()) {
    const auto& modal = application->modal_stack();
    auto front = modal.empty() ? application->main_page() : modal.back();
    if (front) {
      page(*front, {}, std::nullopt, {});
    }
  }
  // Pop-ups, context menu, alert and loading indicator follow from back to front, each over the
  // ones before. context_menu is called only when there is one to read, while alert and loading
  // find out for themselves whether they have something to show.
  for (const auto& shown : popup::PopupNavigation::instance().popup_stack()) {
    popup(*shown, size);
  }
  if (interaction.context_menu) {
    context_menu(size);
  }
  alert(size);
  loading(size);
  canvas_ = nullptr;
  hits_ = nullptr;
  interaction_ = nullptr;
}

// A container draws the page it shows by calling this again with its own position as origin. menu
// names the master-detail page whose menu a navigation page may offer in its bar.
void Painter::page(ui::Page& shown, Origin origin, const std::optional<Bar>& above,
                   const std::weak_ptr<rtti::Object>& menu) {
  if (shown.width() < 0) {
    return;  // never laid out
  }
  const Origin at{origin.x + shown.x(), origin.y + shown.y()};
  if (auto* navigation = dynamic_cast<ui::NavigationPage*>(&shown)) {
    if (auto top = navigation->current_page()) {
      std::optional<Bar> own;
      if (ui::NavigationPage::has_navigation_bar(*top)) {
        // With more than one page on the stack the bar gets a back control and an empty menu
        // pointer. On the root page it is the other way round, so the two never compete for the
        // left end.
        own = Bar{top->title(), or_default(navigation->bar_background_color(), look::kBar),
                  or_default(navigation->bar_text_color(), look::kText), navigation->pages().size() > 1,
                  navigation->pages().size() > 1 ? std::weak_ptr<rtti::Object>() : menu};
      }
      // The page is drawn before its bar, so that content reaching up under the bar is covered by
      // it.
      page(*top, at, std::nullopt, {});
      if (own) {
        bar({at.x, at.y, shown.width(), look::kBarHeight}, *own, *top);
      }
    }
    return;
  }
  if (auto* master_detail = dynamic_cast<ui::MasterDetailPage*>(&shown)) {
    if (auto detail = master_detail->detail()) {
      page(*detail, at, above, weak(*master_detail));
    }
    // The master page gets a layer of its own above the detail. The dimming and its CloseMenu area
    // span the whole page and come first, so that the master's own drawing and areas lie over
    // them.
    if (auto master = master_detail->master(); master && master_detail->is_presented()) {
      hits_->begin_layer();
      const ui::Rect whole{at.x, at.y, shown.width(), shown.height()};
      canvas_->fill(whole, look::kDim);
      hit(whole, HitKind::CloseMenu, weak(*master_detail));
      page(*master, at, std::nullopt, {});
    }
    return;
  }
  if (auto* shell = dynamic_cast<ui::Shell*>(&shown)) {
    if (auto current = shell->current_page()) {
      page(*current, at, std::nullopt, {});
      // The colours are looked up from the current page outwards to the shell, so a page can
      // override what its section or the shell sets.
      const auto& title_setting = *ui::Shell::TitleColorProperty;
      Bar own{current->title(),
              or_default(shell_color(*current, *shell, *ui::Shell::BackgroundColorProperty), look::kBar),
              or_default(shell_color(*current, *shell, title_setting), look::kText),
              shell->page_stack().size() > 1,
              shell->page_stack().size() > 1 ? std::weak_ptr<rtti::Object>() : weak(*shell)};
      const ui::Rect bar_rect{at.x, at.y, shown.width(), look::kBarHeight};
      bar(bar_rect, own, *current);
      // Drawn after the page and the bar, as the suggestions hang down over the page. Only the
      // position and width of this rectangle are used; the height follows from the number of
      // items.
      suggestions({bar_rect.x, bar_rect.y + bar_rect.height, bar_rect.width, 0}, *current);
    }
    if (shell->flyout_is_presented()) {
      hits_->begin_layer();
      const ui::Rect whole{at.x, at.y, shown.width(), shown.height()};
      canvas_->fill(whole, look::kDim);
      hit(whole, HitKind::CloseMenu, weak(*shell));
      flyout(*shell, at, shown.width() * kMenuWidthShare, shown.height());
    }
    return;
  }

  const ui::Rect rect{at.x, at.y, shown.width(), shown.height()};
  canvas_->fill(rect, or_default(shown.background_color(), look::kWhite));
  hit(rect, HitKind::Element, weak(shown));
  // Any other page draws itself here: background first, then its children placed from the page's
  // corner.
  for (const auto& child : shown.logical_children()) {
    view(*child, at);
  }
  // Comes after the children, so that the button lies on top of the camera picture.
  if (dynamic_cast<scanner::ScannerPage*>(&shown) != nullptr) {
    scan_from_file_offer(shown, rect);
  }
  if (above) {
    bar({at.x, at.y, shown.width(), look::kBarHeight}, *above, shown);
  }
}

// left and right start at the bar's ends and move inwards past each control. What remains between
// them goes to the search field or the title, so the controls have to be placed first.
void Painter::bar(const ui::Rect& rect, const Bar& bar, ui::Page& page) {
  canvas_->fill(rect, bar.background);
  canvas_->hairline(rect.x, rect.y + rect.height, rect.width, 0, look::kBarLine);
  hit(rect, HitKind::Block);
  double left = rect.x + 8;
  if (bar.back) {
    const ui::Rect control{rect.x, rect.y, 80, rect.height};
    line_of_text("\u2039 Back", {left, rect.y, control.width - 8, rect.height}, look::kBarFontSize,
                 ui::FontAttributes::None, bar.text, PANGO_ALIGN_LEFT);
    hit(control, HitKind::Back);
    left = control.x + control.width;
  } else if (auto menu = bar.menu.lock()) {
    const ui::Rect control{rect.x, rect.y, 48, rect.height};
    // Three short bars: the menu control.
    for (int i = -1; i <= 1; ++i) {
      // The bars lie 6 apart around the middle, and the -1 centres each on its line, as it is 2
      // high. In a bar 44 high their tops are at 15, 21 and 27.
      canvas_->fill({rect.x + 14, rect.y + rect.height / 2 + i * 6 - 1, 20, 2}, bar.text);
    }
    hit(control, HitKind::Menu, menu);
    left = control.x + control.width;
  }
  double right = rect.x + rect.width - 8;
  auto items = page.toolbar_items().to_vector();
  // Items are placed from the right edge inwards, so they are taken in reverse: the first item
  // ends up leftmost and they read in their own order.
  for (auto it = items.rbegin(); it != items.rend(); ++it) {
    auto& item = **it;
    auto label = item.text();
    double width = kIconSize;
    if (!label.empty()) {
      width = text_.measure(ui::TextRun{label, look::kBarFontSize}, INFINITY).width;
    }
    const ui::Rect control{right - width, rect.y, width, rect.height};
    const auto color = item.is_enabled() ? bar.text : with_alpha(bar.text, 0.4);
    auto icon = item.icon_image_source();
    // An icon counts only when the item has no text. If there is no image either, nothing is
    // drawn, but the item keeps an area based on the icon's width.
    auto image = label.empty() && icon ? images_.get(*icon) : nullptr;
    if (image) {
      canvas_->image(image.get(), {control.x, rect.y + (rect.height - kIconSize) / 2, kIconSize, kIconSize},
                     ui::Aspect::AspectFit);
    } else {
      line_of_text(label, control, look::kBarFontSize, ui::FontAttributes::None, color, PANGO_ALIGN_LEFT);
    }
    // The area reaches 6 beyond the control on each side. With a gap of 16 between controls, 4
    // remain between two neighbouring areas, so they do not overlap.
    hit({control.x - 6, control.y, control.width + 12, control.height}, HitKind::Element, weak(item));
    right = control.x - kControlGap;
  }
  // A page with a search handler shows the field in place of its title.
  if (ui::Shell::search_handler(page)) {
    bar_search({left + 4, rect.y + 6, std::max(0.0, right - left - 4), rect.height - 12}, page);
    return;
  }
  // The title centred on the bar, unless the controls leave too little room.
  const double room =
      std::max(0.0, std::min(right - rect.x - rect.width / 2, rect.x + rect.width / 2 - left) * 2);
  // room is twice the smaller distance from the bar's middle to a control, which keeps the title
  // centred. In a bar 400 wide with left at 80 and right at 340 the distances are 120 and 140, so
  // the title gets 240, starting at 80.
  line_of_text(bar.title, {rect.x + (rect.width - room) / 2, rect.y, room, rect.height}, look::kBarFontSize,
               ui::FontAttributes::Bold, bar.text, PANGO_ALIGN_CENTER);
}

// The page must have a search handler, which bar checks before it calls this. Focus is told by
// comparing the handler with focused_search, not by asking the handler.
void Painter::bar_search(const ui::Rect& rect, ui::Page& page) {
  auto handler = ui::Shell::search_handler(page);
  canvas_->fill_rounded(rect, 10, look::kSearchField);
  field_text(handler->query(), handler->placeholder(), look::kText, look::kSecondary, 17, rect, 10,
             handler.get() == interaction_->focused_search.lock().get());
  hit(rect, HitKind::SearchField, handler);
}

void Painter::suggestions(const ui::Rect& below_bar, ui::Page& page) {
  auto handler = ui::Shell::search_handler(page);
  // No handler, no list of items and an empty list all end the same way: no panel is drawn and no
  // area is added.
  auto items = handler ? rtti::items_of(handler->items_source()) : std::nullopt;
  if (!items || items->empty()) {
    return;
  }
  const ui::Rect panel{below_bar.x, below_bar.y, below_bar.width,
                       look::kRowHeight * static_cast<double>(items->size())};
  canvas_->fill(panel, look::kWhite);
  hit(panel, HitKind::Block);
  for (std::size_t i = 0; i < items->size(); ++i) {
    const ui::Rect row{panel.x, panel.y + look::kRowHeight * static_cast<double>(i), panel.width,
                       look::kRowHeight};
    line_of_text(ui::text_of((*items)[i]),
                 {row.x + kSeparatorInset, row.y, row.width - 2 * kSeparatorInset, row.height}, 17,
                 ui::FontAttributes::None, look::kText, PANGO_ALIGN_LEFT);
    canvas_->hairline(row.x + kSeparatorInset, row.y + row.height - 0.5, row.width - kSeparatorInset, 0.5,
                      look::kSeparator);
    // The index is the item's position in the handler's item source.
    hit(row, HitKind::Suggestion, handler, static_cast<int>(i));
  }
}

// The page passed in must be a shell, as the cast is not checked. page calls this only after its
// own dynamic_cast has succeeded.
void Painter::flyout(ui::Page& shown, Origin origin, double width, double height) {
  auto& shell = static_cast<ui::Shell&>(shown);
  const ui::Rect panel{origin.x, origin.y, width, height};
  canvas_->fill(panel,
                or_default(ui::Shell::color(shell, *ui::Shell::BackgroundColorProperty), look::kWhite));
  hit(panel, HitKind::Block);
  double y = origin.y;
  if (auto header = std::dynamic_pointer_cast<ui::View>(shell.flyout_header().object())) {
    view(*header, origin);
    // The entries begin below the header and its bottom margin: a header at 0 that is 120 high
    // with a margin of 8 puts the first at 128. Without a header they begin at the panel's top.
    y = origin.y + header->y() + header->height() + header->margin().bottom;
  }
  const auto text = or_default(ui::Shell::color(shell, *ui::Shell::ForegroundColorProperty), look::kText);
  for (const auto& entry : shell.flyout_entries()) {
    const ui::Rect row{origin.x, y, width, look::kRowHeight};
    double text_left = row.x + kSeparatorInset;
    // The text moves right only when there is an image to draw: it starts at 15 without one and at
    // 15 + 24 + 15 = 54 with one.
    if (auto image = entry.icon ? images_.get(*entry.icon) : nullptr) {
      canvas_->image(image.get(), {text_left, row.y + (row.height - kIconSize) / 2, kIconSize, kIconSize},
                     ui::Aspect::AspectFit);
      text_left += kIconSize + kSeparatorInset;
    }
    if (entry.target && is_pressed(*interaction_, *entry.target)) {
      canvas_->fill(row, look::kSelection);
    }
    line_of_text(entry.title, {text_left, row.y, row.x + row.width - text_left - kSeparatorInset, row.height},
                 17, ui::FontAttributes::None, text, PANGO_ALIGN_LEFT);
    // An entry without a target shows its title but is never highlighted and gets no area.
    if (entry.target) {
      hit(row, HitKind::Element, weak(*entry.target));
    }
    y += look::kRowHeight;
  }
}

// --- Views ---

void Painter::view(ui::Element& element, Origin origin) {
  // An element that is not visual has no place or size of its own, so its children are placed from
  // the same origin.
  auto* visual = dynamic_cast<ui::VisualElement*>(&element);
  if (visual == nullptr) {
    children(element, origin);
    return;
  }
  if (!visual->is_visible() || visual->width() < 0) {
    return;
  }
  const ui::Rect rect{origin.x + visual->x(), origin.y + visual->y(), visual->width(), visual->height()};
  // Only the vertical position is tested. A view skipped here is skipped with everything inside
  // it, and it adds no hit areas.
  if (rect.y > clip_.y + clip_.height || rect.y + rect.height < clip_.y) {
    return;  // scrolled out of sight
  }
  double opacity = visual->opacity();
  // A button that cannot be clicked is drawn at half its opacity: 0.8 becomes 0.4.
  if (auto* button_view = dynamic_cast<ui::Button*>(visual); button_view && !button_view->can_click()) {
    opacity *= 0.5;
  }
  if (opacity <= 0) {
    return;
  }
  const bool group = opacity < 1;
  // The view and its children are drawn into a group that is then blended once. Fading each part
  // by itself would let the lower ones show through the upper ones. Each push needs its pop, so
  // nothing may return between the two.
  if (group) {
    cairo_push_group(canvas_->context());
  }
  view_content(element, rect, {rect.x, rect.y});
  if (group) {
    cairo_pop_group_to_source(canvas_->context());
    cairo_paint_with_alpha(canvas_->context(), opacity);
  }
}

// The element must be a visual one, which view has made sure of, as the cast is not checked.
void Painter::view_content(ui::Element& element, const ui::Rect& rect, Origin at) {
  auto& visual = static_cast<ui::VisualElement&>(element);
  // Buttons and frames fill their background with rounded corners, which a square fill beneath
  // would spoil. A box uses its background only when it has no colour of its own.
  const bool own_background = dynamic_cast<ui::Button*>(&element) != nullptr ||
                              dynamic_cast<ui::Frame*>(&element) != nullptr ||
                              dynamic_cast<ui::BoxView*>(&element) != nullptr;
  if (!own_background && !visual.background_color().is_default()) {
    canvas_->fill(rect, visual.background_color());
  }
  // Added before the children are drawn, so an element's area goes into the map ahead of those
  // inside it.
  hit(rect, HitKind::Element, weak(element));
  if (auto* text_label = dynamic_cast<ui::Label*>(&element)) {
    label(*text_label, rect);
  } else if (auto* text_button = dynamic_cast<ui::Button*>(&element)) {
    button(*text_button, rect);
  } else if (auto* text_entry = dynamic_cast<ui::Entry*>(&element)) {
    entry(*text_entry, rect);
  } else if (auto* search = dynamic_cast<ui::SearchBar*>(&element)) {
    search_bar(*search, rect);
  } else if (auto* picture = dynamic_cast<ui::Image*>(&element)) {
    if (auto source = picture->source()) {
      if (auto image = images_.get(*source)) {
        canvas_->image(image.get(), rect, picture->aspect());
      }
    }
  } else if (auto* box = dynamic_cast<ui::BoxView*>(&element)) {
    const auto color = or_default(box->color(), box->background_color());
    if (!color.is_default()) {
      // A height below 1 goes to hairline. Otherwise the width is kept at 1 / scale or more, so at
      // a scale of 2 a box 0.2 wide is drawn 0.5 wide.
      if (rect.height < 1) {
        canvas_->hairline(rect.x, rect.y, rect.width, rect.height, color);
      } else {
        canvas_->fill({rect.x, rect.y, std::max(rect.width, 1 / canvas_->scale()), rect.height}, color);
      }
    }
  } else if (auto* items = dynamic_cast<ui::ListView*>(&element)) {
    list(*items, rect, at);
  } else if (dynamic_cast<ui::ScrollView*>(&element) != nullptr) {
    // The scroll area is cut by the clip of whatever surrounds the view, so it covers only the
    // visible part.
    hits_->add_scroll(clipped(rect), weak(element));
    // The clip is kept here because the intersection made by push_clip cannot be undone from its
    // result.
    const auto previous = clip_;
    push_clip(rect);
    const double offset = interaction_->scroll.of(element);
    // Scrolling moves the children's origin up: at an offset of 120, a child at 150 is drawn 30
    // below the view's top.
    children(element, {at.x, at.y - offset});
    pop_clip(previous);
  } else if (auto* frame = dynamic_cast<ui::Frame*>(&element)) {
    // A negative radius counts as not set and becomes 5, while 0 gives square corners.
    const double radius = frame->corner_radius() >= 0 ? frame->corner_radius() : kFrameRadius;
    if (frame->has_shadow()) {
      canvas_->shadow(rect, radius);
    }
    canvas_->fill_rounded(rect, radius, or_default(frame->background_color(), look::kWhite));
    if (!frame->border_color().is_default()) {
      canvas_->stroke_rounded(rect, radius, 1, frame->border_color());
    }
    children(element, at);
  } else {
    children(element, at);
  }
}

void Painter::children(ui::Element& element, Origin origin) {
  for (const auto& child : element.logical_children()) {
    view(*child, origin);
  }
}

// Lays the text out by the line-break mode, works out how much of it is shown, places that by the
// alignments and clips only when something sticks out.
void Painter::label(ui::Label& label, const ui::Rect& rect) {
  const auto text = label.text();
  if (text.empty()) {
    return;
  }
  // Each line-break mode as the toolkit defines it: no-wrap keeps one line and clips it at the label's
  // edges; the truncating modes keep one line and put an ellipsis between whole characters at its start,
  // middle or end; the wrapping modes break lines between words or between any two characters.
  const auto mode = label.line_break_mode();
  const bool wrap = mode == ui::LineBreakMode::WordWrap || mode == ui::LineBreakMode::CharacterWrap;
  PangoEllipsizeMode ellipsize = PANGO_ELLIPSIZE_NONE;
  if (mode == ui::LineBreakMode::HeadTruncation) {
    ellipsize = PANGO_ELLIPSIZE_START;
  } else if (mode == ui::LineBreakMode::MiddleTruncation) {
    ellipsize = PANGO_ELLIPSIZE_MIDDLE;
  } else if (mode == ui::LineBreakMode::TailTruncation) {
    ellipsize = PANGO_ELLIPSIZE_END;
  }
  const auto alignment = pango_alignment(label.horizontal_text_alignment());
  const ui::TextRun run{text, label.font_size() > 0 ? label.font_size() : 17, label.font_attributes(), wrap,
                        label.max_lines()};
  // A label that neither wraps nor truncates passes 0 instead of its width. The layout then has no
  // width to align the text in, so its x is worked out below with along.
  const bool sized = wrap || ellipsize != PANGO_ELLIPSIZE_NONE;
  PangoLayout* layout = text_.layout(run, sized ? rect.width : 0, ellipsize, alignment);
  // The engine's layouts break between words (falling back to characters only inside a word too long
  // for a line): a copy breaks anywhere.
  detail::LayoutPtr by_characters;
  if (mode == ui::LineBreakMode::CharacterWrap && rect.width > 0) {
    // The layout from text_ stays as it is and only the copy is changed. The copy's owner is
    // declared outside this block, as layout points to the copy until the text is drawn.
    by_characters.reset(pango_layout_copy(layout));
    pango_layout_set_wrap(by_characters.get(), PANGO_WRAP_CHAR);
    // Broken between characters, a word gets no hyphen.
    PangoAttrList* held = pango_layout_get_attributes(by_characters.get());
    // The list read from the layout belongs to the layout, so it is copied before it is changed.
    // The inserted attribute passes to the new list, and the layout takes its own reference, which
    // is why the list is unreferenced afterwards.
    PangoAttrList* attributes = held != nullptr ? pango_attr_list_copy(held) : pango_attr_list_new();
    pango_attr_list_insert(attributes, pango_attr_insert_hyphens_new(FALSE));
    pango_layout_set_attributes(by_characters.get(), attributes);
    pango_attr_list_unref(attributes);
    layout = by_characters.get();
  }
  // Measured only now, since breaking by characters can change the number of lines.
  const auto size = extent(layout);
  // A wrapping label shows the whole lines its frame holds, and at least the first: lines beyond its
  // bottom would be drawn over the views below it.
  const double shown_height = wrap ? lines_within(layout, rect.height) : size.height;
  const double x = sized ? rect.x : rect.x + along(alignment, rect.width - size.width);
  double y = rect.y;
  // Aligned by the shown lines, not by the whole text: three lines of 20 in a label 50 high show
  // 40, so centring moves them down by 5.
  if (label.vertical_text_alignment() == ui::TextAlignment::Center) {
    y += (rect.height - shown_height) / 2;
  } else if (label.vertical_text_alignment() == ui::TextAlignment::End) {
    y += rect.height - shown_height;
  }
  const auto color = or_default(label.text_color(), look::kText);
  const bool too_wide = !sized && size.width > rect.width;
  // The small allowance stops a rounding difference from counting as a cut line.
  const bool too_high = shown_height < size.height - 0.01;
  if (too_wide || too_high) {
    // No-wrap text is cut at the label's sides, wrapped text after its last whole line; a line that is
    // higher than the label is not cut at its top and bottom.
    const double top = std::min(rect.y, y);
    const double bottom = too_high ? y + shown_height : std::max(rect.y + rect.height, y + size.height);
    canvas_->save();
    canvas_->clip({rect.x, top, rect.width, bottom - top});
    canvas_->text(layout, x, y, color);
    canvas_->restore();
    return;
  }
  canvas_->text(layout, x, y, color);
}

void Painter::button(ui::Button& button, const ui::Rect& rect) {
  // A negative radius is taken as 0.
  const double radius = std::max(0, button.corner_radius());
  if (!button.background_color().is_default()) {
    canvas_->fill_rounded(rect, radius, button.background_color());
  }
  if (!button.border_color().is_default()) {
    canvas_->stroke_rounded(rect, radius, 1, button.border_color());
  }
  // The shade goes over the fill and the border but under the text, so the caption keeps its
  // colour while pressed.
  if (is_pressed(*interaction_, button)) {
    canvas_->fill_rounded(rect, radius, ui::Color(0, 0, 0, 0.15));
  }
  line_of_text(button.text(), rect, button.font_size() > 0 ? button.font_size() : 17,
               button.font_attributes(), or_default(button.text_color(), look::kTint), PANGO_ALIGN_CENTER);
}

void Painter::entry(ui::Entry& entry, const ui::Rect& rect) {
  hits_->add_focusable(weak(entry));
  // The native text field of the entry's renderer carries its border and layers; an entry without a
  // renderer looks like a plain field.
  std::shared_ptr<UITextField> field;
  // The cast gives null both when there is no renderer and when it is of another type. field then
  // stays empty and the plain one stands in.
  if (auto renderer = std::dynamic_pointer_cast<head::EntryRenderer>(renderers_.renderer_for(entry))) {
    field = renderer->control();
  }
  UITextField plain;
  const UITextField& shown = field ? *field : plain;
  native_field(shown, rect);
  // Without a border the text starts after the padding of the native field's left view; with any
  // border it starts at 8.
  const double inset = shown.border_style == UITextBorderStyle::None ? shown.left_view_padding : kFieldInset;
  // The native field's colour comes before the entry's own, and the default text colour comes
  // last.
  const auto color = shown.text_color ? ui::Color(shown.text_color->red, shown.text_color->green,
                                                  shown.text_color->blue, shown.text_color->alpha)
                                      : or_default(entry.text_color(), look::kText);
  field_text(entry.shown_text(), entry.placeholder(), color,
             or_default(entry.placeholder_color(), look::kPlaceholder),
             entry.font_size() > 0 ? entry.font_size() : 17, rect, inset, entry.is_focused());
}

// Draws the border first and then the field's layers over it. Only the rounded style fills the
// field; the others leave what lies beneath visible.
void Painter::native_field(const UITextField& field, const ui::Rect& rect) {
  switch (field.border_style) {
    case UITextBorderStyle::RoundedRect:
      canvas_->fill_rounded(rect, kFieldRadius, look::kWhite);
      canvas_->stroke_rounded(rect, kFieldRadius, 1, look::kFieldBorder);
      break;
    case UITextBorderStyle::Line:
      canvas_->stroke_rounded(rect, 0, 1, look::kText);
      break;
    case UITextBorderStyle::Bezel:
      canvas_->stroke_rounded(rect, 0, 2, look::kSecondary);
      break;
    case UITextBorderStyle::None:
      break;
  }
  // The field's layer lies at its frame within the element.
  native_layer(field.layer(), {rect.x - field.layer().frame.x, rect.y - field.layer().frame.y});
}

// Each frame is relative to the corner of the layer that contains it, so the origin moves along
// with the recursion. A hidden layer hides its sublayers too.
void Painter::native_layer(const CALayer& layer, Origin origin) {
  if (layer.hidden) {
    return;
  }
  const ui::Rect frame{origin.x + layer.frame.x, origin.y + layer.frame.y, layer.frame.width,
                       layer.frame.height};
  // The clip of a masking layer must hold for its sublayers and end with them. clip_ is left
  // alone, because layers add no hit areas.
  canvas_->save();
  if (layer.masks_to_bounds) {
    canvas_->clip(frame);
  }
  if (layer.background_color) {
    canvas_->fill(frame, *layer.background_color);
  }
  if (layer.border_color && layer.border_width > 0) {
    const auto& c = *layer.border_color;
    canvas_->stroke_rounded(frame, 0, layer.border_width, ui::Color(c.red, c.green, c.blue, c.alpha));
  }
  for (const auto& sublayer : layer.sublayers()) {
    native_layer(*sublayer, {frame.x, frame.y});
  }
  canvas_->restore();
}

void Painter::search_bar(ui::SearchBar& search, const ui::Rect& rect) {
  hits_->add_focusable(weak(search));
  // The field is 8 in from the sides and 6 from top and bottom. The max keeps a very small search
  // bar from giving a negative size.
  const ui::Rect field{rect.x + 8, rect.y + 6, std::max(0.0, rect.width - 16),
                       std::max(0.0, rect.height - 12)};
  canvas_->fill_rounded(field, 10, look::kSearchField);
  // A magnifying glass before the text.
  auto* context = canvas_->context();
  // The lens has a radius of 5, and its handle ends 7.5 to the right of the centre, at 23.5 from
  // the field's left. The text starts at 30, which leaves 6.5 between them.
  const double cx = field.x + 16;
  const double cy = field.y + field.height / 2 - 1;
  cairo_set_source_rgb(context, look::kSecondary.r(), look::kSecondary.g(), look::kSecondary.b());
  cairo_set_line_width(context, 1.6);
  // Starts a separate piece of path, so that no line is drawn to the circle from an earlier
  // current point.
  cairo_new_sub_path(context);
  cairo_arc(context, cx, cy, 5, 0, 2 * M_PI);
  cairo_move_to(context, cx + 3.6, cy + 3.6);
  cairo_line_to(context, cx + 7.5, cy + 7.5);
  cairo_stroke(context);
  field_text(search.text(), search.placeholder(), or_default(search.text_color(), look::kText),
             look::kSecondary, 17, field, 30, search.is_focused());
}

// Draws one line, centred vertically: the text or its placeholder, then any text being composed,
// then the caret when the field has focus.
void Painter::field_text(const std::string& text, const std::string& placeholder, const ui::Color& color,
                         const ui::Color& placeholder_color, double font_size, const ui::Rect& rect,
                         double inset, bool focused) {
  const ui::Rect inner{rect.x + inset, rect.y, std::max(0.0, rect.width - inset - 4), rect.height};
  const auto previous = clip_;
  push_clip(inner);
  // Only the focused field shows the composition. The conditional makes a temporary string, which
  // the const reference keeps alive until the method ends.
  const auto& composing = focused ? interaction_->composition : std::string();
  // The placeholder disappears as soon as composing starts, even while the field's own text is
  // still empty.
  const bool empty = text.empty() && composing.empty();
  const auto shown = empty ? placeholder : text;
  PangoLayout* layout = text_.layout(ui::TextRun{shown, font_size}, 0);
  const auto size = extent(layout);
  const double y = inner.y + (inner.height - size.height) / 2;
  // A long text keeps its end in view while it is being typed.
  double x = inner.x;
  // The placeholder counts as having no width, so the caret stands at the start of the field and a
  // long placeholder is not scrolled.
  double text_width = empty ? 0 : size.width;
  double composing_width = 0;
  if (!composing.empty()) {
    composing_width = extent(text_.layout(ui::TextRun{composing, font_size}, 0)).width;
  }
  // The 2 leaves room for the caret. With 100 available, a text of 130 and a composition of 20,
  // the line moves left by 52 and the caret starts at 99.
  if (focused && text_width + composing_width + 2 > inner.width) {
    x -= text_width + composing_width + 2 - inner.width;
  }
  canvas_->text(text_.layout(ui::TextRun{shown, font_size}, 0), x, y, empty ? placeholder_color : color);
  if (!composing.empty()) {
    const double cx = x + text_width;
    canvas_->text(text_.layout(ui::TextRun{composing, font_size}, 0), cx, y, color);
    // The composed text is underlined, to tell it from what the field already holds.
    canvas_->hairline(cx, y + size.height - 1, composing_width, 1, color);
  }
  if (focused) {
    canvas_->fill({x + text_width + composing_width + 1, y + 1, 1.5, size.height - 2}, look::kTint);
  }
  pop_clip(previous);
}

// Draws the spinner of a refresh or pull, then the rows that lie in view, with their selection,
// areas, content and separators.
void Painter::list(ui::ListView& list, const ui::Rect& rect, Origin at) {
  hits_->add_scroll(clipped(rect), weak(list));
  const auto previous = clip_;
  push_clip(rect);
  double shift = 0;
  double pulled = 0;
  if (interaction_->pulled_list.lock().get() == &list) {
    pulled = interaction_->pull;
  }
  if (list.is_refreshing() || pulled > 0) {
    // A refreshing list rests one row height lower, and a longer pull moves it further down.
    shift = std::max(list.is_refreshing() ? look::kRowHeight : 0.0, pulled);
    animated_ = true;
    const double reach = std::min(1.0, shift / look::kRowHeight);
    // The spinner fades in with the pull, at half strength after half a row. It turns only while
    // the list is refreshing; during a mere pull its time stays 0.
    canvas_->spinner(rect.x + rect.width / 2, rect.y + shift / 2, 10,
                     list.is_refreshing() ? interaction_->time : 0, with_alpha(look::kSecondary, reach));
  }
  // The list places its cells' views where its scrolling put them.
  const double top = rect.y + shift;
  // The slots already include the list's scrolling, and some rows may be left out. The code below
  // therefore goes by slot.row and not by the position in slots.
  const auto slots = row_slots(list);
  const auto selected = list.selected_index();
  const bool pressed_here = interaction_->pressed_list.lock().get() == &list;
  const bool separators = list.separator_visibility() != ui::SeparatorVisibility::None;
  const auto last_row = list.items().size();
  for (const auto& slot : slots) {
    const ui::Rect row{rect.x, top + slot.top, rect.width, slot.bottom - slot.top};
    if (row.y + row.height < rect.y || row.y > rect.y + rect.height) {
      continue;
    }
    const int index = static_cast<int>(slot.row);
    if (index == selected || (pressed_here && interaction_->pressed_row == index)) {
      canvas_->fill(row, look::kSelection);
    }
    hits_->add_row(clipped(row), weak(list), index);
    if (auto cell = std::dynamic_pointer_cast<ui::ViewCell>(list.cell_for_row(slot.row));
        cell && cell->view()) {
      // The cell's view is placed from the list's top, not from the row's. Its own y already holds
      // the row's position, which would otherwise count twice.
      view(*cell->view(), {at.x, top});
    }
    // Compared with the number of items, not of cells: the list may have cells for only some of
    // its rows, and only the very last row goes without a line.
    if (separators && slot.row + 1 < last_row) {
      canvas_->hairline(row.x + kSeparatorInset, row.y + row.height - 0.5, row.width - kSeparatorInset, 0.5,
                        look::kSeparator);
    }
  }
  pop_clip(previous);
}

// Each pop-up gets its own layer, with a Block area over the whole window and then one for the
// page itself, so the page is the target beside its content as well.
void Painter::popup(ui::Page& shown, ui::Size size) {
  hits_->begin_layer();
  const ui::Rect whole{0, 0, size.width, size.height};
  hit(whole, HitKind::Block);
  // A pop-up page without a background of its own dims what lies beneath it.
  canvas_->fill(whole, or_default(shown.background_color(), look::kDim));
  hit(whole, HitKind::Element, weak(shown));
  const Origin at{shown.x(), shown.y()};
  for (const auto& child : shown.logical_children()) {
    view(*child, at);
  }
}

// A button below the middle of the camera picture: with no camera (or beside one) a photograph of the
// barcode does.
void Painter::scan_from_file_offer(ui::Page& scanner, const ui::Rect& rect) {
  constexpr double kWidth = 240;
  constexpr double kHeight = 40;
  // Leaves 40 free on each side: 300 gives a button 220 wide, and from 80 downwards there is no
  // button.
  const double width = std::min(kWidth, rect.width - 2 * kHeight);
  if (width <= 0) {
    return;
  }
  const ui::Rect button{rect.x + (rect.width - width) / 2, rect.y + rect.height * 0.62, width, kHeight};
  canvas_->fill_rounded(button, kHeight / 2, look::kWhite);
  line_of_text(kScanFromFileText, button, look::kBarFontSize - 2, ui::FontAttributes::None, look::kTint,
               PANGO_ALIGN_CENTER);
  hit(button, HitKind::ScanFromFile, weak(scanner));
}

// --- Helpers ---

void Painter::line_of_text(const std::string& text, const ui::Rect& rect, double font_size,
                           ui::FontAttributes attributes, const ui::Color& color, PangoAlignment alignment) {
  // With no width left there is not even room for an ellipsis, so nothing is drawn.
  if (text.empty() || rect.width <= 0) {
    return;
  }
  PangoLayout* layout =
      text_.layout(ui::TextRun{text, font_size, attributes}, rect.width, PANGO_ELLIPSIZE_END, alignment);
  const auto size = extent(layout);
  canvas_->text(layout, rect.x, rect.y + (rect.height - size.height) / 2, color);
}

ui::Rect Painter::clipped(const ui::Rect& rect) const {
  return intersect(rect, clip_);
}

// Every area added here is cut to the current clip, so the part of a view scrolled out of its
// container cannot be hit.
void Painter::hit(const ui::Rect& rect, HitKind kind, std::weak_ptr<rtti::Object> target, int index) {
  hits_->add(clipped(rect), kind, std::move(target), index);
}

// Narrows the canvas's clip and clip_ together. The caller must keep the old clip_ beforehand and
// hand it to pop_clip, once for each push.
void Painter::push_clip(const ui::Rect& rect) {
  canvas_->save();
  canvas_->clip(rect);
  clip_ = intersect(clip_, rect);
}

// Restoring the canvas also undoes other state set on it since the push, so saves made in between
// have to be closed first.
void Painter::pop_clip(const ui::Rect& previous) {
  canvas_->restore();
  clip_ = previous;
}

}  // namespace platform::uikit::window
