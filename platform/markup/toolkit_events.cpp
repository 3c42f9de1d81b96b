// The toolkit's events that markup may hook handlers to.

#include "platform/markup/events.h"
#include "platform/ui/elements/visual_element.h"
#include "platform/ui/pages/master_detail_page.h"
#include "platform/ui/pages/page.h"
#include "platform/ui/views/gestures.h"
#include "platform/ui/views/list_view.h"
#include "platform/ui/views/menu_item.h"
#include "platform/ui/views/text_views.h"

namespace platform::markup {
namespace {

// Runs once during static initialisation, before main uses any page; the constant only carries the
// call.
[[maybe_unused]] const bool kRegistered = [] {
  using namespace platform::ui;
  register_event("Focused", &VisualElement::focused);
  register_event("Unfocused", &VisualElement::unfocused);
  register_event("Appearing", &Page::appearing);
  register_event("Disappearing", &Page::disappearing);
  register_event("IsPresentedChanged", &MasterDetailPage::is_presented_changed);
  register_event("ItemSelected", &ListView::item_selected);
  register_event("Refreshing", &ListView::refreshing);
  // "Clicked" is registered twice, for MenuItem and for Button; the class in the member pointer
  // tells the two apart. "TextChanged" is shared by Entry and SearchBar in the same way.
  register_event("Clicked", &MenuItem::clicked);
  register_event("Clicked", &Button::clicked);
  register_event("Tapped", &TapGestureRecognizer::tapped);
  register_event("TextChanged", &Entry::text_changed);
  register_event("Completed", &Entry::completed);
  // Needs its own line although Entry has the same name above: each call covers the event member
  // of one class.
  register_event("TextChanged", &SearchBar::text_changed);
  register_event("SearchButtonPressed", &SearchBar::search_button_pressed);
  return true;
}();

}  // namespace
}  // namespace platform::markup
