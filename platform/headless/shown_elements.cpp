/*
 * Flattens what is on screen into one list in drawing order, giving each entry an element, a
 * depth, a text line and a layer. The walk passes through navigation, master-detail and shell
 * pages to the page they show and then goes down its views. Open menus, pop-ups, the alert and the
 * loading indicator follow what they cover and get higher layers, which callers can use to tell
 * what is in front.
 */
#include "platform/headless/shown_elements.h"

#include "platform/dialogs/dialog_service.h"
#include "platform/popup/popup_page.h"
#include "platform/ui/core/value_conversion.h"
#include "platform/ui/layouts/content_view.h"
#include "platform/ui/layouts/layout.h"
#include "platform/ui/pages/master_detail_page.h"
#include "platform/ui/pages/navigation_page.h"
#include "platform/ui/shell/shell.h"
#include "platform/ui/views/image_and_box.h"

namespace platform::ui::headless {
namespace {

// Added to the layer of the page beneath: a menu over a page on layer 0 lies on layer 1.
constexpr int kMenuLayer = 1;
constexpr int kPopupLayer = 2;
// Far above the pop-ups, which count up from 2. The alert and the loading indicator share it.
constexpr int kAlertLayer = 1000;

std::string quote(const std::string& text) {
  return "\"" + text + "\"";
}

// The shown text is written even when empty, so an empty field reads: entry "" placeholder "Name".
std::string with_placeholder(const std::string& kind, const std::string& shown,
                             const std::string& placeholder) {
  std::string line = kind + " " + quote(shown);
  if (!placeholder.empty()) {
    line += " placeholder " + quote(placeholder);
  }
  return line;
}

// The bar that a navigation page or a shell draws above the page it shows.
struct Bar {
  std::string line;
};

class Walker {
 public:
  std::vector<ShownElement> out;

  // The element is null for lines that stand for no element, such as bars and alerts, so readers
  // of the list must test it. The pointers do not own: they hold only as long as the tree keeps
  // its elements.
  void add(Element* element, int depth, int layer, std::string line) {
    out.push_back(ShownElement{element, depth, std::move(line), layer});
  }

  // Pages that hold other pages pass their depth on unchanged, so the page they show stands where
  // they would. No `bar` means that no bar is drawn, and then no line is added.
  void page(Page& shown, int depth, int layer, const std::optional<Bar>& bar) {
    if (auto* navigation = dynamic_cast<NavigationPage*>(&shown)) {
      if (auto top = navigation->current_page()) {
        std::optional<Bar> own;
        if (NavigationPage::has_navigation_bar(*top)) {
          own = Bar{"bar " + quote(top->title()) + " background " +
                    navigation->bar_background_color().to_hex() + " text " +
                    navigation->bar_text_color().to_hex() + (navigation->pages().size() > 1 ? " back" : "")};
        }
        page(*top, depth, layer, own);
      }
      return;
    }
    if (auto* master_detail = dynamic_cast<MasterDetailPage*>(&shown)) {
      // The bar goes to the detail; the master below gets none.
      if (auto detail = master_detail->detail()) {
        page(*detail, depth, layer, bar);
      }
      if (auto master = master_detail->master(); master && master_detail->is_presented()) {
        // This entry stands for the master-detail page itself, on the menu's layer, with the
        // master's content one level beneath.
        add(master_detail, depth, layer + kMenuLayer, "master");
        page(*master, depth + 1, layer + kMenuLayer, std::nullopt);
      }
      return;
    }
    if (auto* shell = dynamic_cast<Shell*>(&shown)) {
      if (auto current = shell->current_page()) {
        // More than one page on the stack means there is somewhere to go back to, which adds
        // "back" to the line.
        auto stack = shell->page_stack();
        page(*current, depth, layer,
             Bar{"bar " + quote(current->title()) + (stack.size() > 1 ? " back" : "")});
      }
      if (shell->flyout_is_presented()) {
        flyout(*shell, depth, layer + kMenuLayer);
      }
      return;
    }
    add(&shown, depth, layer, "page " + shown.runtime_type().name() + " " + quote(shown.title()));
    if (bar) {
      add(nullptr, depth + 1, layer, bar->line);
    }
    for (const auto& item : shown.toolbar_items().to_vector()) {
      add(item.get(), depth + 1, layer, "toolbar " + quote(item->text()));
    }
    if (auto handler = Shell::search_handler(shown)) {
      add(handler.get(), depth + 1, layer,
          with_placeholder("search", handler->query(), handler->placeholder()));
      // The suggestions are plain values without elements, so each entry carries the handler; the
      // line and the order tell them apart.
      if (auto suggestions = rtti::items_of(handler->items_source())) {
        for (const auto& suggestion : *suggestions) {
          add(handler.get(), depth + 2, layer, "suggestion " + quote(text_of(suggestion)));
        }
      }
    }
    for (const auto& child : shown.logical_children()) {
      view(*child, depth + 1, layer);
    }
  }

  void flyout(Shell& shell, int depth, int layer) {
    add(&shell, depth, layer, "flyout");
    if (auto header = std::dynamic_pointer_cast<Element>(shell.flyout_header().object())) {
      view(*header, depth + 1, layer);
    }
    for (const auto& entry : shell.flyout_entries()) {
      // The entry points to its target, so finding the line gives the element that the menu item
      // leads to.
      add(entry.target.get(), depth + 1, layer, "item " + quote(entry.title));
    }
  }

  // A hidden element is left out together with everything beneath it. The first kind that matches
  // decides, and the kinds with a line of their own, lists aside, end the walk: their children are
  // not visited.
  void view(Element& element, int depth, int layer) {
    if (auto* visual = dynamic_cast<VisualElement*>(&element); visual && !visual->is_visible()) {
      return;
    }
    if (auto* label = dynamic_cast<Label*>(&element)) {
      add(label, depth, layer, "label " + quote(label->text()));
    } else if (auto* button = dynamic_cast<Button*>(&element)) {
      add(button, depth, layer, "button " + quote(button->text()) + (button->can_click() ? "" : " disabled"));
    } else if (auto* entry = dynamic_cast<Entry*>(&element)) {
      add(entry, depth, layer,
          with_placeholder("entry", entry->shown_text(), entry->placeholder()) +
              (entry->is_password() ? " password" : ""));
    } else if (auto* search = dynamic_cast<SearchBar*>(&element)) {
      add(search, depth, layer, with_placeholder("search", search->text(), search->placeholder()));
    } else if (auto* image = dynamic_cast<Image*>(&element)) {
      add(image, depth, layer, image->source() ? "image " + image->source()->describe() : "image");
    } else if (auto* list = dynamic_cast<ListView*>(&element)) {
      rows(*list, depth, layer);
      return;
    } else {
      // Containers have no line of their own; their children stay at their depth.
      add(&element, depth, layer, {});
      for (const auto& child : element.logical_children()) {
        view(*child, depth, layer);
      }
    }
  }

  // The heading counts all items, while rows follow just for those in view: 200 items with the
  // range 3 to 6 give "list 200 rows" and then rows 3, 4 and 5.
  void rows(ListView& list, int depth, int layer) {
    add(&list, depth, layer,
        "list " + std::to_string(list.items().size()) + " rows" +
            (list.is_refreshing() ? " refreshing" : ""));
    auto selected = list.selected_index();
    // Only the rows in view are on screen.
    auto [first, last] = list.rows_in_view();
    for (std::size_t row = first; row < last; ++row) {
      auto cell_ptr = list.cell_for_row(row);
      if (!cell_ptr) {
        continue;
      }
      auto& cell = *cell_ptr;
      std::string line =
          "row " + std::to_string(row) + (static_cast<int>(row) == selected ? " selected" : "");
      // Context actions go on the row's own line, as in: row 2 selected [Delete].
      for (const auto& action : cell.context_actions().to_vector()) {
        line += " [" + action->text() + "]";
      }
      add(&cell, depth + 1, layer, line);
      for (const auto& child : cell.logical_children()) {
        view(*child, depth + 2, layer);
      }
    }
  }
};

}  // namespace

std::vector<ShownElement> collect_shown() {
  Walker walker;
  if (auto* application = Application::current()) {
    const auto& modal = application->modal_stack();
    // A modal page hides the main page entirely, so just the last modal page is walked.
    auto front = modal.empty() ? application->main_page() : modal.back();
    if (front) {
      walker.page(*front, 0, 0, std::nullopt);
    }
  }
  int layer = kPopupLayer;
  // Pop-ups do not go through page(): they get a line of their own and their children are walked
  // directly.
  for (const auto& popup_page : popup::PopupNavigation::instance().popup_stack()) {
    walker.add(popup_page.get(), 0, layer,
               "popup " + popup_page->runtime_type().name() + " " + quote(popup_page->title()));
    for (const auto& child : popup_page->logical_children()) {
      walker.view(*child, 1, layer);
    }
    // One layer more for each pop-up: three of them lie on 2, 3 and 4, so the last on the stack is
    // above the others.
    ++layer;
  }
  if (auto alert = AlertService::instance().front()) {
    walker.add(nullptr, 0, kAlertLayer,
               "alert " + quote(alert->title) + " " + quote(alert->message) + " [" + alert->cancel + "]");
  }
  auto loading = dialogs::DialogService::instance().loading();
  // Added after the alert, so with both present it is the last entry of the list.
  if (loading.shown) {
    std::string line = "loading";
    if (loading.title) {
      line += ' ';
      line += quote(*loading.title);
    }
    walker.add(nullptr, 0, kAlertLayer, std::move(line));
  }
  return walker.out;
}

}  // namespace platform::ui::headless
