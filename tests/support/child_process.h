#pragma once
// A program run as a child process for tests: its standard output (and, when asked, its error output)
// read through a pipe, its standard input empty, stopped by SIGTERM and killed when it does not end.

#include <sys/types.h>

#include <chrono>
#include <functional>
#include <string>
#include <vector>

namespace varrowick::testing {

class ChildProcess {
 public:
  // Starts `program` with `arguments` and the environment entries ("NAME=value") added to this
  // process's. std::runtime_error when it cannot start.
  ChildProcess(const std::string& program, std::vector<std::string> arguments,
               const std::vector<std::string>& environment = {}, bool with_errors = false);
  // Stops the program when it still runs.
  ~ChildProcess();
  ChildProcess(const ChildProcess&) = delete;
  ChildProcess& operator=(const ChildProcess&) = delete;

  // Reads what the program printed until `done` holds for all of it, the output ends or `patience` has
  // passed (a patience of zero reads only what is there now); false when the patience ran out first.
  bool read_until(const std::function<bool(const std::string&)>& done, std::chrono::milliseconds patience);
  // All the program printed that was read so far.
  const std::string& output() const { return output_; }

  // Waits (at most `patience`) for the program to end, then kills it; its exit status, -1 when a signal
  // ended it or it had to be killed.
  int wait(std::chrono::milliseconds patience);
  // SIGTERM, then wait.
  int stop(std::chrono::milliseconds patience = std::chrono::seconds(60));

 private:
  pid_t pid_ = -1;
  int pipe_ = -1;
  int status_ = -1;
  std::string output_;
};

}  // namespace varrowick::testing
