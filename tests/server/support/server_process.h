#pragma once
// The stock server program as a child process, for tests: started on a free loopback port, stopped by
// SIGTERM; and a run of the program to its end with what it printed.

#include <memory>
#include <string>
#include <vector>

#include "tests/support/child_process.h"

namespace varrowick::testing {

class ServerProcess {
 public:
  // Starts the program with `arguments` and --port 0, with the environment entries ("NAME=value") added
  // to this process's, and waits for its ready line. Throws std::runtime_error when it does not come.
  explicit ServerProcess(std::vector<std::string> arguments,
                         const std::vector<std::string>& environment = {});
  ~ServerProcess();
  ServerProcess(const ServerProcess&) = delete;
  ServerProcess& operator=(const ServerProcess&) = delete;

  // http://127.0.0.1:<port>
  const std::string& url() const { return url_; }
  // SIGTERM, then waits (at most 60 s) for the program to end; its exit status (-1 when a signal ended
  // it or it had to be killed).
  int stop();

 private:
  std::unique_ptr<ChildProcess> process_;
  std::string url_;
};

struct ProgramRun {
  int exit_code = -1;
  std::string output;  // standard output and standard error together
};

// Runs the program to its end (at most 60 s).
ProgramRun run_program(std::vector<std::string> arguments, const std::vector<std::string>& environment = {});

}  // namespace varrowick::testing
