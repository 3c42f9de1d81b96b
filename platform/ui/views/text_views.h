#pragma once
// The views that show or take text: Label, Entry (one line of input, optionally masked), SearchBar,
// Button.

#include <cstdint>
#include <memory>
#include <string>

#include "platform/ui/binding/command.h"
#include "platform/ui/values/enums.h"
#include "platform/ui/values/font.h"
#include "platform/ui/views/view.h"

namespace platform::ui {

class Label : public View {
  PLATFORM_RTTI_OBJECT(Label)
 public:
  static const std::shared_ptr<BindableProperty> TextProperty;
  static const std::shared_ptr<BindableProperty> TextColorProperty;
  static const std::shared_ptr<BindableProperty> FontSizeProperty;
  static const std::shared_ptr<BindableProperty> FontAttributesProperty;
  static const std::shared_ptr<BindableProperty> HorizontalTextAlignmentProperty;
  static const std::shared_ptr<BindableProperty> VerticalTextAlignmentProperty;
  static const std::shared_ptr<BindableProperty> LineBreakModeProperty;
  static const std::shared_ptr<BindableProperty> MaxLinesProperty;

  std::string text() const { return get<std::string>(*TextProperty); }
  void set_text(std::string value) { set_value(TextProperty, std::move(value)); }
  Color text_color() const { return get<Color>(*TextColorProperty); }
  void set_text_color(Color value) { set_value(TextColorProperty, value); }
  double font_size() const { return get<double>(*FontSizeProperty); }
  void set_font_size(double value) { set_value(FontSizeProperty, value); }
  FontAttributes font_attributes() const { return get<FontAttributes>(*FontAttributesProperty); }
  void set_font_attributes(FontAttributes value) { set_value(FontAttributesProperty, value); }
  TextAlignment horizontal_text_alignment() const {
    return get<TextAlignment>(*HorizontalTextAlignmentProperty);
  }
  void set_horizontal_text_alignment(TextAlignment value) {
    set_value(HorizontalTextAlignmentProperty, value);
  }
  TextAlignment vertical_text_alignment() const { return get<TextAlignment>(*VerticalTextAlignmentProperty); }
  void set_vertical_text_alignment(TextAlignment value) { set_value(VerticalTextAlignmentProperty, value); }
  LineBreakMode line_break_mode() const { return get<LineBreakMode>(*LineBreakModeProperty); }
  void set_line_break_mode(LineBreakMode value) { set_value(LineBreakModeProperty, value); }
  // -1: no limit.
  std::int32_t max_lines() const { return get<std::int32_t>(*MaxLinesProperty); }
  void set_max_lines(std::int32_t value) { set_value(MaxLinesProperty, value); }

 protected:
  Size measure_content(double width_constraint, double height_constraint) override;
};

// InputView: the text the user types (entries and search bars), with a placeholder shown while it is
// empty. The text is bound two-way by default, so a binding follows what the user types.
class InputView : public View {
  PLATFORM_RTTI_OBJECT(InputView)
 public:
  static const std::shared_ptr<BindableProperty> TextProperty;
  static const std::shared_ptr<BindableProperty> PlaceholderProperty;
  static const std::shared_ptr<BindableProperty> TextColorProperty;

  std::string text() const { return get<std::string>(*TextProperty); }
  void set_text(std::string value) { set_value(TextProperty, std::move(value)); }
  std::string placeholder() const { return get<std::string>(*PlaceholderProperty); }
  void set_placeholder(std::string value) { set_value(PlaceholderProperty, std::move(value)); }
  Color text_color() const { return get<Color>(*TextColorProperty); }
  void set_text_color(Color value) { set_value(TextColorProperty, value); }

  // Text typed by the user (heads call this): the binding stays and passes the text on.
  void input_text(std::string value);

  Event<TextChangedEventArgs> text_changed;
};

class Entry : public InputView {
  PLATFORM_RTTI_OBJECT(Entry)
 public:
  static const std::shared_ptr<BindableProperty> PlaceholderColorProperty;
  static const std::shared_ptr<BindableProperty> FontSizeProperty;
  static const std::shared_ptr<BindableProperty> IsPasswordProperty;

  Color placeholder_color() const { return get<Color>(*PlaceholderColorProperty); }
  void set_placeholder_color(Color value) { set_value(PlaceholderColorProperty, value); }
  double font_size() const { return get<double>(*FontSizeProperty); }
  void set_font_size(double value) { set_value(FontSizeProperty, value); }
  bool is_password() const { return get<bool>(*IsPasswordProperty); }
  void set_is_password(bool value) { set_value(IsPasswordProperty, value); }

  // The user finished (the return key).
  void send_completed();
  Event<EventArgs> completed;

 protected:
  Size measure_content(double width_constraint, double height_constraint) override;
};

class SearchBar final : public InputView {
  PLATFORM_RTTI_OBJECT(SearchBar)
 public:
  static const std::shared_ptr<BindableProperty> SearchCommandProperty;
  static const std::shared_ptr<BindableProperty> SearchCommandParameterProperty;

  std::shared_ptr<ICommand> search_command() const {
    return get<std::shared_ptr<ICommand>>(*SearchCommandProperty);
  }
  void set_search_command(std::shared_ptr<ICommand> value) {
    set_value(SearchCommandProperty, std::move(value));
  }
  rtti::Value search_command_parameter() const { return get_value(*SearchCommandParameterProperty); }
  void set_search_command_parameter(rtti::Value value) {
    set_value(SearchCommandParameterProperty, std::move(value));
  }

  // The search button: raises SearchButtonPressed, then runs the search command.
  void send_search_button_pressed();
  Event<EventArgs> search_button_pressed;

 protected:
  Size measure_content(double width_constraint, double height_constraint) override;
};

class Button final : public View {
  PLATFORM_RTTI_OBJECT(Button)
 public:
  static const std::shared_ptr<BindableProperty> TextProperty;
  static const std::shared_ptr<BindableProperty> TextColorProperty;
  static const std::shared_ptr<BindableProperty> FontSizeProperty;
  static const std::shared_ptr<BindableProperty> FontAttributesProperty;
  static const std::shared_ptr<BindableProperty> CornerRadiusProperty;
  static const std::shared_ptr<BindableProperty> BorderColorProperty;
  static const std::shared_ptr<BindableProperty> CommandProperty;
  static const std::shared_ptr<BindableProperty> CommandParameterProperty;

  std::string text() const { return get<std::string>(*TextProperty); }
  void set_text(std::string value) { set_value(TextProperty, std::move(value)); }
  Color text_color() const { return get<Color>(*TextColorProperty); }
  void set_text_color(Color value) { set_value(TextColorProperty, value); }
  double font_size() const { return get<double>(*FontSizeProperty); }
  void set_font_size(double value) { set_value(FontSizeProperty, value); }
  FontAttributes font_attributes() const { return get<FontAttributes>(*FontAttributesProperty); }
  void set_font_attributes(FontAttributes value) { set_value(FontAttributesProperty, value); }
  // -1: the head's default.
  std::int32_t corner_radius() const { return get<std::int32_t>(*CornerRadiusProperty); }
  void set_corner_radius(std::int32_t value) { set_value(CornerRadiusProperty, value); }
  Color border_color() const { return get<Color>(*BorderColorProperty); }
  void set_border_color(Color value) { set_value(BorderColorProperty, value); }
  std::shared_ptr<ICommand> command() const { return get<std::shared_ptr<ICommand>>(*CommandProperty); }
  void set_command(std::shared_ptr<ICommand> value) { set_value(CommandProperty, std::move(value)); }
  rtti::Value command_parameter() const { return get_value(*CommandParameterProperty); }
  void set_command_parameter(rtti::Value value) { set_value(CommandParameterProperty, std::move(value)); }

  // Enabled, and its command (if any) can run.
  bool can_click() const;
  // A click: when it can click, raises Clicked, then runs the command.
  void send_clicked();
  Event<EventArgs> clicked;

 protected:
  Size measure_content(double width_constraint, double height_constraint) override;
};

// The size a text needs at a font size: one line, or wrapped lines within a bounded width.
Size measure_text(const std::string& text, double font_size, double width_constraint, bool wrap);

}  // namespace platform::ui
