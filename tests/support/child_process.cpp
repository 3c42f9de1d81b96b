/*
 * Starts a program through posix_spawn with its output joined to a pipe, collects that output on
 * request, and reaps the program once. The constructor sets pid_ and pipe_; read_until appends to
 * output_ and closes the pipe at its end; stop signals and then hands over to wait, which clears
 * pid_ and closes the pipe. Read what is needed before waiting, since output still in the pipe is
 * dropped there.
 */
#include "tests/support/child_process.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstring>
#include <stdexcept>
#include <string_view>
#include <thread>

extern char** environ;

namespace varrowick::testing {
namespace {

using Clock = std::chrono::steady_clock;

// This process's environment with `added` put in (replacing entries of the same name).
std::vector<std::string> environment_with(const std::vector<std::string>& added) {
  // Names are compared whole: with "A=2" added, an inherited "A=1" is left out while "AB=1" stays.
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

// The null-terminated array that posix_spawn expects. The pointers lead into `texts`, which must
// stay alive and unchanged while they are used.
std::vector<char*> pointers(std::vector<std::string>& texts) {
  std::vector<char*> result;
  for (auto& text : texts) {
    result.push_back(text.data());
  }
  result.push_back(nullptr);
  return result;
}

}  // namespace

ChildProcess::ChildProcess(const std::string& program, std::vector<std::string> arguments,
                           const std::vector<std::string>& environment, bool with_errors) {
  arguments.insert(arguments.begin(), program);
  auto entries = environment_with(environment);
  auto argv = pointers(arguments);
  auto envp = pointers(entries);
  int ends[2];
  // O_CLOEXEC keeps both original ends out of the started program; the copies made by dup2 below
  // stay open there.
  if (::pipe2(ends, O_CLOEXEC) != 0) {
    throw std::runtime_error("cannot make a pipe");
  }
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_adddup2(&actions, ends[1], STDOUT_FILENO);
  if (with_errors) {
    posix_spawn_file_actions_adddup2(&actions, ends[1], STDERR_FILENO);
  }
  // argv[0] is taken as a path; PATH is not searched. The error comes back as the result, not in
  // errno.
  const int failure = posix_spawn(&pid_, argv[0], &actions, nullptr, argv.data(), envp.data());
  posix_spawn_file_actions_destroy(&actions);
  ::close(ends[1]);
  if (failure != 0) {
    ::close(ends[0]);
    pid_ = -1;
    throw std::runtime_error("cannot start " + program + ": " + std::strerror(failure));
  }
  pipe_ = ends[0];
}

ChildProcess::~ChildProcess() {
  stop();
}

bool ChildProcess::read_until(const std::function<bool(const std::string&)>& done,
                              std::chrono::milliseconds patience) {
  const auto deadline = Clock::now() + patience;
  while (!done(output_)) {
    if (pipe_ < 0) {
      // The end of the output also counts as true, so a caller that needs `done` to hold has to
      // check output() itself.
      return true;
    }
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
    pollfd wait{pipe_, POLLIN, 0};
    // Once the deadline has passed the timeout is 0, which still picks up what already lies in the
    // pipe.
    if (::poll(&wait, 1, static_cast<int>(left > 0 ? left : 0)) <= 0) {
      return false;
    }
    char buffer[4096];
    const ssize_t count = ::read(pipe_, buffer, sizeof buffer);
    if (count <= 0) {
      ::close(pipe_);
      pipe_ = -1;
      return true;
    }
    output_.append(buffer, static_cast<std::size_t>(count));
  }
  return true;
}

int ChildProcess::wait(std::chrono::milliseconds patience) {
  if (pid_ > 0) {
    const auto deadline = Clock::now() + patience;
    int status = 0;
    while (::waitpid(pid_, &status, WNOHANG) == 0) {
      if (Clock::now() > deadline) {
        ::kill(pid_, SIGKILL);
        ::waitpid(pid_, &status, 0);
        break;
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    status_ = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    // The process is reaped, so its id may be reused; with -1 later calls send no signal and
    // return the stored status_.
    pid_ = -1;
  }
  if (pipe_ >= 0) {
    ::close(pipe_);
    pipe_ = -1;
  }
  return status_;
}

int ChildProcess::stop(std::chrono::milliseconds patience) {
  if (pid_ > 0) {
    ::kill(pid_, SIGTERM);
  }
  return wait(patience);
}

}  // namespace varrowick::testing
