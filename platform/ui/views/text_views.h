#pragma once
// The views that show or take text: Label, Entry (one line of input, optionally masked), SearchBar,
// Button.

#include <cstdint>
#include <memory>
#include <string>

#include "platform/ui/bindable/bindable_declaration.h"
#include "platform/ui/binding/command.h"
#include "platform/ui/values/enums.h"
#include "platform/ui/values/font.h"
#include "platform/ui/views/view.h"

namespace platform::ui {

class Label : public View {
  PLATFORM_RTTI_OBJECT(Label)
 public:
  PLATFORM_UI_BINDABLE(std::string, Text, text);
  PLATFORM_UI_BINDABLE(Color, TextColor, text_color);
  PLATFORM_UI_BINDABLE(double, FontSize, font_size);
  PLATFORM_UI_BINDABLE(FontAttributes, FontAttributes, font_attributes);
  PLATFORM_UI_BINDABLE(TextAlignment, HorizontalTextAlignment, horizontal_text_alignment);
  PLATFORM_UI_BINDABLE(TextAlignment, VerticalTextAlignment, vertical_text_alignment);
  PLATFORM_UI_BINDABLE(LineBreakMode, LineBreakMode, line_break_mode);
  // -1: no limit.
  PLATFORM_UI_BINDABLE(std::int32_t, MaxLines, max_lines);

 protected:
  Size measure_content(double width_constraint, double height_constraint) override;
};

// InputView: the text the user types (entries and search bars), with a placeholder shown while it is
// empty. The text is bound two-way by default, so a binding follows what the user types.
class InputView : public View {
  PLATFORM_RTTI_OBJECT(InputView)
 public:
  PLATFORM_UI_BINDABLE(std::string, Text, text);
  PLATFORM_UI_BINDABLE(std::string, Placeholder, placeholder);
  PLATFORM_UI_BINDABLE(Color, TextColor, text_color);

  // Text typed by the user (heads call this): the binding stays and passes the text on.
  void input_text(std::string value);

  Event<TextChangedEventArgs> text_changed;
};

class Entry : public InputView {
  PLATFORM_RTTI_OBJECT(Entry)
 public:
  PLATFORM_UI_BINDABLE(Color, PlaceholderColor, placeholder_color);
  PLATFORM_UI_BINDABLE(double, FontSize, font_size);
  PLATFORM_UI_BINDABLE(bool, IsPassword, is_password);
  // The text as the field shows it: a password as one masking dot per character.
  std::string shown_text() const;

  // The user finished (the return key).
  void send_completed();
  Event<EventArgs> completed;

 protected:
  Size measure_content(double width_constraint, double height_constraint) override;
};

class SearchBar final : public InputView {
  PLATFORM_RTTI_OBJECT(SearchBar)
 public:
  PLATFORM_UI_BINDABLE(std::shared_ptr<ICommand>, SearchCommand, search_command);
  PLATFORM_UI_BINDABLE(rtti::Value, SearchCommandParameter, search_command_parameter);

  // The search button: raises SearchButtonPressed, then runs the search command.
  void send_search_button_pressed();
  Event<EventArgs> search_button_pressed;

 protected:
  Size measure_content(double width_constraint, double height_constraint) override;
};

class Button final : public View {
  PLATFORM_RTTI_OBJECT(Button)
 public:
  PLATFORM_UI_BINDABLE(std::string, Text, text);
  PLATFORM_UI_BINDABLE(Color, TextColor, text_color);
  PLATFORM_UI_BINDABLE(double, FontSize, font_size);
  PLATFORM_UI_BINDABLE(FontAttributes, FontAttributes, font_attributes);
  // -1: the head's default.
  PLATFORM_UI_BINDABLE(std::int32_t, CornerRadius, corner_radius);
  PLATFORM_UI_BINDABLE(Color, BorderColor, border_color);
  PLATFORM_UI_BINDABLE(std::shared_ptr<ICommand>, Command, command);
  PLATFORM_UI_BINDABLE(rtti::Value, CommandParameter, command_parameter);

  // Enabled, and its command (if any) can run.
  bool can_click() const;
  // A click: when it can click, raises Clicked, then runs the command.
  void send_clicked();
  Event<EventArgs> clicked;

 protected:
  Size measure_content(double width_constraint, double height_constraint) override;
};

}  // namespace platform::ui
