#pragma once
// Cells and templates: a list shows each row in a cell made by its item template. A ViewCell holds one
// view; its context actions are the menu items offered for the row. A DataTemplate makes new content
// (a cell, or a page for a shell content) from its loader or from a type's parameterless constructor.

#include <functional>
#include <memory>

#include "platform/ui/collections/element_collection.h"
#include "platform/ui/views/menu_item.h"
#include "platform/ui/views/view.h"

namespace platform::ui {

class Cell : public Element {
  PLATFORM_RTTI_OBJECT(Cell)
 public:
  Cell();
  ~Cell() override;

  ElementCollection<MenuItem>& context_actions() { return *context_actions_; }
  const std::shared_ptr<ElementCollection<MenuItem>>& context_actions_ptr() const { return context_actions_; }

 protected:
  void for_each_context_child(const std::function<void(Element&)>& visit) const override;

 private:
  std::shared_ptr<ElementCollection<MenuItem>> context_actions_;
};

class ViewCell final : public Cell {
  PLATFORM_RTTI_OBJECT(ViewCell)
 public:
  std::shared_ptr<View> view() const { return view_; }
  void set_view(std::shared_ptr<View> view);
  std::vector<std::shared_ptr<Element>> logical_children() const override;
  void visit_logical_children(const std::function<void(Element&)>& visit) const override;

 private:
  std::shared_ptr<View> view_;
};

class DataTemplate final : public rtti::Object {
  PLATFORM_RTTI_OBJECT(DataTemplate)
 public:
  using Loader = std::function<rtti::ObjectPtr()>;

  DataTemplate() = default;
  explicit DataTemplate(Loader loader) : loader_(std::move(loader)) {}
  // Content made by the type's parameterless constructor.
  explicit DataTemplate(const rtti::Type& type);
  // ArgumentNullError for none.
  explicit DataTemplate(const rtti::Type* type);

  void set_loader(Loader loader) { loader_ = std::move(loader); }
  bool has_loader() const { return static_cast<bool>(loader_); }
  // New content from the loader; InvalidOperationError without one.
  rtti::ObjectPtr create_content() const;

 private:
  Loader loader_;
};

}  // namespace platform::ui
