#include "tests/platform/uikit/window/support/xvfb.h"

#include <errno.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <chrono>
#include <cstdio>
#include <memory>
#include <stdexcept>
#include <vector>

extern char** environ;

namespace platform::uikit::window::testing {
namespace {

constexpr auto kStartTimeout = std::chrono::seconds(20);

// Reads what Xvfb writes to its display descriptor once it takes connections: the display number and a
// newline. Empty when it exits or does not answer in time.
std::string read_display_number(int fd) {
  std::string text;
  const auto deadline = std::chrono::steady_clock::now() + kStartTimeout;
  while (text.find('\n') == std::string::npos) {
    const auto left =
        std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
    if (left.count() <= 0) {
      return {};
    }
    pollfd ready{fd, POLLIN, 0};
    const int polled = poll(&ready, 1, static_cast<int>(left.count()));
    if (polled < 0 && errno == EINTR) {
      continue;
    }
    if (polled <= 0) {
      return {};
    }
    std::array<char, 16> buffer{};
    const ssize_t got = read(fd, buffer.data(), buffer.size());
    if (got <= 0 || text.size() > 16) {
      return {};
    }
    text.append(buffer.data(), static_cast<std::size_t>(got));
  }
  text.erase(text.find('\n'));
  return text.find_first_not_of("0123456789") == std::string::npos && !text.empty() ? text : std::string();
}

}  // namespace

// Xvfb picks the display number itself (-displayfd) and tells it once it is ready: choosing a number
// here and waiting for its socket would race with another test doing the same, and could take the
// other test's server for our own.
Xvfb::Xvfb() {
  std::array<int, 2> fds{};
  if (pipe2(fds.data(), O_CLOEXEC) != 0) {
    throw std::runtime_error("cannot start Xvfb: no pipe");
  }
  const int read_end = fds[0];
  const int write_end = fds[1];
  constexpr int kDisplayFd = 3;
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, write_end, kDisplayFd);
  std::vector<std::string> args = {"Xvfb",      "-displayfd", std::to_string(kDisplayFd),
                                   "-screen",   "0",          "1280x800x24",
                                   "-nolisten", "tcp",        "-noreset"};
  std::vector<char*> argv;
  for (auto& arg : args) {
    argv.push_back(arg.data());
  }
  argv.push_back(nullptr);
  pid_t pid = -1;
  const int spawned = posix_spawnp(&pid, "Xvfb", &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  close(write_end);
  if (spawned != 0) {
    close(read_end);
    throw std::runtime_error("cannot start Xvfb (is the xvfb package installed?)");
  }
  const auto number = read_display_number(read_end);
  close(read_end);
  if (number.empty()) {
    kill(pid, SIGTERM);
    waitpid(pid, nullptr, 0);
    throw std::runtime_error("Xvfb did not start");
  }
  pid_ = pid;
  display_ = ":" + number;
}

Xvfb::~Xvfb() {
  if (pid_ > 0) {
    kill(pid_, SIGTERM);
    waitpid(pid_, nullptr, 0);
  }
}

std::string run_on_display(const Xvfb& display, const std::string& command) {
  const std::string line = "DISPLAY=" + display.display() + " " + command;
  std::unique_ptr<FILE, int (*)(FILE*)> pipe(popen(line.c_str(), "r"), &pclose);
  if (!pipe) {
    throw std::runtime_error("cannot run " + command);
  }
  std::string out;
  std::array<char, 256> buffer{};
  while (fgets(buffer.data(), static_cast<int>(buffer.size()), pipe.get()) != nullptr) {
    out += buffer.data();
  }
  const int status = pclose(pipe.release());
  if (status != 0) {
    throw std::runtime_error(command + " failed with status " + std::to_string(status));
  }
  while (!out.empty() && out.back() == '\n') {
    out.pop_back();
  }
  return out;
}

}  // namespace platform::uikit::window::testing
