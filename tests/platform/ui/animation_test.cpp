/*
 * Runs opacity fades on a page in real time and checks the values on the way, the final value and
 * the result, which is false for a fade that reached its target and true for one cut short. With a
 * main loop a fade takes its given time; without one it finishes during the call.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <vector>

#include "platform/tasks/main_loop.h"
#include "platform/ui/pages/page.h"

namespace platform::ui {
namespace {

using namespace std::chrono_literals;

class AnimationTest : public ::testing::Test {
 protected:
  tasks::MainLoop loop_;
};

TEST_F(AnimationTest, AFadeRisesStepByStepAndEndsExactlyAtItsTarget) {
  auto page = std::make_shared<ContentPage>();
  page->set_opacity(0);
  std::vector<double> seen;
  page->add_property_changed(std::make_shared<const PropertyChangedHandler>(
      [&](rtti::Object& sender, const PropertyChangedEventArgs& args) {
        if (args.property_name() == "Opacity") {
          seen.push_back(static_cast<VisualElement&>(sender).opacity());
        }
      }));
  auto started = std::chrono::steady_clock::now();
  auto fade = page->fade_to(1.0, 500ms);
  EXPECT_FALSE(fade.is_completed());
  EXPECT_FALSE(loop_.run_until_complete(fade));
  EXPECT_GE(std::chrono::steady_clock::now() - started, 500ms);
  EXPECT_EQ(page->opacity(), 1.0);
  // Two or more notices show that the opacity passed through a value in between and did not jump.
  ASSERT_GE(seen.size(), 2u);
  EXPECT_TRUE(std::is_sorted(seen.begin(), seen.end()));
  EXPECT_EQ(seen.back(), 1.0);
}

TEST_F(AnimationTest, ANewFadeCutsTheRunningOneShort) {
  auto page = std::make_shared<ContentPage>();
  auto first = page->fade_to(0.0, 1000ms);
  auto second = page->fade_to(0.5, 50ms);
  EXPECT_FALSE(loop_.run_until_complete(second));
  // Already cut short when the second fade began, so it does not need its 1000 ms.
  EXPECT_TRUE(loop_.run_until_complete(first));
  EXPECT_EQ(page->opacity(), 0.5);
}

TEST(AnimationWithoutLoopTest, WithoutAMainLoopTheOpacityJumpsToTheTarget) {
  auto page = std::make_shared<ContentPage>();
  auto fade = page->fade_to(0.25, 350ms);
  ASSERT_TRUE(fade.is_completed());
  EXPECT_FALSE(fade.get());
  EXPECT_EQ(page->opacity(), 0.25);
}

}  // namespace
}  // namespace platform::ui
