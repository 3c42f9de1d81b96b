// The run script's start of a built application: with a display it starts the demo stock server on a free
// loopback port, opens the window against it and stops the server when the window closes; without one it
// starts nothing and the application prints its first page.

#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>

#include "tests/platform/uikit/window/support/xvfb.h"

namespace varrowick::testing {
namespace {

using platform::uikit::window::testing::run_on_display;
using platform::uikit::window::testing::Xvfb;

constexpr std::string_view kServerLine = "Demo stock server at http://127.0.0.1:";

std::string launch_command(const std::filesystem::path& home, const std::string& display) {
  // Each `env -u` drops a variable the calling shell may have set, so the outcome depends on the
  // arguments alone. `2>&1` is needed because popen reads standard output only.
  return "env -u VARROWICK_SERVER_URL -u WAYLAND_DISPLAY " +
         (display.empty() ? "-u DISPLAY" : "DISPLAY=" + display) +
         " XDG_CONFIG_HOME=" + (home / "config").string() + " XDG_DATA_HOME=" + (home / "data").string() +
         " " + VARROWICK_SOURCE_DIR + "/scripts/launch " + VARROWICK_BUILD_DIR + " --size 375x667 2>&1";
}

// True only when a TCP connection to the loopback port succeeds, so a port nobody listens on gives
// false.
bool accepts_connections(int port) {
  const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_port = htons(static_cast<std::uint16_t>(port));
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  const bool connected = ::connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0;
  ::close(fd);
  return connected;
}

class RunScriptTest : public ::testing::Test {
 protected:
  void SetUp() override { std::filesystem::create_directories(home_); }
  void TearDown() override { std::filesystem::remove_all(home_); }

  // The process id and test name keep tests that run at the same time out of each other's folder,
  // which TearDown deletes whole.
  std::filesystem::path home_ = std::filesystem::temp_directory_path() /
                                ("varrowick-run-" + std::to_string(::getpid()) + "-" +
                                 ::testing::UnitTest::GetInstance()->current_test_info()->name());
};

TEST_F(RunScriptTest, WithADisplayTheServerRunsWhileTheWindowIsOpenAndStopsWhenItCloses) {
  Xvfb display;
  // Owning the pipe with pclose as deleter means a failed ASSERT, which returns early, still
  // closes it and waits for the command.
  std::unique_ptr<FILE, int (*)(FILE*)> launcher(popen(launch_command(home_, display.display()).c_str(), "r"),
                                                 &pclose);
  ASSERT_TRUE(launcher);
  std::array<char, 512> line{};
  // Blocks until the script has printed a line; a null result means the output ended without one.
  ASSERT_NE(fgets(line.data(), static_cast<int>(line.size()), launcher.get()), nullptr);
  const std::string first(line.data());
  ASSERT_TRUE(first.starts_with(kServerLine)) << first;
  // stoi stops at the first character that is not a digit, so the text after the port number is
  // ignored.
  const int port = std::stoi(first.substr(kServerLine.size()));
  EXPECT_NE(first.find((home_ / "data/varrowick/stock.db").string()), std::string::npos) << first;

  // `--sync` waits for the window to appear, and `timeout 30` bounds that wait.
  const auto window =
      run_on_display(display, "timeout 30 xdotool search --sync --onlyvisible --name '^Varrowick$'");
  const auto application =
      static_cast<pid_t>(std::stoi(run_on_display(display, "xdotool getwindowpid " + window)));
  // Checked while the window is open, so the refused connection at the end shows that the server
  // stopped, not that it never listened.
  EXPECT_TRUE(accepts_connections(port));
  // The window closes (the system asks the program to end); the script then stops the server and ends.
  ASSERT_EQ(::kill(application, SIGTERM), 0);
  std::string rest;
  // Reading to the end keeps the script from blocking on a full pipe and collects its output for
  // the failure message below.
  while (fgets(line.data(), static_cast<int>(line.size()), launcher.get()) != nullptr) {
    rest += line.data();
  }
  // release() gives up ownership first, so the pipe is not closed twice. The result is a wait
  // status, hence WIFEXITED before WEXITSTATUS.
  const int status = pclose(launcher.release());
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0) << rest;
  EXPECT_FALSE(accepts_connections(port));
}

TEST_F(RunScriptTest, WithoutADisplayNoServerStartsAndTheFirstPageIsPrinted) {
  std::unique_ptr<FILE, int (*)(FILE*)> launcher(popen(launch_command(home_, "").c_str(), "r"), &pclose);
  ASSERT_TRUE(launcher);
  std::string out;
  std::array<char, 512> line{};
  while (fgets(line.data(), static_cast<int>(line.size()), launcher.get()) != nullptr) {
    out += line.data();
  }
  // A wait status of 0 means a normal exit with code 0, so no macros are needed here.
  EXPECT_EQ(pclose(launcher.release()), 0);
  EXPECT_TRUE(out.starts_with("No display found: the application runs headless.\n")) << out;
  EXPECT_EQ(out.find("stock server"), std::string::npos) << out;
  // The first test expects the server to name this same path, so its absence backs up the check on
  // the output.
  EXPECT_FALSE(std::filesystem::exists(home_ / "data/varrowick/stock.db"));
}

}  // namespace
}  // namespace varrowick::testing
