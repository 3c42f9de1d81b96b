// A compiled unit's steps: its first build runs each step as it is resolved, later builds run the steps
// kept; every build makes the same tree, and a step that does not resolve fails every build at its
// position.

#include <gtest/gtest.h>

#include <string_view>

#include "platform/markup/compiled_unit.h"
#include "platform/markup/testing/tree_comparison.h"
#include "platform/ui/binding/binding.h"
#include "platform/ui/layouts/stack_layout.h"
#include "platform/ui/pages/page.h"
#include "platform/ui/views/text_views.h"

namespace tests::markup {
namespace {

namespace mk = platform::markup;
namespace mc = platform::markup::compiled;
namespace ui = platform::ui;
using namespace std::string_view_literals;

// <StackLayout>
//   <Label Text="Hello" TextColor="#FF0000" />
//   <Label Text="{Binding Title}" />
// </StackLayout>
// as the cells of a data template, in the tables markupc writes.
constexpr std::string_view kStackLayoutNames[] = {"Platform.Ui.StackLayout"sv};
constexpr std::string_view kLabelNames[] = {"Platform.Ui.Label"sv};
constexpr mc::TypeText kTypes[] = {{"StackLayout"sv, kStackLayoutNames}, {"Label"sv, kLabelNames}};
constexpr mc::Declaration kDeclarations[] = {{""sv, "urn:varrowick:ui"sv}};
constexpr mc::ScopeText kScopes[] = {{.declarations = kDeclarations}};
constexpr mc::PageText kPage{kScopes};

constexpr int kParents[] = {-1, 0, 0, 2};
constexpr mc::CreationText kCreations[] = {
    {.object = 0, .type = &kTypes[0], .position = {1, 1}},
    {.object = 1, .type = &kTypes[1], .position = {2, 3}},
    {.object = 2, .type = &kTypes[1], .position = {3, 3}},
    {.object = 3, .kind = mk::CreateKind::Binding, .path = "Title"sv, .position = {3, 16}},
};
constexpr mc::AssignmentText kAssignments[] = {
    {.target = 1, .member = {.name = "Text"sv}, .value = {.text = "Hello"sv}, .position = {2, 10}},
    {.target = 1, .member = {.name = "TextColor"sv}, .value = {.text = "#FF0000"sv}, .position = {2, 23}},
    {.member = {.kind = mk::MemberKind::Content}, .value = {.kind = mk::ValueKind::Object, .object = 1}},
    {.target = 2,
     .member = {.name = "Text"sv},
     .value = {.kind = mk::ValueKind::Binding, .object = 3},
     .position = {3, 10}},
    {.member = {.kind = mk::MemberKind::Content}, .value = {.kind = mk::ValueKind::Object, .object = 2}},
};
constexpr mc::UnitText kUnit{.parents = kParents, .creations = kCreations, .assigns = kAssignments};

// The same with a member the label does not have, at line 7.
constexpr mc::AssignmentText kMisspelt[] = {
    {.target = 1, .member = {.name = "Txet"sv}, .value = {.text = "Hello"sv}, .position = {7, 3}},
};
constexpr mc::UnitText kMisspeltUnit{.parents = kParents, .creations = kCreations, .assigns = kMisspelt};

platform::rtti::ObjectPtr build_cells(mc::UnitSteps& steps) {
  mk::Build build = mk::Build::for_cell(kParents, {}, mk::ObjectRef());
  steps.run(build, platform::rtti::type_of<ui::ContentPage>());
  return build.root();
}

TEST(CompiledUnitTest, TheFirstBuildAndTheBuildsOfKeptStepsMakeTheSameTree) {
  mc::UnitSteps steps(kPage, kUnit, {}, false);
  auto first = build_cells(steps);   // resolved and run at once
  auto second = build_cells(steps);  // resolved, kept and run
  auto third = build_cells(steps);   // run as kept

  auto* layout = dynamic_cast<ui::StackLayout*>(first.get());
  ASSERT_NE(layout, nullptr);
  ASSERT_EQ(layout->logical_children().size(), 2u);
  auto* label = dynamic_cast<ui::Label*>(layout->logical_children().front().get());
  ASSERT_NE(label, nullptr);
  EXPECT_EQ(label->text(), "Hello");
  for (const auto& later : {second, third}) {
    EXPECT_NE(later, first);
    EXPECT_EQ(mk::testing::first_difference(*first, *later), std::nullopt);
  }
}

TEST(CompiledUnitTest, AStepThatDoesNotResolveFailsEveryBuildAtItsPosition) {
  mc::UnitSteps steps(kPage, kMisspeltUnit, {}, false);
  for (int build = 0; build < 2; ++build) {
    try {
      build_cells(steps);
      ADD_FAILURE() << "build " << build << " did not fail";
    } catch (const mk::MarkupError& error) {
      EXPECT_EQ(error.line(), 7) << error.what();
      EXPECT_EQ(error.column(), 3);
      EXPECT_NE(std::string(error.what()).find("Txet"), std::string::npos) << error.what();
    }
  }
}

}  // namespace
}  // namespace tests::markup
