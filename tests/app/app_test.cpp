// The application object: its first page from the stored flag, its shared resources, the live link's
// start during the resource build, and the one remote data service.

#include "app/app.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "core/data/i_item_store.h"
#include "core/data/stored_settings.h"
#include "core/resources/shared_module.h"
#include "core/views/shared_values.h"
#include "navigation/pages/login_page.h"
#include "navigation/pages/main_master_detail_page.h"
#include "platform/files/embedded_resources.h"
#include "platform/log/log.h"
#include "platform/markup/testing/tree_comparison.h"
#include "platform/prefs/preferences_store.h"
#include "platform/ui/elements/resource_dictionary.h"
#include "platform/ui/elements/style.h"
#include "platform/ui/pages/navigation_page.h"
#include "platform/ui/values/layout_options.h"
#include "platform/ui/values/on_platform.h"
#include "platform/ui/views/text_views.h"
#include "tests/app/app_fixture.h"

namespace varrowick {
namespace {

namespace ui = platform::ui;
using platform::rtti::Value;
using testing::AppFixture;

// Adds typed look-ups in an application's resources to the fixture. AppFixture's iOS setting,
// empty folders and link recorder are in place before a test body runs, and they have to be:
// constructing App already picks the first page, builds the resources and starts the link.
class AppTest : public AppFixture {
 protected:
  static Value resource(App& app, const std::string& key) { return app.resources()->at(key); }
  // Fits only entries stored as a plain colour. Font sizes and styles are held as shared pointers
  // and are taken out of resource() with their own type.
  static ui::Color color(App& app, const std::string& key) { return resource(app, key).as<ui::Color>(); }
};

TEST_F(AppTest, FirstLaunchOpensTheSignInPage) {
  App app;
  EXPECT_TRUE(std::dynamic_pointer_cast<LoginPage>(app.main_page()));
}

TEST_F(AppTest, AStoredSignedInFlagOpensTheMainPageEvenWithoutAStoredUserName) {
  auto preferences = platform::prefs::application_preferences();
  // The flag has to be stored before App is constructed, because the first page is chosen there
  // and a later change does not replace it in this test.
  preferences.set_flag(SignedInFlagKey, true);
  preferences.set_text(UserNameKey, "");
  App app;
  EXPECT_TRUE(std::dynamic_pointer_cast<MainMasterDetailPage>(app.main_page()));

  // A second App in the same process must read the flag again, so the choice may not be cached
  // from the first one.
  preferences.set_flag(SignedInFlagKey, false);
  App signed_out;
  EXPECT_TRUE(std::dynamic_pointer_cast<LoginPage>(signed_out.main_page()));
}

TEST_F(AppTest, AnUnreadableSettingsFileStartsTheApplicationOnDefaultsWithOneWarning) {
  // A folder at the file's path cannot be read as a file even by a privileged user, whom a mere
  // change of permissions would not stop.
  std::filesystem::create_directories(platform::prefs::default_preferences_file());  // a folder in its place
  std::vector<std::string> warnings;
  // The sink must be in place before App is constructed to catch what is logged during start-up.
  // It writes into `warnings`, which is declared first and therefore outlives it.
  platform::log::ScopedSink sink([&](platform::log::Level level, std::string_view text) {
    if (level == platform::log::Level::Warning) {
      warnings.emplace_back(text);
    }
  });
  App app;
  EXPECT_TRUE(std::dynamic_pointer_cast<LoginPage>(app.main_page()));
  EXPECT_EQ(warnings.size(), 1u);
}

TEST_F(AppTest, TheItemStoreIsRegisteredWithTheServiceLocator) {
  // The fixture resets the locator, so nothing found here shows that the registration checked
  // below comes from this App and not from an earlier test.
  EXPECT_EQ(ui::DependencyService::get<IItemStore>(), nullptr);
  App app;
  EXPECT_NE(ui::DependencyService::get<IItemStore>(), nullptr);
}

TEST_F(AppTest, TheResourcesHoldTheColoursFontSizesAndStylesInOrder) {
  App app;
  // Compared as a whole sequence, so a resource added, renamed or moved in the markup needs the
  // same change here and in the count: 25 colours, 12 font sizes, one named style and two implicit
  // styles make 40.
  const std::vector<std::string> expected = {
      "PrimaryColor", "PinkColor", "PaleGreenColor", "TealColor", "NamedColor", "BodyTextColor",
      "LightGrayColor", "MediumGrayColor", "DarkGreenColor", "WhiteColor", "GroupedBackgroundColor",
      "SlateGrayColor", "BadgeColor", "CyanColor", "DialogTextColor", "DimGrayColor", "BorderGrayColor",
      "PaleGrayColor", "MutedTextColor", "SmokeColor", "PaleYellowColor", "PageBackgroundColor",
      "BarTextColor", "RedColor", "CrimsonColor", "FontSize1", "FontSize2", "FontSize3", "FontSize4",
      "FontSize5", "FontSize6", "FontSize7", "FontSize8", "FontSize9", "FontSize10", "FontSize11",
      "FontSize12", "ButtonStyle",
      // Implicit styles are kept under their target type's name.
      "Platform.Ui.NavigationPage", "Platform.Ui.ContentPage"};
  EXPECT_EQ(app.resources()->count(), 40);
  EXPECT_EQ(app.resources()->keys(), expected);

  EXPECT_EQ(color(app, "PrimaryColor"), ui::Color::from_hex("#51A54D"));
  EXPECT_EQ(color(app, "BodyTextColor"), ui::Color::from_hex("#4E4E4E"));
  EXPECT_EQ(color(app, "PageBackgroundColor"), ui::Color::from_hex("#EFEFF4"));
  EXPECT_EQ(color(app, "CrimsonColor"), ui::Color::from_hex("#DC143C"));
  EXPECT_EQ(color(app, "NamedColor"), ui::Color::Gainsboro);
  EXPECT_NE(color(app, "NamedColor"), kSharedColor);
}

TEST_F(AppTest, FontSizesFollowTheRunningPlatform) {
  App app;
  // The resource is the whole per-platform table, not a number: value() picks by the running
  // platform and get() asks for a named one. FontSize10 is 12 on both iOS and Android and could
  // not show which was picked; FontSize5, with 22 on iOS against 20 on Android, does.
  auto size10 = resource(app, "FontSize10").as<std::shared_ptr<ui::OnPlatform<double>>>();
  ASSERT_TRUE(size10);
  EXPECT_TRUE(size10->has_values());
  EXPECT_EQ(size10->value(), 12.0);
  EXPECT_EQ(size10->get(ui::kPlatformAndroid), 12.0);
  EXPECT_EQ(size10->get(ui::kPlatformWinPhone), 14.0);
  auto size5 = resource(app, "FontSize5").as<std::shared_ptr<ui::OnPlatform<double>>>();
  EXPECT_EQ(size5->value(), 22.0);
  EXPECT_EQ(size5->get(ui::kPlatformAndroid), 20.0);
}

TEST_F(AppTest, TheButtonStyleSetsItsValuesInOrderFromTheResources) {
  App app;
  auto style = resource(app, "ButtonStyle").as<std::shared_ptr<ui::Style>>();
  ASSERT_TRUE(style);
  // Addresses are compared because a type is described by one shared object, so the same address
  // means the same type.
  EXPECT_EQ(&style->target_type(), &platform::rtti::type_of<ui::Button>());
  auto setters = style->setters().to_vector();
  // Has to stop the test on a mismatch: the loop indexes `properties` by the number of setters and
  // would run past its end if there were more than six.
  ASSERT_EQ(setters.size(), 6u);
  const std::vector<std::string> properties = {"VerticalOptions", "BackgroundColor", "TextColor",
                                               "FontSize",        "CornerRadius",    "HeightRequest"};
  for (std::size_t i = 0; i < setters.size(); ++i) {
    EXPECT_EQ(setters[i]->property()->name(), properties[i]);
  }

  // The button belongs to no page, so the style must bring its values along without a search up
  // the element tree. The background comes out as #51A54D, the value of PrimaryColor.
  ui::Button button;
  button.set_style(style);
  EXPECT_EQ(button.vertical_options(), ui::LayoutOptions::Center);
  EXPECT_EQ(button.background_color(), ui::Color::from_hex("#51A54D"));
  EXPECT_EQ(button.text_color(), ui::Color::from_hex("#FFFFFF"));
  EXPECT_EQ(button.font_size(), 16.0);
  EXPECT_EQ(button.corner_radius(), 5);
  EXPECT_EQ(button.height_request(), 40.0);
}

TEST_F(AppTest, ImplicitStylesColourNavigationBarsAndPageBackgrounds) {
  App app;
  auto plain = std::make_shared<ui::ContentPage>();
  auto navigation = std::make_shared<ui::NavigationPage>(plain);
  // The colours are read only after this call, once the stack and its page hang under the
  // application whose resources hold the implicit styles.
  app.set_main_page(navigation);
  EXPECT_EQ(navigation->bar_background_color(), ui::Color::from_hex("#51A54D"));
  EXPECT_EQ(navigation->bar_text_color(), ui::Color::from_hex("#FFFFFF"));
  EXPECT_EQ(plain->background_color(), ui::Color::from_hex("#EFEFF4"));

  // A stack's own bar colours win over the style.
  auto own = std::make_shared<ui::NavigationPage>(std::make_shared<ui::ContentPage>());
  // Only the text colour is set on the stack itself. Precedence goes property by property, so the
  // bar background below still comes from the style.
  own->set_bar_text_color(kSharedColor);
  app.set_main_page(own);
  EXPECT_EQ(own->bar_text_color(), kSharedColor);
  EXPECT_EQ(own->bar_background_color(), ui::Color::from_hex("#51A54D"));
}

TEST_F(AppTest, TheLinkStartsOnceWhileTheResourcesAreBuiltBeforeTheFirstPage) {
  App app;
  // Stops the test when nothing was recorded, as front() on an empty vector is undefined.
  ASSERT_EQ(link_starts().size(), 1u);
  // The recorder leaves -1 when there is no current application, so 40 shows both that App was
  // already the current one and that its last resource was in place when the link started.
  EXPECT_EQ(link_starts().front().resource_count, 40);
  EXPECT_FALSE(link_starts().front().had_main_page);
  EXPECT_EQ(livelink::PageAttachedProperty::Get(app), "Enabled");
}

TEST_F(AppTest, OutsideTheKnownPlatformsTheLinkDoesNotStart) {
  // Replaces the iOS setting made by the fixture and must come before App is constructed, since
  // the link's start is decided during construction. The resources do not depend on it and still
  // number 40.
  ui::Device::set_runtime_platform("WinPhone");
  App app;
  EXPECT_TRUE(link_starts().empty());
  EXPECT_EQ(app.resources()->count(), 40);
}

TEST_F(AppTest, CompiledAndRunTimeBuildsGiveTheSameApplication) {
  // Built before a markup provider is set, so this one comes from the compiled form and serves as
  // the reference.
  App compiled;
  auto bytes = platform::files::find_embedded_resource(kSharedModuleName, "App.xml");
  ASSERT_TRUE(bytes);
  std::string markup(reinterpret_cast<const char*>(bytes->data()), bytes->size());
  int provided = 0;
  // Answers for App alone; the other types asked about get no run-time markup. The count shows
  // that the loader really asked, as without it two compiled builds would compare equal and prove
  // nothing.
  platform::markup::MarkupLoader::set_markup_text_provider([&](const platform::rtti::Type* type) {
    ++provided;
    return type == &platform::rtti::type_of<App>() ? std::optional<std::string>(markup) : std::nullopt;
  });
  App loaded;
  // The provider refers to `markup` and `provided`, which end with this test body, before the
  // fixture's destructor clears the loader. It is therefore removed here.
  platform::markup::MarkupLoader::set_markup_text_provider({});
  EXPECT_GT(provided, 0);
  EXPECT_EQ(platform::markup::testing::first_difference(compiled, loaded), std::nullopt);
  EXPECT_EQ(loaded.resources()->count(), 40);
  EXPECT_EQ(livelink::PageAttachedProperty::Get(loaded), "Enabled");
}

TEST_F(AppTest, RemoteServiceIsOneObject) {
  // Comparing addresses shows that both calls hand out the same object and not equal copies.
  EXPECT_EQ(&App::RemoteService(), &App::RemoteService());
}

}  // namespace
}  // namespace varrowick
