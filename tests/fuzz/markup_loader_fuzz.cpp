// Loads arbitrary text as page markup, as the live link would: into a page that has a tree already, or,
// when the root element is an application, into an application. A load either succeeds or fails with an
// exception, and a failed load must leave its target exactly as it was. A page that loaded is shown on
// the headless screen with a view model behind it, so its lists build their cells, and it is laid out
// and dumped as text; then the same markup is loaded into it once more.

#include <cstdint>
#include <cstdlib>
#include <exception>
#include <iostream>
#include <memory>
#include <string>
#include <string_view>

#include "platform/headless/headless_screen.h"
#include "platform/log/log.h"
#include "platform/markup/markup_loader.h"
#include "platform/markup/testing/tree_comparison.h"
#include "platform/rtti/builder.h"
#include "platform/ui/pages/application.h"
#include "platform/ui/pages/page.h"
#include "tests/platform/markup/sample/sample_types.h"

namespace {

namespace mk = platform::markup;
namespace rtti = platform::rtti;
namespace ui = platform::ui;

// The page markup is loaded into; its handler methods are what markup may hook.
class FuzzPage final : public ui::ContentPage {
  PLATFORM_RTTI_OBJECT(FuzzPage)
 public:
  void OnEvent(const rtti::ObjectPtr&, const std::shared_ptr<ui::EventArgs>&) {}
};

PLATFORM_RTTI_REGISTER(FuzzPage, "Fuzz.FuzzPage", "Fuzz") {
  type.base<ui::ContentPage>().constructor().method("OnEvent", &FuzzPage::OnEvent);
}

// What every target holds before the fuzzed markup: a tree with resources, toolbar items, names, a
// binding and a hooked handler, so that a failed load has all of them to put back.
constexpr std::string_view kPageMarkup =
    R"(<ContentPage xmlns="urn:varrowick:ui" xmlns:x="urn:varrowick:markup"
    x:Name="Page" Title="Base" BackgroundColor="Gray" Appearing="OnEvent">
  <ContentPage.Resources><ResourceDictionary>
    <Color x:Key="Accent">#51A54D</Color>
    <Style TargetType="Label"><Setter Property="TextColor" Value="{StaticResource Accent}" /></Style>
  </ResourceDictionary></ContentPage.Resources>
  <ContentPage.ToolbarItems><ToolbarItem Text="Save" Clicked="OnEvent" /></ContentPage.ToolbarItems>
  <StackLayout x:Name="Stack">
    <Label x:Name="Title" Text="{Binding IsBusy}" />
    <ListView ItemsSource="{Binding Items}"><ListView.ItemTemplate><DataTemplate><ViewCell>
      <Label Text="{Binding Title}" />
    </ViewCell></DataTemplate></ListView.ItemTemplate></ListView>
  </StackLayout>
</ContentPage>)";

constexpr std::string_view kApplicationMarkup =
    R"(<Application xmlns="urn:varrowick:ui" xmlns:x="urn:varrowick:markup">
  <Application.Resources><ResourceDictionary>
    <Color x:Key="Accent">#51A54D</Color>
    <OnPlatform x:Key="Size" x:TypeArguments="x:Double" iOS="12" Android="14" WinPhone="14" />
  </ResourceDictionary></Application.Resources>
</Application>)";

// Whether the root element is an application ("<Application" or "<p:Application" after the prolog).
bool is_application_markup(std::string_view text) {
  std::size_t at = 0;
  while ((at = text.find('<', at)) != std::string_view::npos) {
    if (at + 1 < text.size() && (text[at + 1] == '?' || text[at + 1] == '!')) {
      ++at;
      continue;
    }
    std::string_view name = text.substr(at + 1, text.find_first_of(" \t\r\n/>", at + 1) - at - 1);
    return name == "Application" || name.ends_with(":Application");
  }
  return false;
}

// What the markup made of a fresh `T`, made once: what every target is compared with after a failed load.
template <class T>
const rtti::Object& reference(std::string_view markup) {
  static const auto kObject = [markup] {
    auto made = std::make_shared<T>();
    mk::MarkupLoader::load(*made, std::string(markup));
    return made;
  }();
  return *kObject;
}

// Loads the markup into `target`, which holds what `before` holds; a failure must leave it equal to
// `before`. True when the load succeeded.
bool load_all_or_nothing(rtti::Object& target, const rtti::Object& before, const std::string& text) {
  try {
    mk::MarkupLoader::load(target, text);
    return true;
  } catch (const std::exception&) {
  }
  if (auto difference = mk::testing::first_difference(target, before)) {
    std::cerr << "a failed load changed its target: " << *difference << "\n";
    std::abort();
  }
  return false;
}

// Gives the page its view model (its lists build their cells), shows it, lays it out and dumps it. A
// fault that shows only once a value is used (a binding, a cell of a data template) fails here.
void show(ui::headless::HeadlessScreen& screen, const std::shared_ptr<ui::Page>& page) {
  try {
    page->set_binding_context(rtti::ObjectPtr(tests::markup::sample_view_model_with_two_items()));
    screen.show(page);
    screen.dump();
  } catch (const std::exception&) {
  }
}

void fuzz_page(const std::string& text) {
  ui::headless::HeadlessScreen screen;
  auto page = std::make_shared<FuzzPage>();
  mk::MarkupLoader::load(*page, std::string(kPageMarkup));
  if (!load_all_or_nothing(*page, reference<FuzzPage>(kPageMarkup), text)) {
    return;
  }
  show(screen, page);
  try {
    mk::MarkupLoader::load(*page, text);  // again, into the tree it made
    screen.dump();
  } catch (const std::exception&) {
  }
}

void fuzz_application(const std::string& text) {
  const rtti::Object& before = reference<ui::Application>(kApplicationMarkup);
  ui::headless::HeadlessScreen screen;
  auto application = std::make_shared<ui::Application>();  // the current one from here on
  mk::MarkupLoader::load(*application, std::string(kApplicationMarkup));
  if (load_all_or_nothing(*application, before, text) && application->main_page()) {
    show(screen, application->main_page());
  }
}

}  // namespace

// The fuzzer calls its entry point by this exact name.
// NOLINTNEXTLINE(readability-identifier-naming)
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const platform::log::ScopedSink kQuiet([](platform::log::Level, std::string_view) {});
  const std::string text(reinterpret_cast<const char*>(data), size);
  if (is_application_markup(text)) {
    fuzz_application(text);
  } else {
    fuzz_page(text);
  }
  return 0;
}
