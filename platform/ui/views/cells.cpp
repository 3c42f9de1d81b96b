/*
 * Keeps cells joined to the views and menu items they hold, and makes new content for templates. A
 * ViewCell owns its view and is its parent, and both ways of listing its children leave out an
 * empty view. A DataTemplate reduces a type to a loader, so create_content has one path.
 */
#include "platform/ui/views/cells.h"

#include "platform/ui/core/toolkit_module.h"
#include "platform/ui/elements/content_property_attribute.h"

namespace platform::ui {

Cell::Cell() : context_actions_(std::make_shared<ElementCollection<MenuItem>>(*this)) {}
Cell::~Cell() = default;

void Cell::for_each_context_child(const std::function<void(Element&)>& visit) const {
  Element::for_each_context_child(visit);
  for (const auto& action : context_actions_->to_vector()) {
    if (action) {
      visit(*action);
    }
  }
}

void ViewCell::set_view(std::shared_ptr<View> view) {
  if (view == view_) {
    return;
  }
  // The old view may have been given another parent meanwhile; clearing that link would detach it
  // from its new place.
  if (view_ && view_->real_parent() == this) {
    view_->set_parent(nullptr);
  }
  view_ = std::move(view);
  if (view_) {
    view_->set_parent(this);
  }
  on_property_changed("View");
}

std::vector<std::shared_ptr<Element>> ViewCell::logical_children() const {
  if (!view_) {
    return {};
  }
  return {view_};
}

void ViewCell::visit_logical_children(const std::function<void(Element&)>& visit) const {
  // The copy keeps the view alive while visit runs, even if visit replaces the cell's view.
  if (auto held = view_) {
    visit(*held);
  }
}

// The loader captures the type by reference, so the type must outlive the template and its copies.
DataTemplate::DataTemplate(const rtti::Type& type)
    : loader_([&type]() { return type.create_instance().object(); }) {}

DataTemplate::DataTemplate(const rtti::Type* type)
    : DataTemplate(type != nullptr ? *type : throw ArgumentNullError("type")) {}

rtti::ObjectPtr DataTemplate::create_content() const {
  if (!loader_) {
    throw InvalidOperationError("the data template has no loader");
  }
  return loader_();
}

using MenuItemCollection = ElementCollection<MenuItem>;
PLATFORM_UI_REGISTER_ELEMENT_COLLECTION(MenuItemCollection,
                                        "Platform.Ui.ElementCollection<Platform.Ui.MenuItem>", "Platform.Ui")

PLATFORM_UI_REGISTER(Cell) {
  type.base<Element>().property("ContextActions", &Cell::context_actions_ptr);
}

PLATFORM_UI_REGISTER(ViewCell) {
  PLATFORM_UI_CONTENT_PROPERTY("View");
  type.base<Cell>().constructor().property("View", &ViewCell::view, &ViewCell::set_view);
}

PLATFORM_UI_REGISTER(DataTemplate) {
  type.constructor().constructor_with<const rtti::Type*>().method("CreateContent",
                                                                  &DataTemplate::create_content);
}

}  // namespace platform::ui
