/*
 * Builds the sample screen that the window tests draw and operate: a navigation page holding
 * labels, entries, a button, an image, a framed note, a thin line and a list. Event handlers and
 * commands write counts and chosen actions into the Gallery object they refer to, so it must
 * outlive any control that can still fire. screen_bounds and centre_of turn an element's position
 * within its parent into one on the screen.
 */
#include "tests/platform/uikit/window/support/gallery.h"

#include <cairo.h>

#include <vector>

#include "platform/files/embedded_resources.h"
#include "platform/ui/binding/binding.h"
#include "platform/ui/binding/command.h"
#include "platform/ui/core/value_conversion.h"
#include "platform/ui/layouts/content_view.h"
#include "platform/ui/layouts/grid.h"
#include "platform/ui/layouts/stack_layout.h"

namespace platform::uikit::window::testing {
namespace {

// Cairo hands over the PNG in pieces; each is appended to the vector passed as closure, so the
// pieces end up in order.
cairo_status_t append(void* closure, const unsigned char* data, unsigned int length) {
  auto* bytes = static_cast<std::vector<unsigned char>*>(closure);
  bytes->insert(bytes->end(), data, data + length);
  return CAIRO_STATUS_SUCCESS;
}

std::shared_ptr<ui::DataTemplate> row_cells(Gallery& gallery) {
  // Runs for each cell the template creates, possibly long after this function has returned, so
  // the gallery must still exist then.
  return std::make_shared<ui::DataTemplate>([&gallery]() -> rtti::ObjectPtr {
    auto cell = std::make_shared<ui::ViewCell>();
    auto label = std::make_shared<ui::Label>();
    label->set_margin(ui::Thickness(15, 0, 15, 0));
    label->set_vertical_options(ui::LayoutOptions::Center);
    // The path "." binds to the row item itself, so the label shows the item's text.
    label->set_binding(ui::Label::TextProperty, ui::Binding::create("."));
    cell->set_view(label);
    auto remove = std::make_shared<ui::MenuItem>();
    remove->set_text("Delete");
    remove->set_is_destructive(true);
    // Passes the same row item to the command: Delete on "Row 1" records "Delete Row 1". The list
    // itself is left unchanged.
    remove->set_binding(ui::MenuItem::CommandParameterProperty, ui::Binding::create("."));
    remove->set_command(std::make_shared<ui::Command>([&gallery](const rtti::Value& row) {
      gallery.chosen_actions.push_back("Delete " + ui::text_of(row));
    }));
    cell->context_actions().add(remove);
    return cell;
  });
}

}  // namespace

void register_test_image() {
  // Static, so the image is drawn and encoded once and its bytes outlive every gallery. Later
  // calls only register the same bytes again.
  static const std::vector<unsigned char> kPng = [] {
    auto* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 32, 32);
    auto* context = cairo_create(surface);
    cairo_set_source_rgb(context, 0.1, 0.2, 0.1);
    cairo_paint(context);
    cairo_set_source_rgb(context, 0.3, 0.75, 0.3);
    // A square from 4 to 28 in a 32-pixel image, which leaves a dark border 4 pixels wide on each
    // side.
    cairo_rectangle(context, 4, 4, 24, 24);
    cairo_fill(context);
    std::vector<unsigned char> bytes;
    cairo_surface_write_to_png_stream(surface, &append, &bytes);
    cairo_destroy(context);
    cairo_surface_destroy(surface);
    return bytes;
  }();
  files::register_embedded_resource(kImageModule, kImageName, kPng);
}

std::unique_ptr<Gallery> make_gallery(int rows) {
  // Comes first so that the image source created below names a resource that is already
  // registered.
  register_test_image();
  auto gallery = std::make_unique<Gallery>();
  // Lambdas that capture g by reference refer to the heap object, not to this local name, so they
  // stay valid when the unique_ptr is returned.
  auto& g = *gallery;
  g.page = std::make_shared<ui::ContentPage>();
  g.page->set_title("Gallery");
  g.page->set_background_color(ui::Color::from_rgb(0xEF, 0xEF, 0xF4));
  auto add = std::make_shared<ui::ToolbarItem>();
  add->set_text("Add");
  add->clicked.subscribe([&g](auto&, auto&) { ++g.toolbar_taps; });
  g.page->toolbar_items().add(add);

  auto stack = std::make_shared<ui::StackLayout>();
  stack->set_padding(ui::Thickness(16, 12, 16, 0));
  stack->set_spacing(10);
  auto title = std::make_shared<ui::Label>();
  title->set_text("Stock count");
  title->set_font_size(22);
  title->set_font_attributes(ui::FontAttributes::Bold);
  g.user = std::make_shared<ui::Entry>();
  g.user->set_placeholder("User name");
  g.user->completed.subscribe([&g](auto&, auto&) { ++g.completions; });
  g.password = std::make_shared<ui::Entry>();
  g.password->set_placeholder("Password");
  g.password->set_is_password(true);
  // Both entries raise the same counter, so completions does not tell which of them was completed.
  g.password->completed.subscribe([&g](auto&, auto&) { ++g.completions; });
  g.button = std::make_shared<ui::Button>();
  g.button->set_text("Sign in");
  g.button->set_background_color(ui::Color::from_rgb(0x51, 0xA5, 0x4D));
  g.button->set_text_color(ui::Color::White);
  g.button->set_corner_radius(8);
  g.button->set_height_request(40);
  g.button->clicked.subscribe([&g](auto&, auto&) { ++g.clicks; });

  auto row = std::make_shared<ui::Grid>();
  // The first column is as wide as the image needs, and the second takes the rest for the frame.
  row->add_column(ui::GridLength::Auto).add_column(ui::GridLength::Star);
  auto image = std::make_shared<ui::Image>();
  image->set_source(ui::ImageSource::from_resource(kImageName, kImageModule));
  auto frame = std::make_shared<ui::Frame>();
  frame->set_has_shadow(true);
  frame->set_padding(ui::Thickness(10));
  frame->set_border_color(ui::Color::from_rgb(0x99, 0x99, 0x99));
  auto note = std::make_shared<ui::Label>();
  note->set_text("Counted items are sent when you submit them.");
  note->set_font_size(13);
  frame->set_content(note);
  row->add(image, 0, 0);
  row->add(frame, 1, 0);

  g.hairline = std::make_shared<ui::BoxView>();
  g.hairline->set_color(ui::Color::from_rgb(0xE1, 0x23, 0x23));
  // Half a unit is half a pixel at scale 1 and one whole pixel at scale 2.
  g.hairline->set_height_request(0.5);

  g.list = std::make_shared<ui::ListView>();
  g.list->set_is_pull_to_refresh_enabled(true);
  g.list->set_background_color(ui::Color::White);
  // Takes the height that the views above leave over in the stack.
  g.list->set_vertical_options(ui::LayoutOptions::FillAndExpand);
  g.list->set_refresh_command(std::make_shared<ui::Command>([&g] { ++g.refreshes; }));
  g.list->set_item_template(row_cells(g));
  std::vector<std::string> names;
  // Names count from zero: three rows give "Row 0" to "Row 2", so an index and its name agree.
  // With zero rows the list stays empty.
  for (int i = 0; i < rows; ++i) {
    names.push_back("Row " + std::to_string(i));
  }
  g.list->set_items_source(names);

  // The order here is the order from top to bottom on the page.
  for (const auto& view :
       std::vector<std::shared_ptr<ui::View>>{title, g.user, g.password, g.button, row, g.hairline, g.list}) {
    stack->children().add(view);
  }
  g.page->set_content(stack);
  g.navigation = std::make_shared<ui::NavigationPage>(g.page);
  g.navigation->set_bar_background_color(ui::Color::from_rgb(0x51, 0xA5, 0x4D));
  g.navigation->set_bar_text_color(ui::Color::White);
  g.application = std::make_shared<ui::Application>();
  g.application->set_main_page(g.navigation);
  return gallery;
}

// Adds the position of each visual ancestor and skips parents that are not visual. An element at
// (16, 50) in a page at (0, 64) comes out at (16, 114) with its size unchanged; without a parent
// the bounds are returned as they are.
ui::Rect screen_bounds(const ui::VisualElement& element) {
  ui::Rect bounds = element.bounds();
  for (auto* parent = element.parent(); parent != nullptr; parent = parent->parent()) {
    if (auto* visual = dynamic_cast<const ui::VisualElement*>(parent)) {
      bounds.x += visual->x();
      bounds.y += visual->y();
    }
  }
  return bounds;
}

// Bounds at (16, 100) of size 200 by 40 give the point (116, 120).
Point centre_of(const ui::VisualElement& element) {
  auto bounds = screen_bounds(element);
  return {bounds.x + bounds.width / 2, bounds.y + bounds.height / 2};
}

}  // namespace platform::uikit::window::testing
