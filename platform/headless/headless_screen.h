#pragma once
// HeadlessScreen: a screen without pixels for tests. It shows an application's main page (and modal and
// pop-up pages, alerts and the loading indicator), lays it out at its size, acts as a user would (taps,
// typing, list selection, pull-to-refresh, back, menus, search) and writes what is on screen as text.

#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/ui/pages/application.h"
#include "platform/ui/pages/page.h"
#include "platform/ui/services/alerts.h"
#include "platform/ui/views/list_view.h"
#include "platform/ui/views/text_views.h"

namespace platform::ui::headless {

// One element on screen, in drawing order, with its line of the text dump (empty for containers).
struct ShownElement {
  Element* element = nullptr;
  int depth = 0;
  std::string line;
  // Higher layers lie above lower ones; only the top layer takes input.
  int layer = 0;
};

class HeadlessScreen {
 public:
  // A fresh screen: alerts, pop-ups and the loading indicator of earlier screens are forgotten.
  explicit HeadlessScreen(Size size = {375, 667});

  Size size() const { return size_; }
  void resize(Size size);

  // The current application; the screen makes a plain one when there is none.
  Application& application();
  // Makes the page the application's main page, starts the application and lays the page out.
  void show(std::shared_ptr<Page> main_page);
  // Starts the application whose main page is already set.
  void start();
  // Runs the main loop's ready work until none is left (needs a main loop).
  void settle();

  // The page the user looks at: the top pop-up, else the innermost page shown by the main (or modal)
  // page.
  Page* shown_page() const;
  // What is on screen, in drawing order (lays out first).
  std::vector<ShownElement> shown();
  // What is on screen as text, one element per line (lays out first).
  std::string dump();

  // Finding things the user can reach (the top layer only).
  Element* find(const std::function<bool(const Element&)>& test);
  template <class T>
  T* find(const std::function<bool(const T&)>& test = nullptr) {
    return static_cast<T*>(find([&](const Element& e) {
      auto* typed = dynamic_cast<const T*>(&e);
      return typed != nullptr && (!test || test(*typed));
    }));
  }
  // The element that shows this text (a label, button, entry or search text or placeholder, a toolbar
  // item, a flyout entry).
  Element* find_text(std::string_view text);
  Element* find_by_automation_id(std::string_view id);

  // Acting. Each answers false (and does nothing) when an alert is open or nothing takes the action.
  // A tap goes to the element or the nearest element above it that takes taps (a button, a view with
  // tap gestures, a toolbar or menu item, a flyout entry).
  bool tap(Element& element);
  bool tap_text(std::string_view text);
  bool tap_automation_id(std::string_view id);
  bool tap_toolbar_item(std::string_view text);
  // Typing focuses the field (the field focused before loses the focus), then sets its text as the
  // user's input.
  bool type(Entry& entry, std::string text);
  bool type(SearchBar& search_bar, std::string text);
  // The user leaves a field (taps elsewhere, closes the keyboard): it loses the focus.
  bool leave(VisualElement& field);
  // Types into the entry whose automation id or placeholder is `target`.
  bool type_into(std::string_view target, std::string text);
  // Rows are rows of the list's items; one not in view is scrolled into view first, as a user would.
  bool select_row(ListView& list, int row);
  bool pull_to_refresh(ListView& list);
  bool choose_context_action(ListView& list, int row, std::string_view text);
  // Scrolls a list by `distance` points (down for positive), as a drag would; false when it did not move.
  bool scroll(ListView& list, double distance);
  // The rows a list shows now, top to bottom (partly shown rows too).
  static std::vector<std::size_t> shown_rows(const ListView& list);
  // The navigation bar's back control: pops the shown navigation stack (not awaited).
  bool go_back();
  // Opens the side menu: the master of a master-detail page, or a shell's flyout.
  bool open_menu();
  // Types a query into the shown page's shell search handler / picks one of its suggestions.
  bool search(std::string query);
  bool pick_suggestion(int index);

  // The alert in front, and answering it with its button.
  std::optional<AlertInfo> alert() const;
  bool answer_alert();
  bool loading_shown() const;

 private:
  void lay_out_all();
  // Focuses the field and takes the focus from the field that had it.
  void move_focus_to(VisualElement& field);
  bool input_allowed() const { return !alert(); }

  Size size_;
  std::shared_ptr<Application> own_application_;
};

}  // namespace platform::ui::headless
