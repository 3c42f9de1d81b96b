/*
 * Turns pointer, wheel, key and text input into actions on the toolkit screen, and draws that
 * screen with Cairo. Drawing and input meet in two shared members: the painter records in `hits_`
 * where things were drawn, and input looks up its targets there, so input acts on the last drawn
 * frame. `interaction_` goes the other way, carrying presses, pulls, scroll offsets, the context
 * menu and composed text to the painter. A press runs from `pointer_down` through moves and ticks
 * to `pointer_up`, which calls `act` only if it was neither a drag nor a long press.
 */
#include "platform/uikit/window/window_screen.h"

#include <algorithm>
#include <cmath>

#include "platform/headless/scanner_feed.h"
#include "platform/popup/popup_page.h"
#include "platform/tasks/detached.h"
#include "platform/ui/layouts/content_view.h"
#include "platform/ui/pages/master_detail_page.h"
#include "platform/ui/services/alerts.h"
#include "platform/ui/shell/shell.h"
#include "platform/uikit/window/list_rows.h"

namespace platform::uikit::window {
namespace {

// How far one wheel step scrolls, and how far a press may move before it becomes a drag.
constexpr double kWheelStep = 40.0;
constexpr double kDragSlop = 8.0;
// A pull made with the wheel springs back when the wheel rests this long.
constexpr double kWheelRest = 0.3;

template <class T>
std::shared_ptr<T> lock_as(const std::weak_ptr<rtti::Object>& weak) {
  // Null both when the object is gone and when it is of another type, so callers need a single
  // check.
  return std::dynamic_pointer_cast<T>(weak.lock());
}

// The text without its last character (UTF-8).
std::string without_last_character(std::string text) {
  // Continuation bytes have the form 10xxxxxx and are dropped until the lead byte has gone too:
  // for "é" (C3 A9) A9 goes first, then C3 ends the loop. Empty text stays empty.
  while (!text.empty()) {
    const auto last = static_cast<unsigned char>(text.back());
    text.pop_back();
    if ((last & 0xC0) != 0x80) {
      break;
    }
  }
  return text;
}

}  // namespace

WindowScreen::WindowScreen(head::ToolkitScreen& screen, Options options)
    : screen_(screen),
      text_(std::make_shared<TextEngine>()),
      images_(std::move(options.bundle_modules)),
      painter_(*text_, images_, screen.renderers()) {
  // Set before the refresh, so that the first layout already measures with the engine the painter
  // draws with.
  ui::set_text_measurer(std::make_shared<PangoTextMeasurer>(text_));
  screen_.refresh();
}

WindowScreen::~WindowScreen() {
  ui::set_text_measurer(nullptr);
}

void WindowScreen::resize(ui::Size size) {
  headless().resize(size);
}

void WindowScreen::draw(cairo_t* context, double scale) {
  // Lays out, and gives elements shown for the first time their renderers.
  screen_.refresh();
  Canvas canvas(context, scale);
  // Painting also refills `hits_`, so a frame must have been drawn before pointer input or Tab can
  // find anything.
  painter_.paint(canvas, size(), interaction_, hits_);
}

detail::SurfacePtr WindowScreen::render(double scale) {
  // Rounded up so that a partly covered pixel at the edge is kept: 100.5 units at 1.5 are 150.75,
  // so 151 pixels. An empty screen still gets an image of one pixel.
  const auto width = static_cast<int>(std::ceil(size().width * scale));
  const auto height = static_cast<int>(std::ceil(size().height * scale));
  detail::SurfacePtr surface(
      cairo_image_surface_create(CAIRO_FORMAT_ARGB32, std::max(width, 1), std::max(height, 1)));
  detail::ContextPtr context(cairo_create(surface.get()));
  draw(context.get(), scale);
  cairo_surface_flush(surface.get());
  return surface;
}

bool WindowScreen::animating() const {
  return painter_.animated();
}

void WindowScreen::tick(double seconds) {
  interaction_.time = seconds;
  // Times are those of the ticks: a press begun at 2.0 opens the menu at the first tick from 2.5
  // on. The flag keeps this from repeating and keeps the release from counting as a tap, even
  // where no menu opens. It is set before the call because opening a menu clears `press_`.
  if (press_ && !press_->dragging && !press_->long_pressed && seconds - press_->since >= kLongPressSeconds) {
    press_->long_pressed = true;
    open_context_menu(press_->start);
  }
  // Only a pull without a press springs back here; one held by a drag waits for the release.
  if (!press_ && interaction_.pull > 0 && seconds - last_wheel_ >= kWheelRest) {
    interaction_.pull = 0;
    interaction_.pulled_list.reset();
  }
}

// --- Pointer ---

void WindowScreen::pointer_down(Point at, PointerButton button) {
  const HitRegion* region = hits_.at(at);
  if (region == nullptr) {
    return;
  }
  // The secondary button acts at once and starts no press, so it can neither drag nor tap.
  if (button == PointerButton::Secondary) {
    if (region->kind == HitKind::Element) {
      open_context_menu(at);
    }
    return;
  }
  // The region is copied, since frames drawn during the press refill `hits_`; `pointer_up`
  // compares this copy with what is there then.
  press_ = Press{at, at, interaction_.time, *region};
  if (region->kind == HitKind::Element) {
    interaction_.pressed = region->target;
    if (const RowRegion* row = hits_.row_at(at)) {
      interaction_.pressed_list = row->list;
      interaction_.pressed_row = row->row;
    }
  } else if (region->kind == HitKind::ContextAction || region->kind == HitKind::Suggestion) {
    interaction_.pressed = region->target;
  }
}

void WindowScreen::pointer_move(Point at) {
  if (!press_) {
    return;
  }
  const double dy = at.y - press_->last.y;
  // Small movements do not scroll, but they still update `last`. From y 100 to 105 nothing
  // happens; at 110 the distance passes 8 and the content moves by the last 5 only, so it does not
  // jump. Once a press is a drag it stays one, even back at its start, and its highlight goes.
  if (!press_->dragging && std::hypot(at.x - press_->start.x, at.y - press_->start.y) > kDragSlop) {
    press_->dragging = true;
    interaction_.pressed.reset();
    interaction_.pressed_list.reset();
    interaction_.pressed_row = -1;
  }
  press_->last = at;
  if (!press_->dragging) {
    return;
  }
  // Dragging moves the content with the pointer.
  if (const ScrollRegion* scroll = hits_.scroll_at(press_->start)) {
    // The view is found from where the press began, so it keeps scrolling when the pointer leaves
    // it. Moving down gives a positive `dy` and a smaller offset, hence the minus.
    if (auto view = scroll->view.lock()) {
      scroll_by(*view, -dy);
    }
  }
}

void WindowScreen::pointer_up(Point at) {
  if (!press_) {
    return;
  }
  // Copied first, because `release_press` empties `press_` and the checks below still need it.
  auto press = *press_;
  release_press();
  if (auto list = lock_as<ui::ListView>(interaction_.pulled_list)) {
    // A pull of 60 or more refreshes on release; a shorter one just springs back.
    const bool refresh = interaction_.pull >= kPullToRefresh;
    interaction_.pull = 0;
    interaction_.pulled_list.reset();
    if (refresh) {
      headless().pull_to_refresh(*list);
      return;
    }
  }
  if (press.dragging || press.long_pressed) {
    return;
  }
  const HitRegion* region = hits_.at(at);
  // A click counts only if it ends on the region where it began, so sliding off a button cancels
  // it. Regions without a living target compare equal there and are told apart by kind and index.
  if (region == nullptr || region->kind != press.region.kind ||
      region->target.lock() != press.region.target.lock() || region->index != press.region.index) {
    return;
  }
  act(*region, at);
}

void WindowScreen::release_press() {
  // Ends the press and its highlight only; a pull or an open context menu is left as it is.
  press_.reset();
  interaction_.pressed.reset();
  interaction_.pressed_list.reset();
  interaction_.pressed_row = -1;
}

void WindowScreen::act(const HitRegion& region, Point at) {
  // Holds the target for the whole action, as what runs below may drop the last other reference to
  // it.
  auto target = region.target.lock();
  switch (region.kind) {
    case HitKind::Element: {
      auto* element = dynamic_cast<ui::Element*>(target.get());
      if (element == nullptr) {
        return;
      }
      // A click on an input moves the focus instead of tapping. A disabled one ignores the click,
      // and the focus stays where it was.
      if (auto* input = dynamic_cast<ui::InputView*>(element)) {
        if (input->is_enabled()) {
          focus(input);
        }
        return;
      }
      focus(nullptr);
      if (const RowRegion* row = hits_.row_at(at);
          row != nullptr && dynamic_cast<ui::ListView*>(element) != nullptr) {
        // The row's own space, not one of its views.
        if (auto list = lock_as<ui::ListView>(row->list)) {
          headless().select_row(*list, row->row);
        }
        return;
      }
      headless().tap(*element);
      return;
    }
    case HitKind::Back:
      focus(nullptr);
      headless().go_back();
      return;
    case HitKind::Menu:
      focus(nullptr);
      headless().open_menu();
      return;
    case HitKind::CloseMenu:
      if (auto master_detail = std::dynamic_pointer_cast<ui::MasterDetailPage>(target)) {
        master_detail->set_is_presented(false);
      } else if (auto shell = std::dynamic_pointer_cast<ui::Shell>(target)) {
        shell->set_flyout_is_presented(false);
      }
      return;
    case HitKind::AlertButton:
      headless().answer_alert();
      return;
    case HitKind::ContextAction: {
      auto list = std::dynamic_pointer_cast<ui::ListView>(target);
      // The menu is copied out before it closes, since its row is needed below. It closes even
      // when the row or the action no longer exists.
      auto open = interaction_.context_menu;
      interaction_.context_menu.reset();
      auto cell =
          list && open && open->row >= 0 ? list->cell_for_row(static_cast<std::size_t>(open->row)) : nullptr;
      if (cell) {
        auto actions = cell->context_actions().to_vector();
        // The actions are read afresh and may have changed since the menu was drawn, so the index
        // is checked against the current count.
        if (region.index >= 0 && static_cast<std::size_t>(region.index) < actions.size()) {
          headless().choose_context_action(*list, open->row,
                                           actions[static_cast<std::size_t>(region.index)]->text());
        }
      }
      return;
    }
    case HitKind::ScanFromFile:
      focus(nullptr);
      if (auto scanner = std::dynamic_pointer_cast<scanner::ScannerPage>(target)) {
        offer_scan_from_file(scanner, "", "");
      }
      return;
    case HitKind::Suggestion:
      headless().pick_suggestion(region.index);
      return;
    case HitKind::SearchField:
      // Must come first: `focus` clears `focused_search`, and would undo the next line if called
      // after it.
      focus(nullptr);
      interaction_.focused_search = region.target;
      return;
    // A click on a blocked area closes an open context menu and otherwise does nothing, so it does
    // not reach what lies below.
    case HitKind::Block:
      if (interaction_.context_menu) {
        interaction_.context_menu.reset();
      }
      return;
  }
}

void WindowScreen::open_context_menu(Point at) {
  const RowRegion* row = hits_.row_at(at);
  auto list = row != nullptr ? lock_as<ui::ListView>(row->list) : nullptr;
  auto cell = list ? list->cell_for_row(static_cast<std::size_t>(row->row)) : nullptr;
  // No menu opens off the rows, over an alert or for a row without actions; in those cases the
  // press goes on unchanged.
  if (!cell || headless().alert() || cell->context_actions().count() == 0) {
    return;
  }
  // Ends the press that opened the menu, so letting go of the button does not also tap the row.
  release_press();
  interaction_.context_menu = ContextMenu{row->list, row->row, at};
}

// --- Wheel ---

void WindowScreen::wheel(Point at, double steps) {
  const ScrollRegion* region = hits_.scroll_at(at);
  auto view = region != nullptr ? region->view.lock() : nullptr;
  if (!view) {
    return;
  }
  // Starts the rest period anew, after which `tick` lets a wheel's pull spring back.
  last_wheel_ = interaction_.time;
  scroll_by(*view, -steps * kWheelStep);
  // A wheel has no release, so the refresh starts as soon as the pull is long enough. At the top
  // of a list, one step up pulls 40 and the second makes it 80, past the 60 needed.
  if (auto list = lock_as<ui::ListView>(interaction_.pulled_list);
      list && interaction_.pull >= kPullToRefresh) {
    interaction_.pull = 0;
    interaction_.pulled_list.reset();
    headless().pull_to_refresh(*list);
  }
}

void WindowScreen::scroll_by(rtti::Object& view, double delta) {
  if (auto* list = dynamic_cast<ui::ListView*>(&view)) {
    const double offset = list->scroll_y() + delta;
    // Past the top, a list that refreshes on a pull is pulled down instead.
    if (list->is_pull_to_refresh_enabled() && !list->is_refreshing() && offset < 0) {
      // Only the part beyond the top becomes pull: at offset 10, a delta of -40 gives an offset of
      // -30, so the pull grows by 30 and the list rests at 0.
      interaction_.pulled_list = view.weak_from_this();
      interaction_.pull = std::max(0.0, interaction_.pull - offset);
      list->scroll_to(0);
      return;
    }
    // Scrolling back first uses up the pull, and the list itself does not move: a pull of 30 and a
    // delta of 20 leave 10. What exceeds the pull is dropped, not scrolled.
    if (interaction_.pulled_list.lock().get() == &view && delta > 0 && interaction_.pull > 0) {
      interaction_.pull = std::max(0.0, interaction_.pull - delta);
      return;
    }
    list->scroll_to(offset);
    return;
  }
  if (auto* scroll = dynamic_cast<ui::ScrollView*>(&view)) {
    // A list keeps its own offset, but a scroll view's is kept in `interaction_` and held between
    // 0 and its limit here.
    interaction_.scroll.set(view,
                            std::clamp(interaction_.scroll.of(view) + delta, 0.0, scroll_limit(*scroll)));
  }
}

// --- Keys and text ---

ui::VisualElement* WindowScreen::focused() const {
  // The focus is not stored here but asked of the elements in the last frame's focus chain, so an
  // element that was not drawn does not count as focused.
  for (const auto& weak : hits_.focus_chain()) {
    auto element = lock_as<ui::VisualElement>(weak);
    if (element && element->is_focused()) {
      return element.get();
    }
  }
  return nullptr;
}

void WindowScreen::focus(ui::VisualElement* element) {
  auto* current = focused();
  // The old element loses the focus before the new one gets it; focusing the same one again does
  // not unfocus it in between. Null just drops the focus.
  if (current != nullptr && current != element) {
    current->unfocus();
  }
  interaction_.focused_search.reset();
  interaction_.composition.clear();
  if (element != nullptr) {
    element->focus();
  }
}

void WindowScreen::key(Key key, bool shift) {
  switch (key) {
    case Key::Tab: {
      if (headless().alert()) {
        return;
      }
      const auto& chain = hits_.focus_chain();
      // Strong references keep the elements alive while the focus changes, and disabled ones are
      // left out of the round.
      std::vector<std::shared_ptr<ui::VisualElement>> reachable;
      for (const auto& weak : chain) {
        if (auto element = lock_as<ui::VisualElement>(weak); element && element->is_enabled()) {
          reachable.push_back(element);
        }
      }
      if (reachable.empty()) {
        return;
      }
      auto* current = focused();
      auto it =
          std::find_if(reachable.begin(), reachable.end(), [&](const auto& e) { return e.get() == current; });
      std::size_t next = 0;
      if (it != reachable.end()) {
        const auto index = static_cast<std::size_t>(it - reachable.begin());
        // Wraps at both ends: of three elements, Shift+Tab on index 0 gives (0 + 2) % 3 = 2, and
        // Tab on index 2 gives 0. Adding the size first keeps the unsigned value from going below
        // 0.
        next = shift ? (index + reachable.size() - 1) % reachable.size() : (index + 1) % reachable.size();
      } else if (shift) {
        next = reachable.size() - 1;
      }
      focus(reachable[next].get());
      return;
    }
    case Key::Enter:
      // An open alert takes the key first, so Enter does not also complete the entry behind it.
      if (headless().answer_alert()) {
        return;
      }
      if (auto* entry = dynamic_cast<ui::Entry*>(focused())) {
        entry->send_completed();
      } else if (auto* search = dynamic_cast<ui::SearchBar*>(focused())) {
        search->send_search_button_pressed();
      }
      return;
    case Key::Escape:
      // One thing per press: the alert, else one overlay, and only when neither is there does the
      // page go back.
      if (headless().answer_alert() || close_overlay()) {
        return;
      }
      headless().go_back();
      return;
    case Key::Backspace:
      // During a composition Backspace belongs to the input method, and erasing here would also
      // remove text already entered.
      if (interaction_.composition.empty()) {
        type_text({}, true);
      }
      return;
  }
}

bool WindowScreen::close_overlay() {
  // Closes at most one layer per call and tells whether it did: context menu, then search field,
  // open side menu, and last the top pop-up.
  if (interaction_.context_menu) {
    interaction_.context_menu.reset();
    return true;
  }
  if (!interaction_.focused_search.expired()) {
    interaction_.focused_search.reset();
    return true;
  }
  for (const auto& item : headless().shown()) {
    if (auto* master_detail = dynamic_cast<ui::MasterDetailPage*>(item.element);
        master_detail != nullptr && master_detail->is_presented()) {
      master_detail->set_is_presented(false);
      return true;
    }
    if (auto* shell = dynamic_cast<ui::Shell*>(item.element);
        shell != nullptr && shell->flyout_is_presented()) {
      shell->set_flyout_is_presented(false);
      return true;
    }
  }
  if (!popup::PopupNavigation::instance().popup_stack().empty()) {
    // The closing runs on by itself; true means that it was started, not that the pop-up is gone.
    tasks::start_detached(popup::PopupNavigation::instance().pop_async(), "close pop-up");
    return true;
  }
  return false;
}

void WindowScreen::text_input(const std::string& text) {
  // Committed text replaces what was being composed, so the composition goes first and is not
  // shown beside it.
  interaction_.composition.clear();
  type_text(text, false);
}

void WindowScreen::text_editing(std::string composition) {
  // Without a place to type the composition is not kept; `key` would otherwise ignore Backspace
  // because of it.
  if (focused() != nullptr || !interaction_.focused_search.expired()) {
    interaction_.composition = std::move(composition);
  }
}

void WindowScreen::type_text(const std::string& text, bool erase_last) {
  // Edits happen at the end of the text: with "ab", typing "c" gives "abc" and erasing gives "a".
  auto edit = [&](std::string value) {
    return erase_last ? without_last_character(std::move(value)) : value + text;
  };
  // A focused search field comes before any focused element. With neither, the typed text is
  // dropped.
  if (auto handler = lock_as<ui::SearchHandler>(interaction_.focused_search)) {
    headless().search(edit(handler->query()));
    return;
  }
  auto* element = focused();
  if (auto* entry = dynamic_cast<ui::Entry*>(element)) {
    headless().type(*entry, edit(entry->text()));
  } else if (auto* search = dynamic_cast<ui::SearchBar*>(element)) {
    headless().type(*search, edit(search->text()));
  }
}

// --- Scanning from image files ---

void WindowScreen::offer_scan_from_file(std::weak_ptr<scanner::ScannerPage> scanner, const std::string& path,
                                        const std::string& fault) {
  auto& popups = popup::PopupNavigation::instance();
  auto shown = popups.popup_stack();
  auto offer = shown.empty() ? nullptr : std::dynamic_pointer_cast<ScanFromFilePage>(shown.back());
  // A scan pop-up already on top is reused with the new path and fault, so repeated failures do
  // not stack up pop-ups.
  if (!offer) {
    offer = std::make_shared<ScanFromFilePage>(std::move(scanner));
    tasks::start_detached(popups.push_async(offer, false), "open the scan pop-up");
  }
  offer->path_entry().input_text(path);
  offer->show_fault(fault);
  focus(&offer->path_entry());
}

std::string WindowScreen::drop_file(const std::filesystem::path& path) {
  const auto shown = popup::PopupNavigation::instance().popup_stack();
  if (auto offer = shown.empty() ? nullptr : std::dynamic_pointer_cast<ScanFromFilePage>(shown.back())) {
    // With the scan pop-up on top, the drop acts as if the path had been typed there, and the
    // pop-up shows any fault itself.
    offer->path_entry().input_text(path.string());
    offer->scan();
    return offer->fault();
  }
  auto* page = ui::headless::shown_scanner_page(headless());
  // Another pop-up or an alert in front blocks the drop, as the scanner page is then not what the
  // user is working with.
  if (page == nullptr || !shown.empty() || headless().alert()) {
    return "no scanner page is in front";
  }
  try {
    scan_image_file(*page, path);
    return "";
  } catch (const std::exception& e) {
    // The user sees why, with the path to correct.
    offer_scan_from_file(std::static_pointer_cast<scanner::ScannerPage>(page->shared_from_this()),
                         path.string(), e.what());
    return e.what();
  }
}

}  // namespace platform::uikit::window
