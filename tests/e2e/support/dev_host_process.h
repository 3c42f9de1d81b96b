#pragma once
// The development host program as a developer runs it beside the application: a child process serving
// a markup file of a folder of its own, on free loopback ports. Saving a new version of the file makes
// the host send it to the application.

#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <regex>
#include <stdexcept>
#include <string>
#include <string_view>

#include "tests/support/child_process.h"

namespace varrowick::testing {

class DevHostProcess {
 public:
  // Starts the host on a file holding `markup`; std::runtime_error when it does not say where it serves.
  DevHostProcess(const std::string& name, const std::string& markup)
      : folder_(std::filesystem::temp_directory_path() /
                ("varrowick-devhost-" + name + "-" + std::to_string(::getpid()))),
        file_(prepared(folder_, markup)),
        process_(VARROWICK_DEVHOST_PROGRAM, {"--probe-port", "0", "--stream-port", "0", file_.string()}) {
    static const std::regex kServing(R"(probe port (\d+), stream port (\d+)\n)");
    std::smatch ports;
    const bool said = process_.read_until(
        [&](const std::string& text) { return std::regex_search(text, ports, kServing); }, kPatience);
    if (!said || ports.empty()) {
      throw std::runtime_error("the development host did not start; it printed: " + process_.output());
    }
    probe_port_ = static_cast<std::uint16_t>(std::stoul(ports[1].str()));
    stream_port_ = static_cast<std::uint16_t>(std::stoul(ports[2].str()));
  }
  ~DevHostProcess() {
    process_.stop();
    std::error_code ignored;
    std::filesystem::remove_all(folder_, ignored);
  }
  DevHostProcess(const DevHostProcess&) = delete;
  DevHostProcess& operator=(const DevHostProcess&) = delete;

  std::uint16_t probe_port() const { return probe_port_; }
  std::uint16_t stream_port() const { return stream_port_; }

  // Saves a new version of the file as an editor does (written beside it, then renamed over it), so that
  // the host never reads half of it.
  void save(const std::string& markup) {
    const auto saved = file_.string() + ".saving";
    std::ofstream(saved, std::ios::binary | std::ios::trunc) << markup;
    std::filesystem::rename(saved, file_);
  }

  // How often the host has said so far that it saw the application connect, and that it sent the
  // changed file (reads what it printed since, without waiting).
  int connections() { return count("the application connected"); }
  int sent() { return count("the file changed: "); }
  const std::string& printed() const { return process_.output(); }

 private:
  static constexpr std::chrono::seconds kPatience{30};

  static std::filesystem::path prepared(const std::filesystem::path& folder, const std::string& markup) {
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    auto file = folder / "page.xml";
    std::ofstream(file, std::ios::binary | std::ios::trunc) << markup;
    return file;
  }

  int count(std::string_view line) {
    process_.read_until([](const std::string&) { return false; }, std::chrono::milliseconds(0));
    int found = 0;
    for (auto at = process_.output().find(line); at != std::string::npos;
         at = process_.output().find(line, at + line.size())) {
      ++found;
    }
    return found;
  }

  std::filesystem::path folder_;
  std::filesystem::path file_;
  ChildProcess process_;
  std::uint16_t probe_port_ = 0;
  std::uint16_t stream_port_ = 0;
};

}  // namespace varrowick::testing
