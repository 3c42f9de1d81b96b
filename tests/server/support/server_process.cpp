#include "tests/server/support/server_process.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <stdexcept>
#include <thread>
#include <tuple>

extern char** environ;

namespace varrowick::testing {
namespace {

using Clock = std::chrono::steady_clock;
constexpr auto kPatience = std::chrono::seconds(60);
constexpr std::string_view kReadyPrefix = "Listening on ";

// This process's environment with `added` put in (replacing entries of the same name).
std::vector<std::string> environment_with(const std::vector<std::string>& added) {
  std::vector<std::string> entries(added);
  for (char** entry = environ; *entry != nullptr; ++entry) {
    std::string_view text(*entry);
    std::string_view name = text.substr(0, text.find('='));
    bool replaced = false;
    for (const auto& own : added) {
      replaced = replaced || own.substr(0, own.find('=')) == name;
    }
    if (!replaced) {
      entries.emplace_back(text);
    }
  }
  return entries;
}

std::vector<char*> pointers(std::vector<std::string>& texts) {
  std::vector<char*> result;
  for (auto& text : texts) {
    result.push_back(text.data());
  }
  result.push_back(nullptr);
  return result;
}

// Starts the program with its output (and, when `with_errors`, its error output) into a pipe; gives the
// pid and the pipe's reading end.
std::pair<pid_t, int> start(std::vector<std::string> arguments, const std::vector<std::string>& environment,
                            bool with_errors) {
  arguments.insert(arguments.begin(), VARROWICK_STOCK_SERVER_PROGRAM);
  auto entries = environment_with(environment);
  auto argv = pointers(arguments);
  auto envp = pointers(entries);
  int ends[2];
  if (::pipe2(ends, O_CLOEXEC) != 0) {
    throw std::runtime_error("cannot make a pipe");
  }
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, ends[1], STDOUT_FILENO);
  if (with_errors) {
    posix_spawn_file_actions_adddup2(&actions, ends[1], STDERR_FILENO);
  }
  pid_t pid = -1;
  int failure = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), envp.data());
  posix_spawn_file_actions_destroy(&actions);
  ::close(ends[1]);
  if (failure != 0) {
    ::close(ends[0]);
    throw std::runtime_error(std::string("cannot start the stock server: ") + std::strerror(failure));
  }
  return {pid, ends[0]};
}

// Reads from `fd` into `text` until `done` says so or the pipe ends; false when the patience ran out first.
template <class Done>
bool read_until(int fd, std::string& text, Done done) {
  auto deadline = Clock::now() + kPatience;
  while (!done(text)) {
    auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
    pollfd wait{fd, POLLIN, 0};
    if (left <= 0 || ::poll(&wait, 1, static_cast<int>(left)) <= 0) {
      return false;
    }
    char buffer[4096];
    ssize_t count = ::read(fd, buffer, sizeof buffer);
    if (count <= 0) {
      return true;
    }
    text.append(buffer, static_cast<std::size_t>(count));
  }
  return true;
}

// The exit status, or -1 when a signal ended the program; one that has not ended within the patience
// is killed.
int wait_for(pid_t pid) {
  auto deadline = Clock::now() + kPatience;
  int status = 0;
  while (::waitpid(pid, &status, WNOHANG) == 0) {
    if (Clock::now() > deadline) {
      ::kill(pid, SIGKILL);
      ::waitpid(pid, &status, 0);
      break;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

}  // namespace

ServerProcess::ServerProcess(std::vector<std::string> arguments, std::vector<std::string> environment) {
  arguments.insert(arguments.end(), {"--port", "0"});
  std::tie(pid_, output_) = start(std::move(arguments), environment, false);
  std::string line;
  bool ready =
      read_until(output_, line, [](const std::string& text) { return text.find('\n') != text.npos; });
  if (!ready || !line.starts_with(kReadyPrefix) || line.find('\n') == line.npos) {
    stop();
    throw std::runtime_error("the stock server did not get ready; it printed: " + line);
  }
  url_ = line.substr(kReadyPrefix.size(), line.find('\n') - kReadyPrefix.size());
}

ServerProcess::~ServerProcess() {
  stop();
}

int ServerProcess::stop() {
  int status = -1;
  if (pid_ > 0) {
    ::kill(pid_, SIGTERM);
    status = wait_for(pid_);
    pid_ = -1;
  }
  if (output_ >= 0) {
    ::close(output_);
    output_ = -1;
  }
  return status;
}

ProgramRun run_program(std::vector<std::string> arguments, std::vector<std::string> environment) {
  auto [pid, output] = start(std::move(arguments), environment, true);
  ProgramRun run;
  if (!read_until(output, run.output, [](const std::string&) { return false; })) {
    ::kill(pid, SIGKILL);
  }
  ::close(output);
  run.exit_code = wait_for(pid);
  return run;
}

}  // namespace varrowick::testing
