#pragma once
// A second, simpler menu page: a list of two titled entries with the first preselected. Choosing an
// entry only reads the choice.

#include <memory>

#include "platform/rtti/value.h"
#include "platform/ui/core/event_args.h"
#include "platform/ui/pages/page.h"
#include "platform/ui/views/list_view.h"

namespace varrowick {

class ListMenuPage : public platform::ui::ContentPage {
  PLATFORM_RTTI_OBJECT(ListMenuPage)
 public:
  ListMenuPage();

  void BuildLayout();
  void LoadLayoutAtRunTime();
  class MenuCellTemplate;

  // The application's main page when it is the shell form of the main page, else none.
  static std::shared_ptr<platform::ui::Page> ShellPage();

  // Named element.
  std::shared_ptr<platform::ui::ListView> MenuItemsListView;

  // The selection action: reads the chosen entry and does nothing with it. The constructor subscribes
  // it after the preselection; markup may name it as a handler.
  void OnItemSelected(const platform::rtti::ObjectPtr& sender,
                      const std::shared_ptr<platform::ui::SelectedItemChangedEventArgs>& args);

  // The entries the list shows, in order.
  const std::shared_ptr<platform::rtti::Array>& entries() const { return entries_; }

 private:
  std::shared_ptr<platform::rtti::Array> entries_;
};

}  // namespace varrowick
