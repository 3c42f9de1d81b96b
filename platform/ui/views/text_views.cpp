#include "platform/ui/views/text_views.h"

#include <algorithm>
#include <cmath>

#include "platform/ui/core/names.h"
#include "platform/ui/core/value_conversion.h"

namespace platform::ui {
namespace {

constexpr double kDefaultFontSize = 17.0;
constexpr double kCharacterWidth = 0.55;  // of the font size, an average over Latin text
constexpr double kLineHeight = 1.2;       // of the font size
constexpr double kControlPadding = 16.0;  // around the text of entries, search bars and buttons

bool not_negative(BindableObject&, const rtti::Value& value) {
  return value.as<double>() >= 0.0;
}

BindableProperty::Options font_size_options() {
  return BindablePropertyOptions().with_validate(&not_negative);
}

double font_or_default(double size) {
  return size > 0.0 ? size : kDefaultFontSize;
}

Size measure_control(const std::string& text, double font_size, double width_constraint) {
  Size text_size = measure_text(text, font_or_default(font_size), width_constraint, false);
  return {std::min(width_constraint, text_size.width + 2 * kControlPadding),
          text_size.height + kControlPadding};
}

}  // namespace

Size measure_text(const std::string& text, double font_size, double width_constraint, bool wrap) {
  double line_height = font_size * kLineHeight;
  if (text.empty()) {
    return {0.0, line_height};
  }
  // Characters, not bytes: UTF-8 continuation bytes do not count.
  auto characters = static_cast<double>(std::count_if(
      text.begin(), text.end(), [](char c) { return (static_cast<unsigned char>(c) & 0xC0) != 0x80; }));
  double width = characters * font_size * kCharacterWidth;
  if (!wrap || !std::isfinite(width_constraint) || width <= width_constraint || width_constraint <= 0.0) {
    return {std::min(width, std::max(width_constraint, 0.0)), line_height};
  }
  double lines = std::ceil(width / width_constraint);
  return {width_constraint, lines * line_height};
}

// --- Label ---

const std::shared_ptr<BindableProperty> Label::TextProperty =
    BindableProperty::create<std::string, Label>("Text", std::string());
const std::shared_ptr<BindableProperty> Label::TextColorProperty =
    BindableProperty::create<Color, Label>("TextColor", Color::Default);
const std::shared_ptr<BindableProperty> Label::FontSizeProperty =
    BindableProperty::create<double, Label>("FontSize", kDefaultFontSize, font_size_options());
const std::shared_ptr<BindableProperty> Label::FontAttributesProperty =
    BindableProperty::create<FontAttributes, Label>("FontAttributes", FontAttributes::None);
const std::shared_ptr<BindableProperty> Label::HorizontalTextAlignmentProperty =
    BindableProperty::create<TextAlignment, Label>("HorizontalTextAlignment", TextAlignment::Start);
const std::shared_ptr<BindableProperty> Label::VerticalTextAlignmentProperty =
    BindableProperty::create<TextAlignment, Label>("VerticalTextAlignment", TextAlignment::Start);
const std::shared_ptr<BindableProperty> Label::LineBreakModeProperty =
    BindableProperty::create<LineBreakMode, Label>("LineBreakMode", LineBreakMode::WordWrap);
const std::shared_ptr<BindableProperty> Label::MaxLinesProperty =
    BindableProperty::create<std::int32_t, Label>("MaxLines", -1);

Size Label::measure_content(double width_constraint, double) {
  bool wrap =
      line_break_mode() == LineBreakMode::WordWrap || line_break_mode() == LineBreakMode::CharacterWrap;
  double size = font_or_default(font_size());
  Size measured = measure_text(text(), size, width_constraint, wrap);
  if (max_lines() > 0) {
    measured.height = std::min(measured.height, max_lines() * size * kLineHeight);
  }
  return measured;
}

// --- InputView, Entry, SearchBar ---

const std::shared_ptr<BindableProperty> InputView::TextProperty =
    BindableProperty::create<std::string, InputView>(
        "Text", std::string(),
        BindablePropertyOptions()
            .with_mode(BindingMode::TwoWay)
            .with_changed(
                [](BindableObject& bindable, const rtti::Value& old_value, const rtti::Value& new_value) {
                  auto& view = static_cast<InputView&>(bindable);
                  view.text_changed.raise(view, TextChangedEventArgs(text_of(old_value), text_of(new_value)));
                }));
const std::shared_ptr<BindableProperty> InputView::PlaceholderProperty =
    BindableProperty::create<std::string, InputView>("Placeholder", std::string());
const std::shared_ptr<BindableProperty> InputView::TextColorProperty =
    BindableProperty::create<Color, InputView>("TextColor", Color::Default);

void InputView::input_text(std::string value) {
  set_value_core(TextProperty, std::move(value), false, true);
}

const std::shared_ptr<BindableProperty> Entry::PlaceholderColorProperty =
    BindableProperty::create<Color, Entry>("PlaceholderColor", Color::Default);
const std::shared_ptr<BindableProperty> Entry::FontSizeProperty =
    BindableProperty::create<double, Entry>("FontSize", kDefaultFontSize, font_size_options());
const std::shared_ptr<BindableProperty> Entry::IsPasswordProperty =
    BindableProperty::create<bool, Entry>("IsPassword", false);

void Entry::send_completed() {
  completed.raise(*this, EventArgs());
}

Size Entry::measure_content(double width_constraint, double) {
  return measure_control(text().empty() ? placeholder() : text(), font_size(), width_constraint);
}

const std::shared_ptr<BindableProperty> SearchBar::SearchCommandProperty =
    BindableProperty::create<std::shared_ptr<ICommand>, SearchBar>("SearchCommand", nullptr);
const std::shared_ptr<BindableProperty> SearchBar::SearchCommandParameterProperty = BindableProperty::create(
    "SearchCommandParameter", rtti::type_of<rtti::Object>(), rtti::type_of<SearchBar>(), rtti::Value());

void SearchBar::send_search_button_pressed() {
  search_button_pressed.raise(*this, EventArgs());
  try_execute(search_command(), search_command_parameter());
}

Size SearchBar::measure_content(double width_constraint, double) {
  Size size = measure_control(text().empty() ? placeholder() : text(), kDefaultFontSize, width_constraint);
  return {std::isfinite(width_constraint) ? width_constraint : size.width, size.height};
}

// --- Button ---

const std::shared_ptr<BindableProperty> Button::TextProperty =
    BindableProperty::create<std::string, Button>("Text", std::string());
const std::shared_ptr<BindableProperty> Button::TextColorProperty =
    BindableProperty::create<Color, Button>("TextColor", Color::Default);
const std::shared_ptr<BindableProperty> Button::FontSizeProperty =
    BindableProperty::create<double, Button>("FontSize", kDefaultFontSize, font_size_options());
const std::shared_ptr<BindableProperty> Button::FontAttributesProperty =
    BindableProperty::create<FontAttributes, Button>("FontAttributes", FontAttributes::None);
const std::shared_ptr<BindableProperty> Button::CornerRadiusProperty =
    BindableProperty::create<std::int32_t, Button>("CornerRadius", -1);
const std::shared_ptr<BindableProperty> Button::BorderColorProperty =
    BindableProperty::create<Color, Button>("BorderColor", Color::Default);
const std::shared_ptr<BindableProperty> Button::CommandProperty =
    BindableProperty::create<std::shared_ptr<ICommand>, Button>("Command", nullptr);
const std::shared_ptr<BindableProperty> Button::CommandParameterProperty = BindableProperty::create(
    "CommandParameter", rtti::type_of<rtti::Object>(), rtti::type_of<Button>(), rtti::Value());

bool Button::can_click() const {
  auto bound = command();
  return is_enabled() && (!bound || bound->can_execute(command_parameter()));
}

void Button::send_clicked() {
  if (!can_click()) {
    return;
  }
  clicked.raise(*this, EventArgs());
  try_execute(command(), command_parameter());
}

Size Button::measure_content(double width_constraint, double) {
  return measure_control(text(), font_size(), width_constraint);
}

// --- Registration ---

PLATFORM_UI_REGISTER(Label) {
  type.base<View>()
      .constructor()
      .static_field("TextProperty", &Label::TextProperty)
      .static_field("TextColorProperty", &Label::TextColorProperty)
      .static_field("FontSizeProperty", &Label::FontSizeProperty)
      .static_field("FontAttributesProperty", &Label::FontAttributesProperty)
      .static_field("HorizontalTextAlignmentProperty", &Label::HorizontalTextAlignmentProperty)
      .static_field("VerticalTextAlignmentProperty", &Label::VerticalTextAlignmentProperty)
      .static_field("LineBreakModeProperty", &Label::LineBreakModeProperty)
      .static_field("MaxLinesProperty", &Label::MaxLinesProperty)
      .property("Text", &Label::text, &Label::set_text)
      .property("TextColor", &Label::text_color, &Label::set_text_color)
      .property("FontSize", &Label::font_size, &Label::set_font_size)
      .property("FontAttributes", &Label::font_attributes, &Label::set_font_attributes)
      .property("HorizontalTextAlignment", &Label::horizontal_text_alignment,
                &Label::set_horizontal_text_alignment)
      .property("VerticalTextAlignment", &Label::vertical_text_alignment, &Label::set_vertical_text_alignment)
      .property("LineBreakMode", &Label::line_break_mode, &Label::set_line_break_mode)
      .property("MaxLines", &Label::max_lines, &Label::set_max_lines);
}

PLATFORM_UI_REGISTER(InputView) {
  type.base<View>()
      .static_field("TextProperty", &InputView::TextProperty)
      .static_field("PlaceholderProperty", &InputView::PlaceholderProperty)
      .static_field("TextColorProperty", &InputView::TextColorProperty)
      .property("Text", &InputView::text, &InputView::set_text)
      .property("Placeholder", &InputView::placeholder, &InputView::set_placeholder)
      .property("TextColor", &InputView::text_color, &InputView::set_text_color);
}

PLATFORM_UI_REGISTER(Entry) {
  type.base<InputView>()
      .constructor()
      .static_field("PlaceholderColorProperty", &Entry::PlaceholderColorProperty)
      .static_field("FontSizeProperty", &Entry::FontSizeProperty)
      .static_field("IsPasswordProperty", &Entry::IsPasswordProperty)
      .property("PlaceholderColor", &Entry::placeholder_color, &Entry::set_placeholder_color)
      .property("FontSize", &Entry::font_size, &Entry::set_font_size)
      .property("IsPassword", &Entry::is_password, &Entry::set_is_password);
}

PLATFORM_UI_REGISTER(SearchBar) {
  type.base<InputView>()
      .constructor()
      .static_field("SearchCommandProperty", &SearchBar::SearchCommandProperty)
      .static_field("SearchCommandParameterProperty", &SearchBar::SearchCommandParameterProperty)
      .property("SearchCommand", &SearchBar::search_command, &SearchBar::set_search_command)
      .property("SearchCommandParameter", &SearchBar::search_command_parameter,
                &SearchBar::set_search_command_parameter);
}

PLATFORM_UI_REGISTER(Button) {
  type.base<View>()
      .constructor()
      .static_field("TextProperty", &Button::TextProperty)
      .static_field("TextColorProperty", &Button::TextColorProperty)
      .static_field("FontSizeProperty", &Button::FontSizeProperty)
      .static_field("FontAttributesProperty", &Button::FontAttributesProperty)
      .static_field("CornerRadiusProperty", &Button::CornerRadiusProperty)
      .static_field("BorderColorProperty", &Button::BorderColorProperty)
      .static_field("CommandProperty", &Button::CommandProperty)
      .static_field("CommandParameterProperty", &Button::CommandParameterProperty)
      .property("Text", &Button::text, &Button::set_text)
      .property("TextColor", &Button::text_color, &Button::set_text_color)
      .property("FontSize", &Button::font_size, &Button::set_font_size)
      .property("FontAttributes", &Button::font_attributes, &Button::set_font_attributes)
      .property("CornerRadius", &Button::corner_radius, &Button::set_corner_radius)
      .property("BorderColor", &Button::border_color, &Button::set_border_color)
      .property("Command", &Button::command, &Button::set_command)
      .property("CommandParameter", &Button::command_parameter, &Button::set_command_parameter)
      .method("SendClicked", &Button::send_clicked);
}

}  // namespace platform::ui
