// The program as a person starts it: headless without a display, a snapshot of its first screen on
// request, a clear refusal of a malformed option.

#include <gtest/gtest.h>
#include <sys/wait.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>

#include "platform/uikit/window/detail/cairo_handles.h"
#include "platform/uikit/window/testing/snapshot_match.h"

namespace varrowick::ios {
namespace {

// The result of one run: the exit code, and standard output and error joined in one text. The
// status is -1 unless a normal exit was seen.
struct Outcome {
  int status = -1;
  std::string out;
};

// Gives each test an empty folder for the program's settings and data, so that runs do not touch
// the user's own files or each other's.
class ProgramTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // A run that ended before TearDown may have left a folder of this name. Removing one that does
    // not exist is no error.
    std::filesystem::remove_all(home_);
    std::filesystem::create_directories(home_);
  }
  void TearDown() override { std::filesystem::remove_all(home_); }

  // Runs the program without a display, with its settings and data in a fresh folder.
  Outcome run(const std::string& arguments) {
    // Unsetting both display variables makes the run headless even on a desktop. The shell splits
    // the line at spaces, so `arguments` can hold several options, and a path in it must contain
    // none.
    const std::string line = "env -u DISPLAY -u WAYLAND_DISPLAY XDG_CONFIG_HOME=" + home_.string() +
                             " XDG_DATA_HOME=" + home_.string() + " " + VARROWICK_PROGRAM + " " + arguments +
                             " 2>&1";
    Outcome result;
    // The deleter closes the pipe if an exception leaves the function early. On the normal path
    // release() gives the pointer up to pclose below, so it is closed once and its status is kept.
    std::unique_ptr<FILE, int (*)(FILE*)> pipe(popen(line.c_str(), "r"), &pclose);
    std::array<char, 512> buffer{};
    // A line longer than 511 characters comes in pieces, which the appends join again.
    while (fgets(buffer.data(), static_cast<int>(buffer.size()), pipe.get()) != nullptr) {
      result.out += buffer.data();
    }
    const int status = pclose(pipe.release());
    result.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return result;
  }

  // The process id and the test name keep test runs that overlap in separate folders.
  std::filesystem::path home_ = std::filesystem::temp_directory_path() /
                                ("varrowick-program-" + std::to_string(::getpid()) + "-" +
                                 ::testing::UnitTest::GetInstance()->current_test_info()->name());
};

TEST_F(ProgramTest, WithoutADisplayItSaysSoInOneLineThenPrintsItsFirstPage) {
  auto result = run("");
  EXPECT_EQ(result.status, 0);
  // Compares the whole output, so one extra line, even on standard error, fails the test.
  EXPECT_EQ(result.out,
            "No display found: the application runs headless.\n"
            "page LoginPage \"\"\n"
            "  image resource:Varrowick/header.png\n"
            "  label \"Varrowick\"\n"
            "  image resource:Varrowick/logo.png\n"
            "  entry \"\" placeholder \"User name\"\n"
            "  label \"\"\n"
            "  entry \"\" placeholder \"Password\" password\n"
            "  label \"\"\n"
            "  label \"Sign in\"\n");
}

TEST_F(ProgramTest, ASnapshotDrawsTheFirstScreenAtTheGivenSizeWithNoDisplay) {
  const auto file = home_ / "first.png";
  auto result = run("--snapshot " + file.string() + " --size 320x480");
  EXPECT_EQ(result.status, 0) << result.out;
  EXPECT_EQ(result.out, "");
  platform::uikit::window::detail::SurfacePtr image(cairo_image_surface_create_from_png(file.c_str()));
  ASSERT_EQ(cairo_surface_status(image.get()), CAIRO_STATUS_SUCCESS);
  EXPECT_EQ(cairo_image_surface_get_width(image.get()), 320);
  EXPECT_EQ(cairo_image_surface_get_height(image.get()), 480);
  // Painting the loaded picture onto an ARGB32 surface gives the comparison one known pixel
  // format, whatever format the PNG was loaded in.
  platform::uikit::window::detail::SurfacePtr pixels(
      cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 320, 480));
  platform::uikit::window::detail::ContextPtr context(cairo_create(pixels.get()));
  cairo_set_source_surface(context.get(), image.get(), 0, 0);
  cairo_paint(context.get());
  auto match = platform::uikit::window::testing::match_snapshot(
      pixels.get(), std::filesystem::path(VARROWICK_SOURCE_DIR) / "tests/ios/snapshots/sign_in.png");
  EXPECT_TRUE(match.matches) << match.message;
}

TEST_F(ProgramTest, AMalformedOptionIsRefusedWithTheUsage) {
  // A size of zero, an option without its value and an unknown option.
  for (const char* arguments : {"--size 0x0", "--scale", "--bogus"}) {
    auto result = run(arguments);
    EXPECT_EQ(result.status, 2) << arguments;
    EXPECT_NE(result.out.find("usage: varrowick"), std::string::npos) << result.out;
  }
}

}  // namespace
}  // namespace varrowick::ios
