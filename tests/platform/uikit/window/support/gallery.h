#pragma once
// Test pages for the window head: a gallery of every kind of view it draws, in a navigation page, and
// helpers to find where an element is on screen.

#include <memory>
#include <string>
#include <vector>

#include "platform/ui/pages/application.h"
#include "platform/ui/pages/navigation_page.h"
#include "platform/ui/views/image_and_box.h"
#include "platform/ui/views/list_view.h"
#include "platform/ui/views/text_views.h"
#include "platform/uikit/window/hit_map.h"

namespace platform::uikit::window::testing {

// The embedded image the gallery shows: a 32 by 32 green square with a dark border.
inline constexpr const char* kImageModule = "Tests.Window";
inline constexpr const char* kImageName = "square.png";
void register_test_image();

// The gallery: a form (title, user name, password, a button), an image beside a framed note, a red
// hairline and a list of rows with context actions, under a bar titled "Gallery" with a toolbar item.
struct Gallery {
  std::shared_ptr<ui::Application> application;
  std::shared_ptr<ui::NavigationPage> navigation;
  std::shared_ptr<ui::ContentPage> page;
  std::shared_ptr<ui::Entry> user;
  std::shared_ptr<ui::Entry> password;
  std::shared_ptr<ui::Button> button;
  std::shared_ptr<ui::BoxView> hairline;
  std::shared_ptr<ui::ListView> list;
  int clicks = 0;
  int toolbar_taps = 0;
  int refreshes = 0;
  int completions = 0;
  std::vector<std::string> chosen_actions;
};

// `rows` list rows named "Row 0", "Row 1", ...
std::unique_ptr<Gallery> make_gallery(int rows = 4);

// An element's bounds on screen (the sum of its own and its visual ancestors' positions), and its centre.
ui::Rect screen_bounds(const ui::VisualElement& element);
Point centre_of(const ui::VisualElement& element);

}  // namespace platform::uikit::window::testing
