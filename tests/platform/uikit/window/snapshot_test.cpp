#include "platform/uikit/window/snapshot.h"

#include <gtest/gtest.h>

#include "platform/dialogs/dialog_service.h"
#include "platform/tasks/detached.h"
#include "platform/uikit/window/testing/snapshot_match.h"
#include "tests/platform/uikit/window/support/window_fixture.h"

namespace platform::uikit::window::testing {
namespace {

const std::filesystem::path kReferences =
    std::filesystem::path(VARROWICK_SOURCE_DIR) / "tests/platform/uikit/window/snapshots";

class SnapshotTest : public WindowFixture {};

TEST_F(SnapshotTest, Look) {
  ASSERT_EQ(write_snapshot(*screen, "/tmp/gallery.png", 1.0), "");
  ASSERT_EQ(write_snapshot(*screen, "/tmp/gallery2.png", 2.0), "");
  tasks::start_detached(gallery->page->display_alert("Submitted", "The count of Row 1 was saved.", "OK"),
                        "alert");
  dialogs::DialogService::instance().show_loading("Loading");
  ASSERT_EQ(write_snapshot(*screen, "/tmp/gallery3.png", 1.0), "");
}

}  // namespace
}  // namespace platform::uikit::window::testing
