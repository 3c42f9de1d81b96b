#pragma once
// The argument objects of the toolkit's events.

#include <cstdint>
#include <string>

#include "platform/rtti/value.h"

namespace platform::ui {

// Arguments of an event that carries nothing.
class EventArgs : public rtti::Object {
  PLATFORM_RTTI_OBJECT(EventArgs)
};

// A property of the sender changed; the name is the property's run-time name.
class PropertyChangedEventArgs : public EventArgs {
  PLATFORM_RTTI_OBJECT(PropertyChangedEventArgs)
 public:
  explicit PropertyChangedEventArgs(std::string property_name) : property_name_(std::move(property_name)) {}
  const std::string& property_name() const { return property_name_; }

 private:
  std::string property_name_;
};

// The text of an entry or search bar changed.
class TextChangedEventArgs : public EventArgs {
  PLATFORM_RTTI_OBJECT(TextChangedEventArgs)
 public:
  TextChangedEventArgs(std::string old_text, std::string new_text)
      : old_text_(std::move(old_text)), new_text_(std::move(new_text)) {}
  const std::string& old_text() const { return old_text_; }
  const std::string& new_text() const { return new_text_; }

 private:
  std::string old_text_;
  std::string new_text_;
};

// An element gained or lost the input focus.
class FocusEventArgs : public EventArgs {
  PLATFORM_RTTI_OBJECT(FocusEventArgs)
 public:
  explicit FocusEventArgs(bool is_focused) : is_focused_(is_focused) {}
  bool is_focused() const { return is_focused_; }

 private:
  bool is_focused_;
};

// A list's selection changed; the item is none when the selection was cleared.
class SelectedItemChangedEventArgs : public EventArgs {
  PLATFORM_RTTI_OBJECT(SelectedItemChangedEventArgs)
 public:
  SelectedItemChangedEventArgs(rtti::Value selected_item, std::int32_t selected_index)
      : selected_item_(std::move(selected_item)), selected_index_(selected_index) {}
  const rtti::Value& selected_item() const { return selected_item_; }
  // -1 when nothing is selected.
  std::int32_t selected_index() const { return selected_index_; }

 private:
  rtti::Value selected_item_;
  std::int32_t selected_index_;
};

// A tap gesture was recognised; the parameter is the gesture's command parameter.
class TappedEventArgs : public EventArgs {
  PLATFORM_RTTI_OBJECT(TappedEventArgs)
 public:
  explicit TappedEventArgs(rtti::Value parameter) : parameter_(std::move(parameter)) {}
  const rtti::Value& parameter() const { return parameter_; }

 private:
  rtti::Value parameter_;
};

}  // namespace platform::ui
