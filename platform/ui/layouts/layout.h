#pragma once
// Layout: a view that arranges child views inside its padding ("Children" is its content property).

#include <functional>
#include <memory>
#include <vector>

#include "platform/ui/bindable/bindable_declaration.h"
#include "platform/ui/views/view.h"

namespace platform::ui {

class Layout : public View {
  PLATFORM_RTTI_OBJECT(Layout)
 public:
  Layout();
  ~Layout() override;

  PLATFORM_UI_BINDABLE(Thickness, Padding, padding);

  ElementCollection<View>& children() { return *children_; }
  const ElementCollection<View>& children() const { return *children_; }
  const std::shared_ptr<ElementCollection<View>>& children_ptr() const { return children_; }
  std::vector<std::shared_ptr<Element>> logical_children() const override;
  void visit_logical_children(const std::function<void(Element&)>& visit) const override;

 protected:
  // The visible children, in order; the layout holds them for as long as a pass runs.
  std::vector<View*> visible_children() const;

 private:
  std::shared_ptr<ElementCollection<View>> children_;
};

}  // namespace platform::ui
