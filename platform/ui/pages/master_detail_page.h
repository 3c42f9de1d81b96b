#pragma once
// MasterDetailPage: a master page (the side menu) beside or over a detail page. The presented flag
// shows or hides the master.

#include <memory>

#include "platform/ui/bindable/bindable_declaration.h"
#include "platform/ui/pages/page.h"

namespace platform::ui {

class MasterDetailPage : public Page {
  PLATFORM_RTTI_OBJECT(MasterDetailPage)
 public:
  PLATFORM_UI_BINDABLE(std::shared_ptr<Page>, Master, master);
  PLATFORM_UI_BINDABLE(std::shared_ptr<Page>, Detail, detail);
  PLATFORM_UI_BINDABLE(bool, IsPresented, is_presented);

  std::vector<std::shared_ptr<Element>> logical_children() const override;
  std::vector<std::shared_ptr<Page>> shown_child_pages() const override;

  Event<EventArgs> is_presented_changed;

 protected:
  Size measure_content(double width_constraint, double height_constraint) override;
  void arrange_content(const Rect& bounds) override;

 private:
  static void page_changed(BindableObject& bindable, const rtti::Value& old_value,
                           const rtti::Value& new_value);
};

}  // namespace platform::ui
