// The main page and its side menu through the headless screen: what a signed-in start shows, what each
// menu choice opens, and signing out from the menu.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "core/data/stored_settings.h"
#include "core/views/shared_values.h"
#include "navigation/navigation_texts.h"
#include "navigation/page_types.h"
#include "navigation/pages/login_page.h"
#include "navigation/pages/main_master_detail_page.h"
#include "navigation/pages/static_pages.h"
#include "platform/errors/errors.h"
#include "platform/prefs/preferences_store.h"
#include "platform/ui/pages/navigation_page.h"
#include "platform/ui/views/image_and_box.h"
#include "tests/navigation/navigation_fixture.h"

namespace varrowick {
namespace {

namespace ui = platform::ui;
using platform::prefs::application_preferences;

// Starts the application with a stored sign-in, drives the side menu through the headless screen,
// and checks the page tree, the stored settings and the lifetimes of replaced pages. A test writes
// its settings first and then makes the application, since the first page follows from the stored
// flag. From the main page it reaches the navigation stack in the detail and the menu's entries,
// so it inspects the objects the screen works with. The menu is opened before a row, text or icon
// in it is chosen.
const ui::Color kBarGreen = ui::Color::from_hex("#51A54D");

class MenuTest : public testing::NavigationFixture {
 protected:
  // A start with the stored sign-in of `user_name` (none: no stored name).
  std::shared_ptr<MainMasterDetailPage> start_signed_in(const char* user_name = "ada") {
    auto settings = application_preferences();
    settings.set_flag(SignedInFlagKey, true);
    if (user_name != nullptr) {
      // A null name leaves the key unwritten, which is not the same as storing an empty text.
      settings.set_text(UserNameKey, user_name);
    }
    settings.set_text(RequestValueKey, "token-ada");
    // The settings must be in place by now: the application chooses its first page from the stored
    // flag as it is made.
    start_app();
    // Null when the application started with another page, so tests assert the result before using
    // it.
    return main_page_as<MainMasterDetailPage>();
  }
  // Null when the detail is not a navigation page.
  static std::shared_ptr<ui::NavigationPage> detail_stack(const MainMasterDetailPage& page) {
    return std::dynamic_pointer_cast<ui::NavigationPage>(page.detail());
  }
  // Requires the menu's binding context to be a MenuViewModel. The collection is shared with the
  // menu, so a change to one of its entries also changes what choosing that row does.
  static std::shared_ptr<MenuEntryCollection> entries(const MainMasterDetailPage& page) {
    return std::dynamic_pointer_cast<MenuViewModel>(page.Menu->binding_context().object())->MenuEntries();
  }
};

TEST_F(MenuTest, ASignedInStartShowsTheItemListInTheGreenStackBesideTheMenu) {
  auto page = start_signed_in();
  ASSERT_TRUE(page);
  EXPECT_EQ(page->master(), page->Menu);
  auto stack = detail_stack(*page);
  ASSERT_TRUE(stack);
  ASSERT_EQ(stack->page_stack().size(), 1u);
  // Types are compared by the address of their descriptor, and the item list is looked up by name,
  // so its header is not needed here.
  EXPECT_EQ(&stack->page_stack().front()->runtime_type(), find_page_type(kItemsPageTypeName));
  EXPECT_EQ(stack->bar_background_color(), kBarGreen);
  EXPECT_EQ(stack->bar_text_color(), kSharedColor);
  EXPECT_FALSE(page->is_presented());

  ASSERT_TRUE(screen_.open_menu());
  EXPECT_EQ(page->Menu->UserNameLabel->text(), "ada");
  EXPECT_EQ(page->Menu->title(), kMenuPageTitle);
  EXPECT_TRUE(screen_.find_text(kMenuHeaderText));
  // Exactly the three entries, in order, each with its icon left of its title.
  const std::string dump = screen_.dump();
  // Each search begins at the title found before it, so an entry out of order is not found. The
  // scan icon, for example, counts only after the item list's title.
  std::size_t at = 0;
  for (auto [icon, title] : {std::pair{kItemListIcon, kItemListText}, std::pair{kScanIcon, kScanMenuText},
                             std::pair{kStaticPageIcon, kStaticPageMenuText}}) {
    const auto icon_at = dump.find("image file:" + std::string(icon), at);
    const auto title_at = dump.find("label \"" + std::string(title) + "\"", at);
    ASSERT_NE(icon_at, std::string::npos) << icon << "\n" << dump;
    ASSERT_NE(title_at, std::string::npos) << title << "\n" << dump;
    EXPECT_LT(icon_at, title_at);
    at = title_at;
  }
  EXPECT_EQ(entries(*page)->count(), 3);
}

TEST_F(MenuTest, EachEntryOpensAFreshPageInAPlainNewStackTitledByTheEntryAndHidesTheMenu) {
  auto page = start_signed_in();
  ASSERT_TRUE(page);
  const auto menu_entries = entries(*page);
  ASSERT_EQ(menu_entries->count(), 3);
  // The first entry too: it replaces the item list shown with a new one.
  for (int row = 0; row < 3; ++row) {
    SCOPED_TRACE(row);
    const auto entry = menu_entries->at(row);
    ASSERT_TRUE(entry->TargetType());
    // Weak references, so that the test does not itself keep the replaced page and stack alive
    // when it checks that they are gone.
    std::weak_ptr<ui::Page> old_detail = page->detail();
    std::weak_ptr<ui::Page> old_root = detail_stack(*page)->page_stack().front();
    ASSERT_TRUE(screen_.open_menu());
    EXPECT_TRUE(page->is_presented());
    // The test does not run the main loop between this and the checks, so the swap has to be
    // complete when the call returns.
    ASSERT_TRUE(screen_.select_row(*page->Menu->MenuList, row));

    auto stack = detail_stack(*page);
    ASSERT_TRUE(stack);
    EXPECT_TRUE(old_detail.expired());
    EXPECT_TRUE(old_root.expired());
    ASSERT_EQ(stack->page_stack().size(), 1u);
    auto root = stack->page_stack().front();
    EXPECT_EQ(&root->runtime_type(), entry->TargetType());
    // The entry's title replaces the one the page gave itself.
    EXPECT_EQ(root->title(), entry->Title());
    EXPECT_EQ(screen_.shown_page(), root.get());
    // Only the implicit navigation-page style: white text on the green bar.
    EXPECT_EQ(stack->bar_background_color(), kBarGreen);
    EXPECT_EQ(stack->bar_text_color(), ui::Color::White);
    EXPECT_FALSE(page->is_presented());
    // The same menu serves the next round, which therefore starts with no row selected.
    EXPECT_TRUE(page->Menu->MenuList->selected_item().is_null());
  }
}

TEST_F(MenuTest, AnEntryWhoseTargetIsNoPageRaisesAnInvalidCastAndLeavesThePageAsItWas) {
  auto page = start_signed_in();
  ASSERT_TRUE(page);
  // A registered type with a parameterless constructor that is no page.
  entries(*page)->at(1)->SetTargetType(&platform::rtti::type_of<MenuEntry>());
  // A strong reference keeps the old detail alive, so an equal pointer afterwards means the same
  // object and not a new one at a reused address.
  const auto detail = page->detail();
  auto* shown = screen_.shown_page();
  ASSERT_TRUE(screen_.open_menu());
  // The error passes out of the row selection to the caller instead of being swallowed on the way.
  EXPECT_THROW(screen_.select_row(*page->Menu->MenuList, 1), platform::InvalidCastError);
  EXPECT_EQ(page->detail(), detail);
  EXPECT_EQ(screen_.shown_page(), shown);
  // A successful choice hides the menu; a failed one leaves it open.
  EXPECT_TRUE(page->is_presented());
  EXPECT_EQ(app_->main_page(), page);
}

TEST_F(MenuTest, TheStaticEntryShowsTheSecondStaticTextUnderTheEntrysTitle) {
  auto page = start_signed_in();
  ASSERT_TRUE(screen_.open_menu());
  ASSERT_TRUE(screen_.select_row(*page->Menu->MenuList, 2));
  ASSERT_TRUE(dynamic_cast<StaticPage2*>(screen_.shown_page()));
  EXPECT_EQ(screen_.shown_page()->title(), kStaticPageMenuText);
  EXPECT_TRUE(screen_.find_text(
      "Varrowick keeps count of your stock: find an item or scan its barcode, count it and submit."));
}

TEST_F(MenuTest, TheSignOutIconSignsOutAtOnceAndTheSignOutTextDoesNothing) {
  auto page = start_signed_in();
  std::weak_ptr<MainMasterDetailPage> weak_page = page;
  ASSERT_TRUE(screen_.open_menu());
  EXPECT_FALSE(screen_.tap_text(kSignOutText));
  EXPECT_EQ(app_->main_page(), page);

  auto* icon = screen_.find<ui::Image>([](const ui::Image& image) {
    // An image may have no source, so that is tested first. Only the end is compared, because the
    // description may carry more than the file name.
    return image.source() && image.source()->describe().ends_with(kSignOutIcon);
  });
  ASSERT_TRUE(icon);
  // The test's own reference must go first, or the old main page could not expire after the
  // sign-out.
  page.reset();
  ASSERT_TRUE(screen_.tap(*icon));
  auto login = main_page_as<LoginPage>();
  ASSERT_TRUE(login);
  EXPECT_TRUE(weak_page.expired());
  EXPECT_EQ(screen_.shown_page(), login.get());
  EXPECT_EQ(login->UserNameEntry->text(), "");
  auto settings = application_preferences();
  // The default is the opposite of the expected answer, so a missing flag would fail here. In the
  // same way \"none\" tells a missing text from one stored as empty.
  EXPECT_FALSE(settings.get_flag(SignedInFlagKey, true));
  EXPECT_EQ(settings.get_text(UserNameKey, "none"), "");
  EXPECT_EQ(settings.get_text(SignInResultKey, "none"), "");
  // Signing out leaves this value stored.
  EXPECT_EQ(settings.get_text(RequestValueKey, ""), "token-ada");
}

TEST_F(MenuTest, WithNoStoredUserNameTheLabelIsEmptyAndTheHeaderStays) {
  auto page = start_signed_in(nullptr);
  ASSERT_TRUE(page);
  ASSERT_TRUE(screen_.open_menu());
  EXPECT_EQ(page->Menu->UserNameLabel->text(), "");
  EXPECT_TRUE(screen_.find_text(kMenuHeaderText));
  EXPECT_TRUE(screen_.find<ui::BoxView>());
}

}  // namespace
}  // namespace varrowick
