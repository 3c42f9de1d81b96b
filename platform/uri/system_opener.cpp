#include "platform/uri/system_opener.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <thread>
#include <vector>

#include "platform/log/log.h"

extern char** environ;

namespace platform::uri {
namespace {

// The openers tried in turn: the program's name and the arguments before the address.
struct OpenerCommand {
  const char* program;
  std::vector<std::string> leading_arguments;
};

const std::vector<OpenerCommand>& opener_commands() {
  static const std::vector<OpenerCommand> kCommands = {{"xdg-open", {}}, {"gio", {"open"}}};
  return kCommands;
}

bool is_executable_file(const std::string& path) {
  struct stat info {};
  return ::stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode) && ::access(path.c_str(), X_OK) == 0;
}

// The program in the first folder of the search path that holds it. Only absolute folders count: an
// empty or relative entry would run whatever the current folder holds.
std::optional<std::string> find_program(std::string_view name, std::string_view search_path) {
  while (!search_path.empty()) {
    auto end = search_path.find(':');
    auto folder = search_path.substr(0, end);
    search_path = end == std::string_view::npos ? std::string_view() : search_path.substr(end + 1);
    if (folder.empty() || folder.front() != '/') {
      continue;
    }
    std::string path(folder);
    if (path.back() != '/') {
      path += '/';
    }
    path += name;
    if (is_executable_file(path)) {
      return path;
    }
  }
  return std::nullopt;
}

// The spawn's file actions: the opener reads nothing from our standard input.
class SpawnActions {
 public:
  SpawnActions() {
    ::posix_spawn_file_actions_init(&actions_);
    ::posix_spawn_file_actions_addopen(&actions_, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
  }
  ~SpawnActions() { ::posix_spawn_file_actions_destroy(&actions_); }
  SpawnActions(const SpawnActions&) = delete;
  SpawnActions& operator=(const SpawnActions&) = delete;
  const posix_spawn_file_actions_t* get() const { return &actions_; }

 private:
  posix_spawn_file_actions_t actions_{};
};

// Starts the program directly with these arguments (the first is its name); true when it started.
bool spawn(const std::string& program, std::vector<std::string> arguments) {
  std::vector<char*> argv;
  for (auto& argument : arguments) {
    argv.push_back(argument.data());
  }
  argv.push_back(nullptr);
  SpawnActions actions;
  pid_t pid = 0;
  int error = ::posix_spawn(&pid, program.c_str(), actions.get(), nullptr, argv.data(), environ);
  if (error != 0) {
    log::warning("could not start " + program + " to open an address: " + std::strerror(error));
    return false;
  }
  // Nobody waits for the outcome; the finished opener is only reaped, so that it does not linger.
  std::thread([pid] {
    int status = 0;
    while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
  }).detach();
  return true;
}

}  // namespace

bool start_system_opener(const std::string& address, std::string_view search_path) {
  for (const auto& command : opener_commands()) {
    if (auto program = find_program(command.program, search_path)) {
      std::vector<std::string> arguments{command.program};
      arguments.insert(arguments.end(), command.leading_arguments.begin(), command.leading_arguments.end());
      arguments.push_back(address);
      return spawn(*program, std::move(arguments));
    }
  }
  log::warning("no program to open addresses with (xdg-open or gio) was found; the address was not opened");
  return false;
}

bool start_system_opener(const std::string& address) {
  const char* path = std::getenv("PATH");
  return start_system_opener(address, path != nullptr ? path : "");
}

}  // namespace platform::uri
