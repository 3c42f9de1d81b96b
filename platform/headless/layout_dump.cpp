/*
 * Walks what is on screen from the front modal page, or the main page when none is modal, and then
 * adds pop-ups, the alert and the loading indicator. The Dumper chooses its path by the kind of
 * page or element and appends finished lines to one string. Frames are relative to the parent, so
 * the walk hands an Origin with the summed offsets down the tree. The helpers before it turn
 * property values into words. No layout pass is run here, so the positions are those of the last
 * one.
 */
#include "platform/headless/layout_dump.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <optional>
#include <string_view>
#include <vector>

#include "platform/dialogs/dialog_service.h"
#include "platform/popup/popup_page.h"
#include "platform/ui/core/text.h"
#include "platform/ui/core/value_conversion.h"
#include "platform/ui/layouts/content_view.h"
#include "platform/ui/layouts/layout.h"
#include "platform/ui/pages/application.h"
#include "platform/ui/pages/master_detail_page.h"
#include "platform/ui/pages/navigation_page.h"
#include "platform/ui/services/alerts.h"
#include "platform/ui/shell/shell.h"
#include "platform/ui/values/enums.h"
#include "platform/ui/values/font.h"
#include "platform/ui/values/image_source.h"
#include "platform/ui/values/layout_options.h"
#include "platform/ui/values/thickness.h"
#include "platform/ui/views/cells.h"
#include "platform/ui/views/list_view.h"
#include "platform/ui/views/menu_item.h"
#include "platform/ui/views/text_views.h"

namespace platform::ui::headless {
namespace {

// Where an element's frame is: the bounds the layout pass gives are relative to the parent.
struct Origin {
  double x = 0;
  double y = 0;
};

// Said by the frame and the tree itself, or changing on every pass.
constexpr std::string_view kNotShown[] = {"X", "Y", "Width", "Height", "BindingContext"};

// Line feeds become a backslash and an n, so that a text of two lines still takes one line of the
// dump. Quotes and backslashes get a backslash in front, which keeps the end of the value clear.
std::string quote(const std::string& text) {
  std::string out = "\"";
  for (char c : text) {
    if (c == '\n') {
      out += "\\n";
    } else if (c == '"' || c == '\\') {
      out += '\\';
      out += c;
    } else {
      out += c;
    }
  }
  return out + "\"";
}

// Rounding also keeps tiny differences in layout sums out of the text: 104.4967 becomes 104.5.
std::string number(double value) {
  // Two decimals are finer than a device pixel at any scale a head draws at.
  return text::format_double(std::round(value * 100.0) / 100.0);
}

// Null when the value holds no object or a box of another type. The result points into the box and
// is no copy, so the value has to outlive it.
template <class T>
const T* boxed(const rtti::Value& value) {
  auto* box = rtti::object_cast<const rtti::Boxed<T>>(value.object_ptr());
  return box != nullptr ? &box->value() : nullptr;
}

// The enum's number is the index, so the names must stand in the order of the enumerators. A
// number past the table is written as digits: 5 with three names gives "5".
template <class E, std::size_t N>
std::string named(E value, const std::array<std::string_view, N>& names) {
  const auto index = static_cast<std::size_t>(value);
  return index < N ? std::string(names[index]) : std::to_string(index);
}

// Writes the shortest form that fits: four sides of 10 give "10", 10 left and right with 5 top and
// bottom give "10,5", and anything else gives left, top, right, bottom. The sides are compared
// before rounding, so 1.001 and 1.002 count as different.
std::string thickness(const Thickness& t) {
  if (t.left == t.right && t.top == t.bottom) {
    return t.left == t.top ? number(t.left) : number(t.left) + "," + number(t.top);
  }
  return number(t.left) + "," + number(t.top) + "," + number(t.right) + "," + number(t.bottom);
}

// The names markup gives the toolkit's value kinds; none for a value that is not one of them.
std::optional<std::string> toolkit_value(const rtti::Value& value) {
  using std::string_view;
  if (const auto* t = boxed<Thickness>(value)) {
    return thickness(*t);
  }
  // Alignment and expansion are two fields but one word: index 1 with expands set gives
  // "CenterAndExpand".
  if (const auto* options = boxed<LayoutOptions>(value)) {
    return named(options->alignment, std::array<string_view, 4>{"Start", "Center", "End", "Fill"}) +
           (options->expands ? "AndExpand" : "");
  }
  if (const auto* mode = boxed<LineBreakMode>(value)) {
    return named(*mode, std::array<string_view, 6>{"NoWrap", "WordWrap", "CharacterWrap", "HeadTruncation",
                                                   "TailTruncation", "MiddleTruncation"});
  }
  if (const auto* alignment = boxed<TextAlignment>(value)) {
    return named(*alignment, std::array<string_view, 3>{"Start", "Center", "End"});
  }
  // The table treats the value as bits: 1 is bold, 2 is italic and 3 is both.
  if (const auto* attributes = boxed<FontAttributes>(value)) {
    return named(*attributes, std::array<string_view, 4>{"None", "Bold", "Italic", "Bold,Italic"});
  }
  if (const auto* aspect = boxed<Aspect>(value)) {
    return named(*aspect, std::array<string_view, 3>{"AspectFit", "AspectFill", "Fill"});
  }
  if (const auto* orientation = boxed<StackOrientation>(value)) {
    return named(*orientation, std::array<string_view, 2>{"Vertical", "Horizontal"});
  }
  if (const auto* orientation = boxed<ScrollOrientation>(value)) {
    return named(*orientation, std::array<string_view, 3>{"Vertical", "Horizontal", "Both"});
  }
  if (const auto* separators = boxed<SeparatorVisibility>(value)) {
    return named(*separators, std::array<string_view, 2>{"Default", "None"});
  }
  if (const auto* bars = boxed<ScrollBarVisibility>(value)) {
    return named(*bars, std::array<string_view, 3>{"Default", "Always", "Never"});
  }
  if (const auto* caching = boxed<ListViewCachingStrategy>(value)) {
    return named(*caching, std::array<string_view, 2>{"RetainElement", "RecycleElement"});
  }
  if (const auto* display = boxed<FlyoutDisplayOptions>(value)) {
    return named(*display, std::array<string_view, 2>{"AsSingleItem", "AsMultipleItems"});
  }
  return std::nullopt;
}

// A value as a line shows it; none for objects that have lines of their own (content, cells) or that
// nothing on screen shows (commands, templates, view models).
std::optional<std::string> shown(const rtti::Value& value) {
  // A property set to null is written as "none", which tells it from one that was not set and has
  // no entry.
  if (value.is_null()) {
    return "none";
  }
  // Must come before the test for objects below, which drops an object whose type is not a value
  // type.
  if (auto* image = rtti::object_cast<const ImageSource>(value.object_ptr())) {
    return image->describe();
  }
  // The quotes tell the text "5" from the number 5.
  if (auto* text = std::get_if<std::string>(&value.storage())) {
    return quote(*text);
  }
  if (auto known = toolkit_value(value)) {
    return known;
  }
  // Objects pass only when their type is known and is a value type; those go on to the general
  // conversion. An empty result makes held_values leave the property out.
  if (value.object_ptr() != nullptr && (value.type() == nullptr || !value.type()->is_value_type())) {
    return std::nullopt;
  }
  return text_of(value);
}

// Takes any bindable object because held_values also serves toolbar items and cells; whatever is
// not an Entry gives false.
bool is_password(const BindableObject& object) {
  auto* entry = dynamic_cast<const Entry*>(&object);
  return entry != nullptr && entry->is_password();
}

// The values the object holds, sorted by name: " Name=value" each.
std::string held_values(const BindableObject& object) {
  std::vector<std::string> parts;
  for (const auto& property : object.set_properties()) {
    const auto& name = property->name();
    // The match is by name alone, whichever type declares the property.
    if (std::find(std::begin(kNotShown), std::end(kNotShown), name) != std::end(kNotShown)) {
      continue;
    }
    // Compares the property itself, not its name, so a Text property of another kind is written as
    // usual. The continue below is what keeps the password from reaching shown().
    if (property == Entry::TextProperty && is_password(object)) {
      // What a password entry holds is never written out: only how long it is.
      parts.push_back(name + "=(" + std::to_string(object.get_value(*property).as<std::string>().size()) +
                      " characters, hidden)");
      continue;
    }
    if (auto value = shown(object.get_value(*property))) {
      // An attached property gets its declaring type in front, as in "Grid.Row=1" for a Row
      // declared by a type Grid, so that equal names from different types stay apart.
      const auto* declaring = property->is_attached() ? &property->declaring_type() : nullptr;
      parts.push_back((declaring != nullptr ? declaring->name() + "." : std::string()) + name + "=" + *value);
    }
  }
  // Sorting the finished parts makes the line independent of the order in which the properties
  // come, so two dumps can be compared line by line.
  std::sort(parts.begin(), parts.end());
  std::string out;
  for (const auto& part : parts) {
    out += " " + part;
  }
  return out;
}

// Layout values an element has without holding them: a kind's own default that differs from the
// toolkit's (a frame's padding).
std::string own_defaults(const Element& element) {
  // A padding that is set is already among the held values, so it is skipped here and not written
  // twice.
  if (auto* content = dynamic_cast<const ContentView*>(&element);
      content != nullptr && !content->is_set(*ContentView::PaddingProperty)) {
    auto padding = content->get_value(*ContentView::PaddingProperty);
    // A padding equal to a default Thickness says nothing about the kind and is left out.
    if (auto value = shown(padding); value && !values_equal(padding, rtti::Value(Thickness()))) {
      return " Padding=" + *value + " (its kind's own)";
    }
  }
  return {};
}

// A shell's colour setting for the bar above a page: that of the nearest element from the page up to
// the shell that sets it, as heads draw it.
Color shell_color(const Page& page, const Shell& shell, const BindableProperty& setting) {
  // The first colour that is not the default wins: with none on the page, red on its parent and
  // blue on the shell, the result is red. The shell is asked last, even when the parents end
  // without reaching it.
  for (const Element* at = &page; at != nullptr && at != &shell; at = at->parent()) {
    if (auto color = Shell::color(*at, setting); !color.is_default()) {
      return color;
    }
  }
  return Shell::color(shell, setting);
}

class Dumper {
 public:
  std::string out;

  // `bar` is the line of a bar drawn by an outer page and is empty when there is none. Pages that
  // hold other pages are handled first and return, so just a plain page writes the bar and its own
  // content.
  void page(Page& shown_page, Origin origin, int depth, const std::string& bar) {
    const Origin at{origin.x + shown_page.x(), origin.y + shown_page.y()};
    if (auto* navigation = dynamic_cast<NavigationPage*>(&shown_page)) {
      line(depth, shown_page, at);
      if (auto top = navigation->current_page()) {
        std::string own;
        // Without a bar `own` stays empty, and the outer `bar` is not handed on in its place. With
        // three pages on the stack the line ends in "back", with one in "root".
        if (NavigationPage::has_navigation_bar(*top)) {
          own = "bar " + quote(top->title()) + (navigation->pages().size() > 1 ? " back" : " root");
        }
        page(*top, at, depth + 1, own);
      }
      return;
    }
    if (auto* master_detail = dynamic_cast<MasterDetailPage*>(&shown_page)) {
      line(depth, shown_page, at);
      if (auto detail = master_detail->detail()) {
        // The detail takes over the bar from outside, since the master-detail page draws none of
        // its own here.
        page(*detail, at, depth + 1, bar);
      }
      // Written after the detail because it lies above it. Its depth is one more than the
      // heading's, which puts it beneath that line.
      if (auto master = master_detail->master(); master && master_detail->is_presented()) {
        text_line(depth + 1, "master, presented above the detail");
        page(*master, at, depth + 2, {});
      }
      return;
    }
    if (auto* shell = dynamic_cast<Shell*>(&shown_page)) {
      line(depth, shown_page, at);
      // Lists the shell's items with their values whether or not they are current. non_visual
      // leaves out the pages among them, so the current page is written just once, below.
      for (const auto& item : shell->logical_children()) {
        non_visual(*item, depth + 1);
      }
      if (auto current = shell->current_page()) {
        std::string own = "bar " + quote(current->title());
        // Each setting is resolved on its own, so one colour may come from the page and another
        // from the shell.
        for (const auto& setting : Shell::color_properties()) {
          if (auto color = shell_color(*current, *shell, *setting); !color.is_default()) {
            own += " " + setting->name() + "=" + color.to_hex();
          }
        }
        page(*current, at, depth + 1, own + (shell->page_stack().size() > 1 ? " back" : " root"));
      }
      if (shell->flyout_is_presented()) {
        text_line(depth + 1, "flyout, presented above the page");
        // The header is a general value; one that holds no Element fails the cast and gets no
        // line.
        if (auto header = std::dynamic_pointer_cast<Element>(shell->flyout_header().object())) {
          element(*header, at, depth + 2);
        }
        for (const auto& entry : shell->flyout_entries()) {
          text_line(depth + 2, "entry " + quote(entry.title) +
                                   (entry.icon ? " icon " + entry.icon->describe() : std::string()));
        }
      }
      return;
    }
    line(depth, shown_page, at);
    // The bar stands beneath the page it belongs to, before the toolbar items and the content.
    if (!bar.empty()) {
      text_line(depth + 1, bar);
    }
    for (const auto& item : shown_page.toolbar_items().to_vector()) {
      text_line(depth + 1, "ToolbarItem" + held_values(*item));
    }
    for (const auto& child : shown_page.logical_children()) {
      element(*child, at, depth + 1);
    }
  }

  // The order of the tests matters: parts without a frame go to non_visual, and a nested page goes
  // to page(), which adds that page's offset itself. Adding it here too would count it twice.
  void element(Element& shown_element, Origin origin, int depth) {
    auto* visual = dynamic_cast<VisualElement*>(&shown_element);
    if (visual == nullptr) {
      non_visual(shown_element, depth);
      return;
    }
    if (auto* inner = dynamic_cast<Page*>(&shown_element)) {
      page(*inner, origin, depth, {});
      return;
    }
    const Origin at{origin.x + visual->x(), origin.y + visual->y()};
    // A hidden element still gets its own line, so a change of visibility shows in the dump.
    line(depth, shown_element, at);
    if (!visual->is_visible()) {
      return;  // nothing beneath is drawn
    }
    if (auto* list = dynamic_cast<ListView*>(&shown_element)) {
      rows(*list, at, depth + 1);
      return;
    }
    for (const auto& child : shown_element.logical_children()) {
      element(*child, at, depth + 1);
    }
  }

  void rows(ListView& list, Origin at, int depth) {
    // The range leaves out its end: first 3 and last 6 give rows 3, 4 and 5. A row without a cell
    // is skipped, and the others keep their numbers.
    const auto [first, last] = list.rows_in_view();
    const auto selected = list.selected_index();
    for (std::size_t row = first; row < last; ++row) {
      auto cell = list.cell_for_row(row);
      if (!cell) {
        continue;
      }
      text_line(depth, "row " + std::to_string(row) + (static_cast<int>(row) == selected ? " selected" : "") +
                           held_values(*cell));
      for (const auto& child : cell->logical_children()) {
        // The list places its cells' views in its own frame, where its scrolling put them.
        element(*child, at, depth + 1);
      }
    }
  }

  // Shell items, menu items and other parts without a frame: their values and their parts.
  void non_visual(Element& part, int depth) {
    // No origin is passed, so the line has no frame.
    line(depth, part, std::nullopt);
    for (const auto& child : part.logical_children()) {
      // Pages are left to page(), which follows the current one; going into them here would write
      // pages that are not on screen.
      if (dynamic_cast<Page*>(child.get()) == nullptr) {
        non_visual(*child, depth + 1);
      }
    }
  }

  // Two spaces for each level, so depth 2 gives four. The depth must not be negative, because the
  // cast would turn it into a huge count.
  void text_line(int depth, const std::string& text) {
    out += std::string(static_cast<std::size_t>(depth) * 2, ' ') + text + "\n";
  }

 private:
  // `at` is the position on screen, already summed by the caller, while the size comes from the
  // element. "hidden" takes the place of the frame.
  void line(int depth, Element& shown_element, std::optional<Origin> at) {
    std::string text = shown_element.runtime_type().name();
    if (!shown_element.automation_id().empty()) {
      text += " #" + shown_element.automation_id();
    }
    if (auto* visual = dynamic_cast<VisualElement*>(&shown_element);
        visual != nullptr && !visual->is_visible()) {
      text += " hidden";
    } else if (visual != nullptr && at) {
      text += " @" + number(at->x) + "," + number(at->y) + " " + number(visual->width()) + "x" +
              number(visual->height());
    }
    text_line(depth, text + held_values(shown_element) + own_defaults(shown_element));
  }
};

}  // namespace

std::string layout_dump() {
  Dumper dumper;
  if (auto* application = Application::current()) {
    const auto& modal = application->modal_stack();
    // The last modal page replaces the main page in the dump. Without an application or a front
    // page this part stays empty, but pop-ups, alert and loading are still written.
    if (auto front = modal.empty() ? application->main_page() : modal.back()) {
      dumper.page(*front, {}, 0, {});
    }
  }
  // Follows the stack's order, with each page one level beneath its heading.
  for (const auto& popup_page : popup::PopupNavigation::instance().popup_stack()) {
    dumper.text_line(0, "pop-up above the page");
    dumper.page(*popup_page, {}, 1, {});
  }
  if (auto alert = AlertService::instance().front()) {
    dumper.text_line(
        0, "alert " + quote(alert->title) + " " + quote(alert->message) + " [" + alert->cancel + "]");
  }
  // The title is optional; without one the line is just "loading".
  if (auto loading = dialogs::DialogService::instance().loading(); loading.shown) {
    dumper.text_line(0, "loading" + (loading.title ? " " + quote(*loading.title) : std::string()));
  }
  return dumper.out;
}

}  // namespace platform::ui::headless
