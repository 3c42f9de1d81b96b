#include "tests/platform/uikit/window/support/xvfb.h"

#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <stdexcept>
#include <thread>
#include <vector>

extern char** environ;

namespace platform::uikit::window::testing {
namespace {

constexpr int kFirstDisplay = 140;
constexpr int kLastDisplay = 240;

bool exited(pid_t pid) {
  int status = 0;
  return waitpid(pid, &status, WNOHANG) == pid;
}

}  // namespace

Xvfb::Xvfb() {
  for (int number = kFirstDisplay; number <= kLastDisplay; ++number) {
    const auto lock = "/tmp/.X" + std::to_string(number) + "-lock";
    const auto socket = "/tmp/.X11-unix/X" + std::to_string(number);
    if (std::filesystem::exists(lock) || std::filesystem::exists(socket)) {
      continue;
    }
    const std::string display = ":" + std::to_string(number);
    std::vector<std::string> args = {"Xvfb",        display,     "-screen", "0",
                                     "1280x800x24", "-nolisten", "tcp",     "-noreset"};
    std::vector<char*> argv;
    for (auto& arg : args) {
      argv.push_back(arg.data());
    }
    argv.push_back(nullptr);
    pid_t pid = -1;
    if (posix_spawnp(&pid, "Xvfb", nullptr, nullptr, argv.data(), environ) != 0) {
      throw std::runtime_error("cannot start Xvfb (is the xvfb package installed?)");
    }
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (std::chrono::steady_clock::now() < deadline && !exited(pid)) {
      if (std::filesystem::exists(socket)) {
        pid_ = pid;
        display_ = display;
        return;
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    // Another server took the number first, or this one hangs: try the next number.
    kill(pid, SIGTERM);
    waitpid(pid, nullptr, 0);
  }
  throw std::runtime_error("no free display number for Xvfb");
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
