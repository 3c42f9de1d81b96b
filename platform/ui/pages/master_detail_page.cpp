/*
 * Holds a master and a detail page and lays them out overlapping from the same left edge, the
 * detail over the full area. Setting either page runs one shared change handler, which deals with
 * the parent link and then with the shown pages. IsPresented has no part in the layout or the page
 * lists here; a change to it only raises an event.
 */
#include "platform/ui/pages/master_detail_page.h"

#include "platform/ui/core/toolkit_module.h"
#include "platform/ui/layouts/content_view.h"

namespace platform::ui {
namespace {

// The master's share of the width while it is shown over the detail.
constexpr double kMasterWidthShare = 0.8;

}  // namespace

// Serves both Master and Detail, so it can't tell which one changed. Either value may be null, as
// both properties start out empty and can be cleared.
void MasterDetailPage::page_changed(BindableObject& bindable, const rtti::Value& old_value,
                                    const rtti::Value& new_value) {
  auto& self = static_cast<MasterDetailPage&>(bindable);
  reparent_content(bindable, old_value, new_value);
  self.swap_shown(value_as<std::shared_ptr<Page>>(old_value), value_as<std::shared_ptr<Page>>(new_value));
}

const BindablePropertyPtr MasterDetailPage::MasterProperty =
    bindable<MasterDetailPage, std::shared_ptr<Page>>("Master", nullptr,
                                                      BindablePropertyOptions()
                                                          .with_changed(&MasterDetailPage::page_changed)
                                                          .with_validate(&accepts_content));
const BindablePropertyPtr MasterDetailPage::DetailProperty =
    bindable<MasterDetailPage, std::shared_ptr<Page>>("Detail", nullptr,
                                                      BindablePropertyOptions()
                                                          .with_changed(&MasterDetailPage::page_changed)
                                                          .with_validate(&accepts_content));
// Two-way by default, so a binding also carries a change made on the page back to its source. The
// event's arguments hold no value; listeners read the new state from the page.
const BindablePropertyPtr MasterDetailPage::IsPresentedProperty = bindable<MasterDetailPage, bool>(
    "IsPresented", false,
    BindablePropertyOptions()
        .with_mode(BindingMode::TwoWay)
        .with_changed([](BindableObject& bindable, const rtti::Value&, const rtti::Value&) {
          auto& self = static_cast<MasterDetailPage&>(bindable);
          self.is_presented_changed.raise(self, EventArgs());
        }));

std::vector<std::shared_ptr<Element>> MasterDetailPage::logical_children() const {
  std::vector<std::shared_ptr<Element>> out;
  for (const auto& page : {master(), detail()}) {
    if (page) {
      out.push_back(page);
    }
  }
  return out;
}

// Both pages count as shown even while IsPresented is false; an unset one is left out.
std::vector<std::shared_ptr<Page>> MasterDetailPage::shown_child_pages() const {
  std::vector<std::shared_ptr<Page>> out;
  for (const auto& page : {master(), detail()}) {
    if (page) {
      out.push_back(page);
    }
  }
  return out;
}

Size MasterDetailPage::measure_content(double width_constraint, double height_constraint) {
  // Claims all the space offered without measuring either page, so an unbounded constraint comes
  // back as an unbounded size.
  return {width_constraint, height_constraint};
}

void MasterDetailPage::arrange_content(const Rect& bounds) {
  if (auto page = detail()) {
    page->layout(bounds);
  }
  if (auto page = master()) {
    // The master keeps the full height and takes 0.8 of the width: in bounds 1000 wide it covers
    // the left 800, and the detail still has all 1000.
    page->layout({bounds.x, bounds.y, bounds.width * kMasterWidthShare, bounds.height});
  }
}

PLATFORM_UI_REGISTER(MasterDetailPage) {
  type.base<Page>().constructor();
}

}  // namespace platform::ui
