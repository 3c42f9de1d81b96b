/*
 * Defines the properties, measuring and user actions of the label, the input views and the button.
 * Measuring goes through the installed text measurer: a label hands it its wrapping and line
 * limit, while entries, search bars and buttons share one helper that measures a single line and
 * adds padding. User actions raise their event first and run a command, where the view has one,
 * afterwards. Changes to an input view's text are reported from the property's change callback.
 */
#include "platform/ui/views/text_views.h"

#include <algorithm>
#include <cmath>

#include "platform/ui/core/toolkit_module.h"
#include "platform/ui/core/value_conversion.h"
#include "platform/ui/views/text_measurer.h"

namespace platform::ui {
namespace {

constexpr double kDefaultFontSize = 17.0;
constexpr double kControlPadding = 16.0;  // around the text of entries, search bars and buttons

// Zero passes this check, and font_or_default turns it into the default size when the text is
// measured. NaN fails, since it compares false with everything.
bool not_negative(BindableObject&, const rtti::Value& value) {
  return value.as<double>() >= 0.0;
}

BindableProperty::Options font_size_options() {
  return BindablePropertyOptions().with_validate(&not_negative);
}

double font_or_default(double size) {
  return size > 0.0 ? size : kDefaultFontSize;
}

// Padding is added on both sides of the width but only once in total to the height. A measured
// text of 55 by 12 gives a control of 87 by 28. The width is capped at the constraint after
// padding; the height is not capped. TextRun's wrap stays at its default of false, so long text
// never makes a control taller through wrapping.
Size measure_control(const std::string& text, double font_size, FontAttributes attributes,
                     double width_constraint) {
  Size text_size =
      text_measurer().measure(TextRun{text, font_or_default(font_size), attributes}, width_constraint);
  return {std::min(width_constraint, text_size.width + 2 * kControlPadding),
          text_size.height + kControlPadding};
}

}  // namespace

// --- Label ---

const BindablePropertyPtr Label::TextProperty = bindable<Label, std::string>("Text", std::string());
const BindablePropertyPtr Label::TextColorProperty = bindable<Label, Color>("TextColor", Color::Default);
const BindablePropertyPtr Label::FontSizeProperty =
    bindable<Label, double>("FontSize", kDefaultFontSize, font_size_options());
const BindablePropertyPtr Label::FontAttributesProperty =
    bindable<Label, FontAttributes>("FontAttributes", FontAttributes::None);
const BindablePropertyPtr Label::HorizontalTextAlignmentProperty =
    bindable<Label, TextAlignment>("HorizontalTextAlignment", TextAlignment::Start);
const BindablePropertyPtr Label::VerticalTextAlignmentProperty =
    bindable<Label, TextAlignment>("VerticalTextAlignment", TextAlignment::Start);
const BindablePropertyPtr Label::LineBreakModeProperty =
    bindable<Label, LineBreakMode>("LineBreakMode", LineBreakMode::WordWrap);
const BindablePropertyPtr Label::MaxLinesProperty = bindable<Label, std::int32_t>("MaxLines", -1);

Size Label::measure_content(double width_constraint, double) {
  const auto mode = line_break_mode();
  // The other modes, such as the truncating ones, are measured as a single line.
  const bool wrap = mode == LineBreakMode::WordWrap || mode == LineBreakMode::CharacterWrap;
  // TextRun only views its characters, so this local has to stay alive until measure returns.
  const auto shown = text();
  return text_measurer().measure(
      TextRun{shown, font_or_default(font_size()), font_attributes(), wrap, max_lines()}, width_constraint);
}

// --- InputView, Entry, SearchBar ---

const BindablePropertyPtr InputView::TextProperty = bindable<InputView, std::string>(
    "Text", std::string(),
    BindablePropertyOptions()
        .with_mode(BindingMode::TwoWay)
        .with_changed(
            [](BindableObject& bindable, const rtti::Value& old_value, const rtti::Value& new_value) {
              // The cast holds because the property is declared on InputView, so the object that
              // changed is one.
              auto& view = static_cast<InputView&>(bindable);
              view.text_changed.raise(view, TextChangedEventArgs(text_of(old_value), text_of(new_value)));
            }));
const BindablePropertyPtr InputView::PlaceholderProperty =
    bindable<InputView, std::string>("Placeholder", std::string());
const BindablePropertyPtr InputView::TextColorProperty =
    bindable<InputView, Color>("TextColor", Color::Default);

void InputView::input_text(std::string value) {
  set_value_core(TextProperty, std::move(value), false, true);
}

const BindablePropertyPtr Entry::PlaceholderColorProperty =
    bindable<Entry, Color>("PlaceholderColor", Color::Default);
const BindablePropertyPtr Entry::FontSizeProperty =
    bindable<Entry, double>("FontSize", kDefaultFontSize, font_size_options());
const BindablePropertyPtr Entry::IsPasswordProperty = bindable<Entry, bool>("IsPassword", false);

// Masks by counting UTF-8 lead bytes, so "aé" (three bytes) shows two dots, not three. A combining
// mark is a character of its own here and gets its own dot. The result can differ from the text in
// byte length, so byte offsets into one do not fit the other.
std::string Entry::shown_text() const {
  auto value = text();
  if (!is_password()) {
    return value;
  }
  std::string out;
  for (char c : value) {
    if ((static_cast<unsigned char>(c) & 0xC0) != 0x80) {
      out += "\u2022";
    }
  }
  return out;
}

void Entry::send_completed() {
  completed.raise(*this, EventArgs());
}

Size Entry::measure_content(double width_constraint, double) {
  // A password is measured by its dots, so the size matches what the field shows. With no text the
  // placeholder is measured, unmasked; if that is empty too, the measurer still reports one line,
  // which keeps the entry from collapsing.
  return measure_control(text().empty() ? placeholder() : shown_text(), font_size(), FontAttributes::None,
                         width_constraint);
}

const BindablePropertyPtr SearchBar::SearchCommandProperty =
    bindable<SearchBar, std::shared_ptr<ICommand>>("SearchCommand", nullptr);
const BindablePropertyPtr SearchBar::SearchCommandParameterProperty =
    bindable<SearchBar, rtti::Value>("SearchCommandParameter", rtti::Value());

void SearchBar::send_search_button_pressed() {
  search_button_pressed.raise(*this, EventArgs());
  // Read after the handlers have run, so a handler can still change the command or its parameter
  // for this search.
  try_execute(search_command(), search_command_parameter());
}

Size SearchBar::measure_content(double width_constraint, double) {
  Size size = measure_control(text().empty() ? placeholder() : text(), kDefaultFontSize, FontAttributes::None,
                              width_constraint);
  // Takes the full width whenever it is bounded, whatever the text. Under an infinite constraint
  // that would be an infinite size, so the padded text width is used instead.
  return {std::isfinite(width_constraint) ? width_constraint : size.width, size.height};
}

// --- Button ---

const BindablePropertyPtr Button::TextProperty = bindable<Button, std::string>("Text", std::string());
const BindablePropertyPtr Button::TextColorProperty = bindable<Button, Color>("TextColor", Color::Default);
const BindablePropertyPtr Button::FontSizeProperty =
    bindable<Button, double>("FontSize", kDefaultFontSize, font_size_options());
const BindablePropertyPtr Button::FontAttributesProperty =
    bindable<Button, FontAttributes>("FontAttributes", FontAttributes::None);
const BindablePropertyPtr Button::CornerRadiusProperty = bindable<Button, std::int32_t>("CornerRadius", -1);
const BindablePropertyPtr Button::BorderColorProperty =
    bindable<Button, Color>("BorderColor", Color::Default);
const BindablePropertyPtr Button::CommandProperty =
    bindable<Button, std::shared_ptr<ICommand>>("Command", nullptr);
const BindablePropertyPtr Button::CommandParameterProperty =
    bindable<Button, rtti::Value>("CommandParameter", rtti::Value());

bool Button::can_click() const {
  auto bound = command();
  // A button without a command depends on its enabled flag alone. With one, the command is asked
  // again on each call, with the parameter bound at that moment.
  return is_enabled() && (!bound || bound->can_execute(command_parameter()));
}

void Button::send_clicked() {
  // A command that cannot run silences Clicked as well, unlike MenuItem::activate, which checks
  // only the enabled flag before raising it.
  if (!can_click()) {
    return;
  }
  // A handler may drop the page that holds this button: it stays until the click is handled.
  auto keep = weak_from_this().lock();
  clicked.raise(*this, EventArgs());
  // The command is fetched anew here, not kept from the check above, so a change made by a handler
  // takes effect for this click.
  try_execute(command(), command_parameter());
}

Size Button::measure_content(double width_constraint, double) {
  return measure_control(text(), font_size(), font_attributes(), width_constraint);
}

// --- Registration ---

PLATFORM_UI_REGISTER(Label) {
  type.base<View>().constructor();
}

PLATFORM_UI_REGISTER(InputView) {
  // No constructor is registered for this type, unlike for Entry and SearchBar, which name it as
  // their base.
  type.base<View>();
}

PLATFORM_UI_REGISTER(Entry) {
  type.base<InputView>().constructor();
}

PLATFORM_UI_REGISTER(SearchBar) {
  type.base<InputView>().constructor();
}

PLATFORM_UI_REGISTER(Button) {
  // The method is registered under its name as well, so a click made through the type registry
  // passes the same can_click check.
  type.base<View>().constructor().method("SendClicked", &Button::send_clicked);
}

}  // namespace platform::ui
