#pragma once
// The markup tests' compiled page (sample_page.xml): resources with a style and a per-platform size, a
// toolbar item, a search bar, a list with a cell template, a framed footer, an image from a markup
// extension and a custom view; bindings, handlers and named elements.

#include <memory>
#include <string>
#include <vector>

#include "platform/ui/core/event_args.h"
#include "platform/ui/pages/page.h"
#include "platform/ui/views/list_view.h"
#include "platform/ui/views/text_views.h"
#include "tests/platform/markup/sample/sample_types.h"

namespace tests::markup {

class SamplePage : public ui::ContentPage {
  PLATFORM_RTTI_OBJECT(SamplePage)
 public:
  SamplePage();

  void BuildLayout();
  void LoadLayoutAtRunTime();

  // Named elements, in markup order.
  std::shared_ptr<SamplePage> Root;
  std::shared_ptr<ui::SearchBar> Search;
  std::shared_ptr<ui::ListView> ItemList;
  std::shared_ptr<ui::Label> Footer;

  // What the handlers saw.
  int saves = 0;
  std::vector<std::string> searches;
  std::vector<rtti::Value> selected;
  std::vector<rtti::Value> infos;
  int badge_presses = 0;

  void OnSaveClicked(const rtti::ObjectPtr& sender, const std::shared_ptr<ui::EventArgs>& args);
  void OnSearchTextChanged(const rtti::ObjectPtr& sender,
                           const std::shared_ptr<ui::TextChangedEventArgs>& args);
  void OnItemSelected(const rtti::ObjectPtr& sender,
                      const std::shared_ptr<ui::SelectedItemChangedEventArgs>& args);
  void OnInfoClicked(const rtti::ObjectPtr& sender, const std::shared_ptr<ui::EventArgs>& args);
  void OnBadgePressed(const rtti::ObjectPtr& sender, const std::shared_ptr<ui::EventArgs>& args);

 private:
  class ItemCellTemplate;
};

}  // namespace tests::markup
