/*
 * Checks that showing and hiding the loading indicator moves its state, its counts and its change
 * event together.
 */
#include "platform/dialogs/dialog_service.h"

#include <gtest/gtest.h>

namespace platform {
namespace {

TEST(DialogsTest, OneLoadingIndicatorShownWithTheDefaultsAndHidden) {
  auto& dialogs = dialogs::DialogService::instance();
  // The service is shared by the whole process, so earlier counts must go before exact numbers are
  // checked.
  dialogs.reset();
  int changes = 0;
  ui::ScopedSubscription<ui::EventArgs> watch(dialogs.loading_changed,
                                              [&](rtti::Object&, const ui::EventArgs&) { ++changes; });
  dialogs.show_loading();
  EXPECT_TRUE(dialogs.is_loading());
  EXPECT_FALSE(dialogs.loading().title);
  EXPECT_FALSE(dialogs.loading().mask);
  dialogs.hide_loading();
  EXPECT_FALSE(dialogs.is_loading());
  EXPECT_EQ(dialogs.show_count(), 1u);
  EXPECT_EQ(dialogs.hide_count(), 1u);
  EXPECT_EQ(changes, 2);
}

}  // namespace
}  // namespace platform
