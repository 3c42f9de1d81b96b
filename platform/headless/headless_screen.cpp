/*
 * Plays the part of a display and a user for pages that run without a window. Queries lay out the
 * front page and the popups, collect what is shown and search its top layer; gestures check that
 * input is allowed and then call the same element methods that a real head's input would lead to.
 * The application, popups, alerts and loading indicator are process-wide, so screens share them.
 * Gestures answer whether they took effect, and work they post to the main loop runs when settle()
 * is called.
 */
#include "platform/headless/headless_screen.h"

#include <algorithm>

#include "platform/dialogs/dialog_service.h"
#include "platform/headless/shown_elements.h"
#include "platform/popup/popup_page.h"
#include "platform/tasks/detached.h"
#include "platform/tasks/main_loop.h"
#include "platform/ui/layout_pass/layout_pass.h"
#include "platform/ui/pages/master_detail_page.h"
#include "platform/ui/pages/navigation_page.h"
#include "platform/ui/shell/shell.h"

namespace platform::ui::headless {
namespace {

// Safety net for settle(): work that keeps posting more work does not hang a test.
constexpr int kMaxSettleRounds = 10000;

// Gives an empty string for elements of other kinds. Input fields are left to shows_text, because
// what they show depends on whether they are empty.
std::string text_shown_by(const Element& element) {
  if (auto* label = dynamic_cast<const Label*>(&element)) {
    return label->text();
  }
  if (auto* button = dynamic_cast<const Button*>(&element)) {
    return button->text();
  }
  if (auto* item = dynamic_cast<const MenuItem*>(&element)) {
    return item->text();
  }
  if (auto* shell_item = dynamic_cast<const BaseShellItem*>(&element)) {
    return shell_item->title();
  }
  return {};
}

bool shows_text(const Element& element, std::string_view text) {
  if (auto* input = dynamic_cast<const InputView*>(&element)) {
    // The placeholder counts only while the field is empty. With placeholder "Name" and text
    // "Ann", the field is found by "Ann" and not by "Name".
    return input->text() == text || (input->text().empty() && input->placeholder() == text);
  }
  return text_shown_by(element) == text;
}

// The innermost page that a page shows (a navigation page's top, a master-detail page's detail, a
// shell's current page).
Page* innermost(Page* page) {
  // Containers may be nested, so each round steps one level in. A container that has no current
  // page ends the walk with null.
  while (page != nullptr) {
    if (auto* navigation = dynamic_cast<NavigationPage*>(page)) {
      page = navigation->current_page().get();
    } else if (auto* master_detail = dynamic_cast<MasterDetailPage*>(page)) {
      page = master_detail->detail().get();
    } else if (auto* shell = dynamic_cast<Shell*>(page)) {
      page = shell->current_page().get();
    } else {
      return page;
    }
  }
  return nullptr;
}

Page* front_main_page() {
  auto* application = Application::current();
  if (application == nullptr) {
    return nullptr;
  }
  const auto& modal = application->modal_stack();
  // The modal page pushed last covers the main page and the modals below it.
  return modal.empty() ? application->main_page().get() : modal.back().get();
}

}  // namespace

// These services outlive a screen, so alerts, popups and a loading indicator left by an earlier
// one are cleared before this one is used.
HeadlessScreen::HeadlessScreen(Size size) : size_(size) {
  AlertService::instance().clear();
  popup::PopupNavigation::instance().clear();
  dialogs::DialogService::instance().reset();
}

void HeadlessScreen::resize(Size size) {
  size_ = size;
  lay_out_all();
}

Application& HeadlessScreen::application() {
  // An application that already exists is used as it is; the screen makes and owns one only when
  // there is none.
  if (Application::current() == nullptr) {
    own_application_ = std::make_shared<Application>();
  }
  return *Application::current();
}

void HeadlessScreen::show(std::shared_ptr<Page> main_page) {
  application().set_main_page(std::move(main_page));
  start();
}

void HeadlessScreen::start() {
  application().send_start();
  lay_out_all();
}

void HeadlessScreen::settle() {
  auto* loop = tasks::MainLoop::current();
  if (loop == nullptr) {
    return;
  }
  // The condition does the work: each round runs what is pending, and the loop ends when a round
  // finds nothing. Several rounds are needed because work that ran may have posted more.
  for (int round = 0; round < kMaxSettleRounds && loop->run_pending() > 0; ++round) {
  }
}

void HeadlessScreen::lay_out_all() {
  // Only the front page is laid out, not the pages a modal covers. Popups lie above it and each
  // gets the full screen size.
  if (auto* front = front_main_page()) {
    lay_out(*front, size_);
  }
  for (const auto& popup_page : popup::PopupNavigation::instance().popup_stack()) {
    lay_out(*popup_page, size_);
  }
}

Page* HeadlessScreen::shown_page() const {
  // The topmost popup wins over the pages below and is returned itself, without looking for a page
  // inside it.
  auto popups = popup::PopupNavigation::instance().popup_stack();
  if (!popups.empty()) {
    return popups.back().get();
  }
  return innermost(front_main_page());
}

std::vector<ShownElement> HeadlessScreen::shown() {
  // Laid out afresh each time, so the answer reflects changes made since the last query.
  lay_out_all();
  return collect_shown();
}

std::string HeadlessScreen::dump() {
  std::string out;
  for (const auto& item : shown()) {
    if (!item.line.empty()) {
      // Two spaces for each level: an item at depth 3 is indented by 6.
      out += std::string(static_cast<std::size_t>(item.depth) * 2, ' ') + item.line + "\n";
    }
  }
  return out;
}

Element* HeadlessScreen::find(const std::function<bool(const Element&)>& test) {
  auto items = shown();
  // The first pass finds the highest layer below 1000 that holds an element, and the second
  // searches that layer alone, so what a popup or modal covers is not found. With elements in
  // layers 0, 1 and 1000, only layer 1 is searched. If there are none, top stays -1 and nothing
  // matches.
  int top = -1;
  for (const auto& item : items) {
    if (item.element != nullptr && item.layer < 1000) {
      top = std::max(top, item.layer);
    }
  }
  for (const auto& item : items) {
    if (item.element != nullptr && item.layer == top && test(*item.element)) {
      return item.element;
    }
  }
  return nullptr;
}

Element* HeadlessScreen::find_text(std::string_view text) {
  return find([&](const Element& e) { return shows_text(e, text); });
}

Element* HeadlessScreen::find_by_automation_id(std::string_view id) {
  return find([&](const Element& e) { return e.automation_id() == id; });
}

bool HeadlessScreen::tap(Element& element) {
  if (!input_allowed()) {
    return false;
  }
  // The tap climbs from the element to the nearest ancestor that reacts to it. A label in a list's
  // cell does nothing itself, so the walk reaches the cell and selects its row.
  for (Element* e = &element; e != nullptr; e = e->parent()) {
    // Tested before the element's kind, so a hidden or disabled element on the way up swallows the
    // tap.
    if (auto* visual = dynamic_cast<VisualElement*>(e);
        visual && (!visual->is_visible() || !visual->is_enabled())) {
      return false;
    }
    if (auto* button = dynamic_cast<Button*>(e)) {
      if (!button->can_click()) {
        return false;
      }
      button->send_clicked();
      return true;
    }
    if (auto* item = dynamic_cast<MenuItem*>(e)) {
      item->activate();
      return true;
    }
    if (auto* shell_item = dynamic_cast<BaseShellItem*>(e)) {
      auto* shell = shell_of(*shell_item);
      if (shell == nullptr) {
        return false;
      }
      // The walk has only a raw pointer, while choose() takes a shared one; it is obtained from
      // the item's own weak reference.
      auto target = std::static_pointer_cast<BaseShellItem>(shell_item->weak_from_this().lock());
      shell->choose({shell_item->title(), shell_item->icon(), target});
      return true;
    }
    if (auto* view = dynamic_cast<View*>(e); view && !view->gesture_recognizers().empty()) {
      // Each tap recognizer of the view fires, not just the first. The walk ends at this view even
      // if its recognizers are of other kinds.
      for (const auto& gesture : view->gesture_recognizers().to_vector()) {
        if (auto tap = std::dynamic_pointer_cast<TapGestureRecognizer>(gesture)) {
          tap->send_tapped();
        }
      }
      return true;
    }
    if (auto* cell = dynamic_cast<Cell*>(e)) {
      if (auto* list = dynamic_cast<ListView*>(cell->parent())) {
        // A negative row means that the list does not know the cell, and the tap then fails.
        auto row = list->row_of(*cell);
        return row >= 0 && select_row(*list, row);
      }
      return false;
    }
    // A page is the limit: a tap on its empty area does not reach the containers around it.
    if (dynamic_cast<Page*>(e) != nullptr) {
      return false;
    }
  }
  return false;
}

bool HeadlessScreen::tap_text(std::string_view text) {
  auto* element = find_text(text);
  return element != nullptr && tap(*element);
}

bool HeadlessScreen::tap_automation_id(std::string_view id) {
  auto* element = find_by_automation_id(id);
  return element != nullptr && tap(*element);
}

bool HeadlessScreen::tap_toolbar_item(std::string_view text) {
  auto* item = find<ToolbarItem>([&](const ToolbarItem& i) { return i.text() == text; });
  return item != nullptr && tap(*item);
}

bool HeadlessScreen::type(Entry& entry, std::string text) {
  if (!input_allowed() || !entry.is_enabled()) {
    return false;
  }
  // Focus moves before the text goes in, so the field left behind has handled losing focus by the
  // time the new text arrives.
  move_focus_to(entry);
  entry.input_text(std::move(text));
  return true;
}

bool HeadlessScreen::type(SearchBar& search_bar, std::string text) {
  if (!input_allowed() || !search_bar.is_enabled()) {
    return false;
  }
  move_focus_to(search_bar);
  search_bar.input_text(std::move(text));
  return true;
}

void HeadlessScreen::move_focus_to(VisualElement& field) {
  // One field has the keyboard at a time: the one typed into last.
  if (auto* other =
          find<VisualElement>([&](const VisualElement& e) { return e.is_focused() && &e != &field; })) {
    other->unfocus();
  }
  field.focus();
}

bool HeadlessScreen::leave(VisualElement& field) {
  if (!input_allowed() || !field.is_focused()) {
    return false;
  }
  field.unfocus();
  return true;
}

bool HeadlessScreen::type_into(std::string_view target, std::string text) {
  // Matches the placeholder even when the entry already holds text, unlike find_text, so a filled
  // field can be typed into again by the same name.
  auto* entry =
      find<Entry>([&](const Entry& e) { return e.automation_id() == target || e.placeholder() == target; });
  return entry != nullptr && type(*entry, std::move(text));
}

bool HeadlessScreen::select_row(ListView& list, int row) {
  // Valid rows run from 0 to the item count less one: with 3 items, 2 is accepted and 3 is
  // refused. The negative test comes first because the cast would turn -1 into a huge number.
  if (!input_allowed() || row < 0 || static_cast<std::size_t>(row) >= list.items().size()) {
    return false;
  }
  // Brought into view before it is selected, as a user would have to do.
  list.scroll_to_row(static_cast<std::size_t>(row));
  list.select_row(row);
  return true;
}

bool HeadlessScreen::pull_to_refresh(ListView& list) {
  return input_allowed() && list.begin_refresh();
}

bool HeadlessScreen::choose_context_action(ListView& list, int row, std::string_view text) {
  if (!input_allowed() || row < 0 || static_cast<std::size_t>(row) >= list.items().size()) {
    return false;
  }
  list.scroll_to_row(static_cast<std::size_t>(row));
  auto cell = list.cell_for_row(static_cast<std::size_t>(row));
  if (!cell) {
    return false;
  }
  // Only the first action with this text is activated; if none has it, the answer is false
  // although the list has scrolled.
  for (const auto& action : cell->context_actions().to_vector()) {
    if (action->text() == text) {
      action->activate();
      return true;
    }
  }
  return false;
}

bool HeadlessScreen::scroll(ListView& list, double distance) {
  if (!input_allowed()) {
    return false;
  }
  double before = list.scroll_y();
  list.scroll_to(before + distance);
  // Compares positions instead of trusting the request, so a scroll that moves nothing, such as
  // one by 0, answers false.
  return list.scroll_y() != before;
}

std::vector<std::size_t> HeadlessScreen::shown_rows(const ListView& list) {
  // The range excludes its end: first 2 and last 5 give rows 2, 3 and 4.
  auto [first, last] = list.rows_in_view();
  std::vector<std::size_t> rows;
  for (std::size_t row = first; row < last; ++row) {
    rows.push_back(row);
  }
  return rows;
}

bool HeadlessScreen::go_back() {
  if (!input_allowed()) {
    return false;
  }
  auto* page = innermost(front_main_page());
  if (page == nullptr) {
    return false;
  }
  auto* host = page->navigation().host();
  // At least two pages must be on the stack, so the root page is never popped.
  if (host == nullptr || host->page_stack().size() < 2) {
    return false;
  }
  // The pop runs on its own, so true means that it was started, not that the earlier page is
  // already showing.
  tasks::start_detached(host->pop_page(true), "back");
  return true;
}

bool HeadlessScreen::open_menu() {
  if (!input_allowed()) {
    return false;
  }
  // Starts at the outermost page and goes in through navigation pages only, stopping at the first
  // master-detail page or shell. Using innermost() here would step past the very page that owns
  // the menu.
  for (Page* page = front_main_page(); page != nullptr;) {
    if (auto* master_detail = dynamic_cast<MasterDetailPage*>(page)) {
      master_detail->set_is_presented(true);
      return true;
    }
    if (auto* shell = dynamic_cast<Shell*>(page)) {
      shell->set_flyout_is_presented(true);
      return true;
    }
    auto* navigation = dynamic_cast<NavigationPage*>(page);
    page = navigation != nullptr ? navigation->current_page().get() : nullptr;
  }
  return false;
}

bool HeadlessScreen::search(std::string query) {
  auto* page = shown_page();
  // The handler belongs to the page shown, so a popup on top is asked for its own and not for that
  // of the page below.
  auto handler = page != nullptr ? Shell::search_handler(*page) : nullptr;
  if (!input_allowed() || !handler) {
    return false;
  }
  handler->input_query(std::move(query));
  return true;
}

bool HeadlessScreen::pick_suggestion(int index) {
  auto* page = shown_page();
  auto handler = page != nullptr ? Shell::search_handler(*page) : nullptr;
  if (!input_allowed() || !handler) {
    return false;
  }
  auto suggestions = rtti::items_of(handler->items_source());
  // Refused when the handler's source offers no items or the index lies outside them; with 4
  // suggestions, 0 to 3 are accepted.
  if (!suggestions || index < 0 || static_cast<std::size_t>(index) >= suggestions->size()) {
    return false;
  }
  handler->select_item((*suggestions)[static_cast<std::size_t>(index)]);
  return true;
}

std::optional<AlertInfo> HeadlessScreen::alert() const {
  return AlertService::instance().front();
}

bool HeadlessScreen::answer_alert() {
  return AlertService::instance().answer();
}

bool HeadlessScreen::loading_shown() const {
  return dialogs::DialogService::instance().is_loading();
}

}  // namespace platform::ui::headless
