#pragma once
// The program's application in this process against the demo stock server program: a temporary home for
// the server's database and the application's settings, the server on a free loopback port with the demo
// password, the environment that points the application at both, and the delegate the program's entry
// launches.

#include <stdlib.h>
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>
#include <utility>

#include "ios/app/app_delegate.h"
#include "platform/uikit/ui_application.h"
#include "tests/server/support/server_process.h"

namespace varrowick::testing {

// The application reads its server address and settings folder once per process, as the program does:
// true for the first test of a process that runs it (ctest runs each test in a process of its own).
inline bool first_application_of_process() {
  static bool ran = false;
  return !std::exchange(ran, true);
}

class DemoApplication {
 public:
  static constexpr const char* kDemoPassword = "varrowick-demo";

  // `name` tells the temporary home apart; std::runtime_error when the server does not start.
  explicit DemoApplication(const std::string& name)
      : home_(fresh_folder(name)),
        database_(home_ / "stock.db"),
        server_({"--db", database_.string()}, {"VARROWICK_DEMO_PASSWORD=" + std::string(kDemoPassword)}) {
    set("VARROWICK_SERVER_URL", server_.url());
    set("XDG_CONFIG_HOME", (home_ / "config").string());
    set("XDG_DATA_HOME", (home_ / "data").string());
    platform::uikit::NativeClassRegistry::instance().register_class(ios::kAppDelegateClassName, [this] {
      launched_ = std::make_shared<ios::AppDelegate>();
      return launched_;
    });
  }
  ~DemoApplication() { std::filesystem::remove_all(home_); }
  DemoApplication(const DemoApplication&) = delete;
  DemoApplication& operator=(const DemoApplication&) = delete;

  // The temporary folder that holds the server's database and the application's settings and data.
  const std::filesystem::path& home() const { return home_; }
  const std::filesystem::path& database() const { return database_; }
  ServerProcess& server() { return server_; }
  // The delegate the entry launched (null before).
  const std::shared_ptr<ios::AppDelegate>& launched() const { return launched_; }

 private:
  static std::filesystem::path fresh_folder(const std::string& name) {
    auto folder =
        std::filesystem::temp_directory_path() / ("varrowick-" + name + "-" + std::to_string(::getpid()));
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    return folder;
  }
  static void set(const char* variable, const std::string& value) {
    if (setenv(variable, value.c_str(), 1) != 0) {
      throw std::runtime_error(std::string("cannot set ") + variable);
    }
  }

  std::filesystem::path home_;
  std::filesystem::path database_;
  ServerProcess server_;
  std::shared_ptr<ios::AppDelegate> launched_;
};

}  // namespace varrowick::testing
