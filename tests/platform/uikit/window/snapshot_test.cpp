/*
 * Draws the gallery screen of the window fixture into images and compares them with reference PNG
 * files. Further tests check the comparison itself, by making it fail on purpose, and the size of
 * a written snapshot file.
 */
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

class SnapshotTest : public WindowFixture {
 protected:
  // Redraws first so that the picture shows what the test has just changed. A mismatch does not
  // end the test, so later pictures in it are still compared.
  void expect_reference(const std::string& name, double scale) {
    redraw();
    auto image = screen_->render(scale);
    auto match = match_snapshot(image.get(), kReferences / name);
    EXPECT_TRUE(match.matches) << match.message;
  }
};

TEST_F(SnapshotTest, TheGalleryLooksAsItsReferenceAtPhoneSizeAndTwiceTheScale) {
  expect_reference("gallery.png", 1.0);
  expect_reference("gallery_scale2.png", 2.0);
}

TEST_F(SnapshotTest, AnAlertOverASelectedRowAndTheLoadingIndicatorLookAsTheirReferences) {
  gallery_->list->select_row(1);
  // Detached because the alert's task waits for an answer, which comes only with the Enter key
  // below.
  tasks::start_detached(gallery_->page->display_alert("Submitted", "The count of Row 1 was saved.", "OK"),
                        "alert");
  expect_reference("alert.png", 1.0);
  screen_->key(Key::Enter);
  dialogs::DialogService::instance().show_loading("Loading", dialogs::MaskType::Black);
  expect_reference("loading.png", 1.0);
  // The dialog service is shared by the whole process, so an indicator left showing would carry
  // over into later tests.
  dialogs::DialogService::instance().hide_loading();
}

TEST_F(SnapshotTest, ADrawingFaultFailsTheComparisonAndLeavesTheImagesForAPerson) {
  // Skips before match_snapshot is called, so the recoloured picture cannot become the reference.
  if (std::getenv("VARROWICK_UPDATE_SNAPSHOTS") != nullptr) {
    GTEST_SKIP() << "references are being written";
  }
  // A button drawn in another colour: a few thousand pixels out of a quarter million, enough to fail.
  gallery_->button->set_background_color(ui::Color::from_rgb(0x2C, 0x8C, 0x8A));
  redraw();
  auto image = screen_->render(1.0);
  auto match = match_snapshot(image.get(), kReferences / "gallery.png");
  EXPECT_FALSE(match.matches);
  // One percent of a quarter million pixels is about 2,500, which the recoloured button must
  // exceed.
  EXPECT_GT(match.differing, 0.01);
  EXPECT_TRUE(std::filesystem::exists("gallery.actual.png"));
  EXPECT_TRUE(std::filesystem::exists("gallery.diff.png"));
  // The same screen drawn again matches itself exactly.
  auto again = screen_->render(1.0);
  EXPECT_EQ(differing_share(image.get(), again.get(), 0), 0.0);
}

TEST_F(SnapshotTest, ASnapshotFileHasTheScreensSizeTimesTheScale) {
  const auto file = std::filesystem::temp_directory_path() / "varrowick_snapshot_size.png";
  screen_->resize({320, 480});
  // At scale 1.5 a width of 320 becomes 480 and a height of 480 becomes 720. Reading the file back
  // makes sense only if it was written, hence the assertion.
  ASSERT_EQ(write_snapshot(*screen_, file, 1.5), "");
  detail::SurfacePtr written(cairo_image_surface_create_from_png(file.c_str()));
  EXPECT_EQ(cairo_image_surface_get_width(written.get()), 480);
  EXPECT_EQ(cairo_image_surface_get_height(written.get()), 720);
  std::filesystem::remove(file);
  EXPECT_NE(write_snapshot(*screen_, "/nonexistent-folder/x.png"), "");
}

}  // namespace
}  // namespace platform::uikit::window::testing
