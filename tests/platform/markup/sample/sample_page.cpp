/*
 * Builds the sample page's layout during construction and records what its event handlers receive.
 * The handlers add to public counters and vectors, which a test can read after raising events. The
 * registration at the end publishes the named elements and handlers as text names, so the strings
 * there must match those used in markup.
 */
#include "tests/platform/markup/sample/sample_page.h"

#include "platform/rtti/builder.h"
#include "platform/ui/views/menu_item.h"

namespace tests::markup {

// The layout is built here, so a page created from markup goes through the same step as one made
// in code.
SamplePage::SamplePage() {
  BuildLayout();
}

void SamplePage::OnSaveClicked(const rtti::ObjectPtr&, const std::shared_ptr<ui::EventArgs>&) {
  ++saves;
}

void SamplePage::OnSearchTextChanged(const rtti::ObjectPtr&,
                                     const std::shared_ptr<ui::TextChangedEventArgs>& args) {
  searches.push_back(args->new_text());
}

void SamplePage::OnItemSelected(const rtti::ObjectPtr&,
                                const std::shared_ptr<ui::SelectedItemChangedEventArgs>& args) {
  selected.push_back(args->selected_item());
}

// The sender must be a MenuItem: the cast result is used directly. What gets recorded is the
// item's command parameter, which tells which item was activated.
void SamplePage::OnInfoClicked(const rtti::ObjectPtr& sender, const std::shared_ptr<ui::EventArgs>&) {
  infos.push_back(std::dynamic_pointer_cast<ui::MenuItem>(sender)->command_parameter());
}

void SamplePage::OnBadgePressed(const rtti::ObjectPtr&, const std::shared_ptr<ui::EventArgs>&) {
  ++badge_presses;
}

PLATFORM_RTTI_REGISTER(SamplePage, "Tests.Markup.SamplePage", kModule) {
  type.base<ui::ContentPage>()
      .constructor()
      .field("Root", &SamplePage::Root)
      .field("Search", &SamplePage::Search)
      .field("ItemList", &SamplePage::ItemList)
      .field("Footer", &SamplePage::Footer)
      .method("BuildLayout", &SamplePage::BuildLayout)
      .method("LoadLayoutAtRunTime", &SamplePage::LoadLayoutAtRunTime)
      .method("OnSaveClicked", &SamplePage::OnSaveClicked)
      .method("OnSearchTextChanged", &SamplePage::OnSearchTextChanged)
      .method("OnItemSelected", &SamplePage::OnItemSelected)
      .method("OnInfoClicked", &SamplePage::OnInfoClicked)
      .method("OnBadgePressed", &SamplePage::OnBadgePressed);
}

}  // namespace tests::markup
