#pragma once
// MasterDetailPage: a master page (the side menu) beside or over a detail page. The presented flag
// shows or hides the master.

#include <memory>

#include "platform/ui/pages/page.h"

namespace platform::ui {

class MasterDetailPage : public Page {
  PLATFORM_RTTI_OBJECT(MasterDetailPage)
 public:
  static const std::shared_ptr<BindableProperty> MasterProperty;
  static const std::shared_ptr<BindableProperty> DetailProperty;
  static const std::shared_ptr<BindableProperty> IsPresentedProperty;

  std::shared_ptr<Page> master() const { return get<std::shared_ptr<Page>>(*MasterProperty); }
  void set_master(std::shared_ptr<Page> page) { set_value(MasterProperty, std::move(page)); }
  std::shared_ptr<Page> detail() const { return get<std::shared_ptr<Page>>(*DetailProperty); }
  void set_detail(std::shared_ptr<Page> page) { set_value(DetailProperty, std::move(page)); }
  bool is_presented() const { return get<bool>(*IsPresentedProperty); }
  void set_is_presented(bool value) { set_value(IsPresentedProperty, value); }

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
