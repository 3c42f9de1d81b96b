/*
 * Launches the toolkit application through UIApplicationMain with two delegates exported by name,
 * one that loads a form application and one that loads none, and checks the exit code and what
 * reached the screen. The form delegate stores its findings in the file-level `launched` while the
 * launch handler runs, and the test body reads them after UIApplicationMain has returned. A last
 * test hands load_application a null pointer and expects std::invalid_argument.
 */
#include <gtest/gtest.h>

#include <memory>
#include <optional>

#include "core/views/text_box.h"
#include "ios/renderers/border_line_layer.h"
#include "ios/renderers/text_box_renderer.h"
#include "platform/ui/layouts/stack_layout.h"
#include "platform/ui/pages/page.h"
#include "platform/ui/services/device.h"
#include "platform/uikit/head/application_delegate.h"
#include "platform/uikit/head/toolkit.h"

namespace varrowick::ios {
namespace {

using platform::uikit::LaunchOptions;
using platform::uikit::UIApplication;
using platform::uikit::head::Toolkit;
using platform::uikit::head::ToolkitApplicationDelegate;

// An application whose main page is a form with one text box, set in its constructor.
class FormApplication final : public platform::ui::Application {
 public:
  std::shared_ptr<TextBox> box = std::make_shared<TextBox>();

  FormApplication() {
    auto page = std::make_shared<platform::ui::ContentPage>();
    page->set_title("Form");
    auto stack = std::make_shared<platform::ui::StackLayout>();
    box->set_placeholder("User name");
    // Without a colour of its own the box gets no line layer, and the launch test would have none
    // to find.
    box->SetLineColor(platform::ui::Color::White);
    stack->children().add(box);
    page->set_content(stack);
    set_main_page(page);
  }
};

// What the launch left on screen, seen from inside the launch handler.
struct Launched {
  bool result = false;
  std::string platform;
  std::string shown_page_title;
  bool application_is_current = false;
  std::shared_ptr<TextBox> box;
  std::shared_ptr<TextBoxRenderer> renderer;
};
// Carries the findings out of the delegate, which the test names but never holds. It stays empty
// if the handler does not get to its end, so the test asserts on it before reading.
std::optional<Launched> launched;

class FormDelegate final : public ToolkitApplicationDelegate {
 public:
  bool DidFinishLaunching(UIApplication& application, const LaunchOptions& options) override {
    Toolkit::init();
    auto app = std::make_shared<FormApplication>();
    // Must come before the base handler, which shows the loaded application's main page and fails
    // the launch when there is none.
    load_application(app);
    Launched seen;
    seen.result = ToolkitApplicationDelegate::DidFinishLaunching(application, options);
    seen.platform = platform::ui::Device::runtime_platform();
    seen.shown_page_title = screen()->headless().shown_page()->title();
    seen.application_is_current = platform::ui::Application::current() == app.get();
    seen.box = app->box;
    seen.renderer = std::dynamic_pointer_cast<TextBoxRenderer>(screen()->renderers().renderer_for(*app->box));
    // The copy shares ownership of the box and the renderer, so both can still be examined once
    // the handler's own pointers are gone.
    launched = seen;
    return seen.result;
  }
};
// This text is what UIApplicationMain is given below, so the two must stay the same.
const platform::uikit::NativeExport<FormDelegate> kFormDelegate("FormDelegate");

// Launches without loading an application.
class EmptyDelegate final : public ToolkitApplicationDelegate {
 public:
  bool DidFinishLaunching(UIApplication& application, const LaunchOptions& options) override {
    Toolkit::init();
    return ToolkitApplicationDelegate::DidFinishLaunching(application, options);
  }
};
const platform::uikit::NativeExport<EmptyDelegate> kEmptyDelegate("EmptyDelegate");

TEST(LaunchTest, TheDelegateBaseShowsTheLoadedApplicationsMainPageWithItsRenderers) {
  // The variable outlives a test, so findings of an earlier repetition are dropped first.
  launched.reset();
  platform::uikit::set_run_policy(platform::uikit::RunPolicy::UntilIdle);
  EXPECT_EQ(platform::uikit::UIApplicationMain(0, nullptr, nullptr, "FormDelegate"), 0);
  ASSERT_TRUE(launched);
  EXPECT_TRUE(launched->result);
  EXPECT_EQ(launched->platform, "iOS");
  EXPECT_EQ(launched->shown_page_title, "Form");
  EXPECT_TRUE(launched->application_is_current);

  // The text box on screen got its renderer, a native field and its bottom line.
  ASSERT_TRUE(launched->renderer);
  auto box = launched->renderer->TextBoxElement();
  ASSERT_EQ(box, launched->box);
  const auto& field = *launched->renderer->control();
  EXPECT_EQ(field.placeholder, "User name");
  EXPECT_EQ(field.frame().width, box->width());
  ASSERT_EQ(field.layer().sublayers().size(), 1u);
  auto line = std::dynamic_pointer_cast<BorderLineLayer>(field.layer().sublayers().front());
  ASSERT_TRUE(line);
  // The line's top lies one point above the bottom edge: a box 40 high gives y 39 and height 1.
  EXPECT_EQ(line->frame, (platform::uikit::CGRect{0, box->height() - 1.0, box->width(), 1.0}));
}

TEST(LaunchTest, ALaunchThatLoadsNoApplicationFails) {
  platform::uikit::set_run_policy(platform::uikit::RunPolicy::UntilIdle);
  EXPECT_EQ(platform::uikit::UIApplicationMain(0, nullptr, nullptr, "EmptyDelegate"), 1);
}

TEST(LaunchTest, LoadApplicationWantsAnApplication) {
  Toolkit::init();
  ToolkitApplicationDelegate delegate;
  EXPECT_THROW(delegate.load_application(nullptr), std::invalid_argument);
}

}  // namespace
}  // namespace varrowick::ios
