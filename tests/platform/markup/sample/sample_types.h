#pragma once
// Types of the markup tests' own namespace ("using:Tests.Markup"): a view model for the bindings, a
// custom view with a bindable property, an event and an enumeration, a markup extension that makes
// image sources, and a static class of texts.

#include <cstdint>
#include <memory>
#include <string>

#include "platform/markup/markup_extension.h"
#include "platform/ui/binding/command.h"
#include "platform/ui/collections/observable_collection.h"
#include "platform/ui/core/event.h"
#include "platform/ui/values/image_source.h"
#include "platform/ui/views/text_views.h"
#include "platform/ui/views/view.h"

namespace tests::markup {

namespace rtti = platform::rtti;
namespace ui = platform::ui;

inline constexpr const char* kModule = "Tests.Markup";

class SampleItem final : public rtti::Object, public ui::INotifyPropertyChanged {
  PLATFORM_RTTI_OBJECT(SampleItem)
 public:
  SampleItem() = default;
  SampleItem(std::string title, double quantity) : title_(std::move(title)), quantity_(quantity) {}
  const std::string& title() const { return title_; }
  void set_title(std::string value);
  double quantity() const { return quantity_; }

  void add_property_changed(ui::PropertyChangedHandlerPtr handler) override {
    handlers_.add(std::move(handler));
  }
  void remove_property_changed(const ui::PropertyChangedHandlerPtr& handler) override {
    handlers_.remove(handler);
  }

 private:
  std::string title_;
  double quantity_ = 0.0;
  ui::PropertyChangedHandlers handlers_;
};

class SampleViewModel final : public rtti::Object, public ui::INotifyPropertyChanged {
  PLATFORM_RTTI_OBJECT(SampleViewModel)
 public:
  SampleViewModel();
  const std::shared_ptr<ui::ObservableCollection<SampleItem>>& items() const { return items_; }
  bool is_busy() const { return busy_; }
  void set_is_busy(bool value);
  const std::shared_ptr<ui::Command>& refresh_command() const { return refresh_; }
  int refreshes = 0;

  void add_property_changed(ui::PropertyChangedHandlerPtr handler) override {
    handlers_.add(std::move(handler));
  }
  void remove_property_changed(const ui::PropertyChangedHandlerPtr& handler) override {
    handlers_.remove(handler);
  }

 private:
  std::shared_ptr<ui::ObservableCollection<SampleItem>> items_;
  bool busy_ = false;
  std::shared_ptr<ui::Command> refresh_;
  ui::PropertyChangedHandlers handlers_;
};

// A view model holding two items, "one" (1.0) and "two" (2.5): what hostile markup is bound to when it
// is loaded by the fuzz target and the scaling benchmark.
std::shared_ptr<SampleViewModel> sample_view_model_with_two_items();

enum class BadgeShape { Square = 0, Round = 1 };

// A small custom view: a count in a badge of some shape; it raises Pressed when pressed.
class BadgeView final : public ui::View {
  PLATFORM_RTTI_OBJECT(BadgeView)
 public:
  static const std::shared_ptr<ui::BindableProperty> CountProperty;
  static const std::shared_ptr<ui::BindableProperty> ShapeProperty;

  std::int32_t count() const { return get<std::int32_t>(*CountProperty); }
  BadgeShape shape() const { return get<BadgeShape>(*ShapeProperty); }
  void press() { pressed.raise(*this, ui::EventArgs()); }

  ui::Event<ui::EventArgs> pressed;
};

// A label that names its own style identifier when it is made.
class TaggedLabel final : public ui::Label {
  PLATFORM_RTTI_OBJECT(TaggedLabel)
 public:
  static constexpr const char* kStyleId = "Tagged";
  TaggedLabel() { set_style_id(kStyleId); }
};

// {local:IconSource Name=x.png} or <local:IconSource Name="x.png"/>: the module's embedded image.
class IconSource final : public rtti::Object, public platform::markup::IMarkupExtension {
  PLATFORM_RTTI_OBJECT(IconSource)
 public:
  const std::string& name() const { return name_; }
  void set_name(std::string value) { name_ = std::move(value); }
  rtti::Value provide_value(const platform::markup::ServiceProvider& services) override;

  int calls = 0;

 private:
  std::string name_;
};

struct SampleTexts {
  static const std::string Footer;
};

}  // namespace tests::markup
