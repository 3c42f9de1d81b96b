// Frame application and the page-tree update without the link: frames of several records, markup for a
// page that is not in front, for a base type of the page and for a pop-up, a page reached twice, the
// reset of listed properties, shells with fewer items, and the transfers and alert text of the navigation
// helper.

#include "livelink/update/payload_service.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "livelink/navigation/navigation_helper.h"
#include "livelink/navigation/navigation_names.h"
#include "platform/errors/errors.h"
#include "platform/popup/popup_page.h"
#include "platform/rtti/builder.h"
#include "platform/ui/elements/resource_dictionary.h"
#include "platform/ui/layouts/grid.h"
#include "platform/ui/layouts/stack_layout.h"
#include "platform/ui/pages/master_detail_page.h"
#include "tests/livelink/update/support/update_fixture.h"

namespace tests::update {

// A pop-up page type of its own, so that markup registered for it reaches no other test.
class NotePopup : public platform::popup::PopupPage {
  PLATFORM_RTTI_OBJECT(NotePopup)
};

PLATFORM_RTTI_REGISTER(NotePopup, "Tests.Update.NotePopup", kModule) {
  type.base<platform::popup::PopupPage>().constructor();
}

// A dictionary type of the tests' own to merge into a page's resources; it counts how often it is made.
class NoteColours : public ui::ResourceDictionary {
  PLATFORM_RTTI_OBJECT(NoteColours)
 public:
  NoteColours() { ++made_; }
  static inline int made_ = 0;
};

PLATFORM_RTTI_REGISTER(NoteColours, "Tests.Update.NoteColours", kModule) {
  type.base<ui::ResourceDictionary>().constructor();
}

namespace {

using platform::rtti::Value;
using varrowick::livelink::NavigationHelper;
using varrowick::livelink::PayloadService;
using varrowick::livelink::PeerFrameRecord;
using varrowick::livelink::PeerFrameRecords;

PeerFrameRecord record(std::string name, const std::string& data,
                       std::optional<std::string> extra = std::nullopt) {
  PeerFrameRecord record;
  record.Name = std::move(name);
  record.Data.assign(data.begin(), data.end());
  record.ExtraText = std::move(extra);
  return record;
}

void Apply(PeerFrameRecords records) {
  PayloadService::ApplyFrame(records);
}

TEST_F(UpdateTest, AFrameOfSeveralRecordsStoresEachPayloadAndChangesNothingOnScreen) {
  show_note_page();
  auto content = page_->content();
  Apply(
      {record("Tests.Update.Twice", "<Label Text=\"first\" x:Name=\"A\" xmlns:x=\"urn:varrowick:markup\" />"),
       record("tests.update.TWICE", "<Label Text=\"second\" />"), record("Notes.TXT", "<not markup"),
       record("Tests.Update.NotePage", note_markup("Stored only"))});

  // Names are kept lower-cased: the second record replaced the first.
  auto twice = PayloadService::TryGetPayload("Tests.Update.Twice");
  ASSERT_TRUE(twice);
  EXPECT_NE(twice->Text.find("second"), std::string::npos);
  EXPECT_TRUE(twice->RecordedValues.empty());
  // A text that is not markup is kept as it came, even malformed.
  auto notes = PayloadService::TryGetPayload("notes.txt");
  ASSERT_TRUE(notes);
  EXPECT_EQ(notes->Text, "<not markup");
  EXPECT_TRUE(notes->RecordedValues.empty());
  EXPECT_EQ(PayloadService::Payloads().count("tests.update.notepage"), 1U);

  EXPECT_EQ(page_->content(), content);
  EXPECT_EQ(navigation_->opacity(), 1.0);
}

TEST_F(UpdateTest, MarkupForAPageNotInFrontIsUsedTheNextTimeSuchAPageIsBuilt) {
  // The application's shape: a side menu beside a stack, a label page in front.
  auto shown = std::make_shared<LabelPage>();
  navigation_ = std::make_shared<ui::NavigationPage>(shown);
  auto main_page = std::make_shared<ui::MasterDetailPage>();
  main_page->set_master(std::make_shared<ui::ContentPage>());
  main_page->set_detail(navigation_);
  screen_.show(main_page);
  Apply({record("Tests.Update.NotePage", note_markup("Built from the frame"))});

  // Nothing showed the type: the page in front was reloaded without markup, in place; the stack and the
  // main page are the ones the user had.
  EXPECT_EQ(app_->main_page(), main_page);
  EXPECT_EQ(main_page->detail(), navigation_);
  EXPECT_EQ(navigation_->current_page(), shown);
  auto built = std::make_shared<NotePage>();
  EXPECT_EQ(built->Caption->text(), "Built from the frame");
}

TEST_F(UpdateTest, TheListedPropertiesAreResetAttachedOnesIncludedBeforeTheNewMarkupLoads) {
  show_note_page();
  ui::NavigationPage::set_has_navigation_bar(*page_, false);
  page_->set_background_color(ui::Color::from_hex("#FF0000"));
  const std::string extra = "Title, ,NavigationPage.HasNavigationBar,NoSuchProperty";

  // The new markup sets no title: without the reset, the old one would stay.
  Apply({record("Tests.Update.NotePage", note_markup("Reset caption"), extra)});

  EXPECT_EQ(page_->Caption->text(), "Reset caption");
  EXPECT_EQ(page_->title(), "");
  EXPECT_TRUE(ui::NavigationPage::has_navigation_bar(*page_));
  // Properties not listed keep their values.
  EXPECT_EQ(page_->background_color(), ui::Color::from_hex("#FF0000"));
  EXPECT_EQ(PayloadService::GetExtraText("Tests.Update.NotePage"), extra);
}

TEST_F(UpdateTest, APageReachedTwiceIsRebuiltOnce) {
  // The note page is a logical child of its stack and also on the stack's navigation: two ways in.
  show_note_page();
  Apply({record("Tests.Update.NotePage", note_markup("Once"))});
  EXPECT_EQ(page_->Caption->text(), "Once");
  EXPECT_EQ(page_->reloads, 1);
}

TEST_F(UpdateTest, APageRebuiltInPlaceNamesItselfWithoutKeepingItselfAlive) {
  auto page = std::make_shared<NotePage>();
  ASSERT_TRUE(NavigationHelper::RebuildPage(page, std::nullopt));
  EXPECT_EQ(page->Root, page);
  std::weak_ptr<NotePage> weak = page;
  page.reset();
  EXPECT_TRUE(weak.expired());
}

TEST_F(UpdateTest, MarkupForABaseTypeRebuildsThePageAndIsNotKeptForThePagesOwnType) {
  auto registered_for_note_pages = [] {
    const auto& by_type = NavigationHelper::MarkupByType();
    auto found = by_type.find(&platform::rtti::type_of<NotePage>());
    return found == by_type.end() ? std::nullopt : std::optional<std::string>(found->second);
  };
  const auto registered_before = registered_for_note_pages();
  screen_.show(page_);
  Apply({record("Platform.Ui.ContentPage", note_markup("From the base type"))});
  EXPECT_EQ(page_->reloads, 1);
  EXPECT_EQ(registered_for_note_pages(), registered_before);
}

TEST_F(UpdateTest, APopUpPageIsFoundAboveTheMainPageAndTheMainPageStays) {
  show_note_page();
  auto label = std::make_shared<ui::Label>();
  auto popup = std::make_shared<NotePopup>();
  popup->set_content(label);
  loop_.run_until_complete(platform::popup::PopupNavigation::instance().push_async(popup, false));
  Apply({record("Tests.Update.NotePopup", R"(<ContentPage xmlns="urn:varrowick:ui" />)")});
  platform::popup::PopupNavigation::instance().clear();
  // The pop-up was rebuilt (its fresh instance has no content); finding it, the update left the main page.
  EXPECT_NE(popup->content(), label);
  EXPECT_EQ(page_->reloads, 0);
}

TEST_F(UpdateTest, AMergedDictionaryOfTheNamedTypeIsMadeAfreshAndItsMarkupOwnerRebuilt) {
  show_note_page();
  page_->resources()->merged_dictionaries()->add(std::make_shared<NoteColours>());
  const int made = NoteColours::made_;
  Apply({record("Tests.Update.NoteColours", R"(<ResourceDictionary xmlns="urn:varrowick:ui" />)")});
  EXPECT_EQ(NoteColours::made_, made + 1);
  // The page is the dictionary's markup owner: rebuilt once, and the update was found there.
  EXPECT_EQ(page_->reloads, 1);
}

TEST_F(UpdateTest, ARebuildWithoutMarkupTakesTheToolbarItemsOfTheFreshPageEvenWhenItHasNone) {
  show_note_page();
  ASSERT_EQ(page_->toolbar_items().count(), 1);
  // The note page's markup from now on sets no toolbar items; a frame for a type that nothing shows
  // rebuilds the page in front from it.
  std::vector<std::string> names;
  NavigationHelper::SetMarkupForName("Tests.Update.NotePage", varrowick::livelink::XmlRewriter::Rewrite(
                                                                  R"(<ContentPage xmlns="urn:varrowick:ui"
        xmlns:x="urn:varrowick:markup" x:Class="Tests.Update.NotePage" x:Name="Root">
        <Label x:Name="Caption" Text="No toolbar" /></ContentPage>)",
                                                                  names));
  Apply({record("Tests.Update.ShownNowhere", "<ContentPage />")});
  EXPECT_EQ(page_->reloads, 1);
  EXPECT_EQ(page_->Caption->text(), "No toolbar");
  EXPECT_EQ(page_->toolbar_items().count(), 0);
}

TEST_F(UpdateTest, APageWithoutAParameterlessConstructorTakesTheMarkupItself) {
  auto plain = std::make_shared<PlainPage>();
  screen_.show(plain);
  ASSERT_FALSE(NavigationHelper::Reload(
      plain, R"(<ContentPage xmlns="urn:varrowick:ui"><Label Text="Loaded" /></ContentPage>)"));
  EXPECT_NE(screen_.dump().find("Loaded"), std::string::npos);
  EXPECT_EQ(app_->main_page(), plain);
}

TEST_F(UpdateTest, AFreshShellWithFewerItemsKeepsItsDefaultItem) {
  auto shell = std::make_shared<NoteShell>();
  screen_.show(shell);
  shell->set_current_item(shell->items().at(2));
  NoteShell::item_count_ = 2;
  Apply({record("Tests.Update.NoteShell", "<Shell />")});
  NoteShell::item_count_ = 3;

  auto fresh = std::dynamic_pointer_cast<NoteShell>(app_->main_page());
  ASSERT_TRUE(fresh);
  EXPECT_NE(fresh, shell);
  EXPECT_EQ(fresh->items().index_of(fresh->current_item()), 0);
}

TEST_F(UpdateTest, GridChildrenKeepTheirRowsColumnsAndSpansWhenTheyMove) {
  auto source = std::make_shared<ui::Grid>();
  auto target = std::make_shared<ui::Grid>();
  auto wide = std::make_shared<ui::Label>();
  auto low = std::make_shared<ui::Label>();
  source->add(wide, 0, 2, 0, 1);
  source->add(low, 1, 2);
  target->add(std::make_shared<ui::Label>(), 0, 0);

  NavigationHelper::MoveGridChildren(source, target);

  EXPECT_EQ(source->children().count(), 0);
  ASSERT_EQ(target->children().count(), 2);
  EXPECT_EQ(target->children().at(0), wide);
  EXPECT_EQ(ui::Grid::column_span(*wide), 2);
  EXPECT_EQ(ui::Grid::row(*low), 2);
  EXPECT_EQ(ui::Grid::column(*low), 1);
  EXPECT_EQ(wide->parent(), target.get());
}

TEST_F(UpdateTest, TheTreeHelpersFollowParentLinksAndVisitChildrenDepthFirst) {
  // outer [ inner [ a, b ], c ]
  auto outer = std::make_shared<ui::StackLayout>();
  auto inner = std::make_shared<ui::StackLayout>();
  auto a = std::make_shared<ui::Label>();
  auto b = std::make_shared<ui::Label>();
  auto c = std::make_shared<ui::Label>();
  inner->children().add(a);
  inner->children().add(b);
  outer->children().add(inner);
  outer->children().add(c);

  std::vector<Value> walked;
  for (const Value& element : PayloadService::Descendants(outer)) {
    walked.push_back(element);
  }
  EXPECT_EQ(walked, (std::vector<Value>{inner, a, b, c}));
  EXPECT_EQ(PayloadService::GetAncestors(b), (std::vector<Value>{inner, outer}));
  EXPECT_EQ(PayloadService::FindRoot(b), Value(outer));
  // An overriding parent wins over the real one.
  auto elsewhere = std::make_shared<ui::StackLayout>();
  c->set_parent_override(elsewhere.get());
  EXPECT_EQ(PayloadService::FindRoot(c), Value(elsewhere));
  // Each element gives way to its nearest ancestor among the items; other items stay as they are.
  const Value text(std::string("not an element"));
  EXPECT_EQ(PayloadService::NearestListedAncestors({a, inner, b, text}), (std::vector<Value>{inner, text}));
}

TEST_F(UpdateTest, DecodeKeepsThePlainTextWhenTheRewriteRefusesIt) {
  const std::string malformed = "<Label Text=\"x\">";
  auto payload = PayloadService::Decode(std::vector<std::uint8_t>(malformed.begin(), malformed.end()));
  EXPECT_EQ(payload->Text, malformed);
  const std::string named = "<Label xmlns:x=\"urn:varrowick:markup\" x:Name=\"A\" />";
  payload = PayloadService::Decode(std::vector<std::uint8_t>(named.begin(), named.end()));
  EXPECT_EQ(payload->RecordedValues, std::vector<std::string>{"A"});
}

TEST_F(UpdateTest, TheErrorAlertListsTheMessagesOnePerLine) {
  show_note_page();
  // A failure inside a method invoked by name, as the run-time wraps it.
  auto wrapped = [] {
    try {
      try {
        throw std::runtime_error("inner message");
      } catch (...) {
        throw platform::TargetInvocationError();
      }
    } catch (...) {
      return std::current_exception();
    }
  };
  struct Case {
    std::exception_ptr failure;
    std::string message;
  };
  // std::throw_with_nested makes an outer failure that carries the inner one.
  auto with_inner = [] {
    try {
      try {
        throw std::runtime_error("inner message");
      } catch (...) {
        std::throw_with_nested(std::runtime_error("outer message"));
      }
    } catch (...) {
      return std::current_exception();
    }
  };
  const Case cases[] = {
      {wrapped(), "\ninner message"},
      {with_inner(), "outer message\ninner message"},
  };
  for (const Case& c : cases) {
    NavigationHelper::ShowError({}, c.failure);
    ASSERT_TRUE(screen_.alert());
    EXPECT_EQ(screen_.alert()->message, c.message);
    screen_.answer_alert();
    loop_.run_until([] { return false; }, 20ms);
  }
}

}  // namespace
}  // namespace tests::update
