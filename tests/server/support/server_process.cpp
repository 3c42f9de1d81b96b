/*
 * Runs the stock server program as a child process and judges it by what it prints. The
 * constructor waits for the first full line and cuts the address out of it; a start that gives no
 * such line is stopped and reported by an exception. run_program instead collects output until the
 * program ends. Both give up waiting after kPatience.
 */
#include "tests/server/support/server_process.h"

#include <chrono>
#include <stdexcept>
#include <string_view>

namespace varrowick::testing {
namespace {

constexpr auto kPatience = std::chrono::seconds(60);
constexpr std::string_view kReadyPrefix = "Listening on ";

}  // namespace

ServerProcess::ServerProcess(std::vector<std::string> arguments,
                             const std::vector<std::string>& environment) {
  arguments.insert(arguments.end(), {"--port", "0"});
  process_ =
      std::make_unique<ChildProcess>(VARROWICK_STOCK_SERVER_PROGRAM, std::move(arguments), environment);
  // Waits for the line break because output can arrive in pieces and half an address must not be
  // taken.
  const bool ready =
      process_->read_until([](const std::string& text) { return text.find('\n') != text.npos; }, kPatience);
  const std::string& line = process_->output();
  if (!ready || !line.starts_with(kReadyPrefix) || line.find('\n') == line.npos) {
    const std::string printed = line;
    // A throwing constructor does not run its own destructor, so the child is stopped here; its
    // text was copied first, as line refers into process_.
    stop();
    throw std::runtime_error("the stock server did not get ready; it printed: " + printed);
  }
  url_ = line.substr(kReadyPrefix.size(), line.find('\n') - kReadyPrefix.size());
}

ServerProcess::~ServerProcess() {
  stop();
}

int ServerProcess::stop() {
  return process_ ? process_->stop(kPatience) : -1;
}

ProgramRun run_program(std::vector<std::string> arguments, const std::vector<std::string>& environment) {
  ChildProcess process(VARROWICK_STOCK_SERVER_PROGRAM, std::move(arguments), environment, true);
  ProgramRun run;
  // The condition is never met, so reading goes on until the program ends or patience runs out.
  const bool ended = process.read_until([](const std::string&) { return false; }, kPatience);
  run.output = process.output();
  run.exit_code = ended ? process.wait(kPatience) : process.stop(std::chrono::milliseconds(0));
  return run;
}

}  // namespace varrowick::testing
