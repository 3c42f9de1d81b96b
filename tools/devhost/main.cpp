// devhost: the development host for the live page-update link. See Usage below.

#include <pthread.h>
#include <signal.h>
#include <unistd.h>

#include <charconv>
#include <cstdlib>
#include <iostream>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "livelink/sockets/link_hosts.h"
#include "tools/devhost/dev_host.h"

namespace {

using varrowick::devhost::DevHost;
using varrowick::devhost::DevHostOptions;

// The port defaults appear here as plain text, while the values used come from DevHostOptions and
// its livelink constants; change both together.
constexpr std::string_view kUsage = R"(Usage: devhost [options] FILE

The development host of Varrowick's live page-update link. It serves on 127.0.0.1 (or the address given
with --listen) and sends FILE (page markup) to the application as one frame: whenever you press Enter,
and again each time FILE changes.
The application finds the host at start-up by the probe and then reads the stream connection; when no
host answers, it listens for datagrams instead (run devhost with --datagrams for that).

Options:
  --name NAME           the record name: the full name of the page class (default: the markup's x:Class)
  --reset PROPERTIES    the record's extra text: properties to reset, separated by commas
  --listen ADDRESS      serve on this numeric IPv4 or IPv6 address (default 127.0.0.1). An application
                        on another machine (VARROWICK_DEVHOST) needs one it can reach; every machine
                        that reaches it can then connect and receive FILE
  --datagrams           send as datagrams to 127.0.0.1's datagram port; do not answer the probe
  --probe-port N        the probe port (default 53031)
  --stream-port N       the stream port (default 53032)
  --datagram-port N     the datagram port (default 53050)
  --help                show this text

Commands on standard input: an empty line or "send" sends FILE now; "quit" ends devhost (so does Ctrl-C).
)";

// Held for a whole line, because the host may report from its own threads while main or the input
// thread prints.
std::mutex output_mutex;

void say(const std::string& line) {
  std::lock_guard lock(output_mutex);
  std::cout << "devhost: " << line << std::endl;
}

// Ends the process with status 2. Its calls all come before the input thread starts, so std::exit
// does not run static destructors under a reader of std::cin.
[[noreturn]] void fail(const std::string& message) {
  std::cerr << "devhost: " << message << "\n(devhost --help shows the usage)\n";
  std::exit(2);
}

// std::from_chars takes no leading space or sign, and the end check refuses trailing text: "80x"
// stops at the x and fails, as does an empty text. 65536 fits in unsigned, so the range check has
// to catch it before the cast would turn it into 0. 0 itself passes.
std::uint16_t port(std::string_view text) {
  unsigned value = 0;
  auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc() || end != text.data() + text.size() || value > 65535) {
    fail("not a port: " + std::string(text));
  }
  return static_cast<std::uint16_t>(value);
}

DevHostOptions parse_arguments(const std::vector<std::string_view>& args) {
  DevHostOptions options;
  bool have_file = false;
  bool listen_given = false;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const auto arg = args[i];
    // Moves i on to the value, so the loop does not see it as an argument of its own. Whatever
    // follows is taken, even with a leading dash: "--name --reset" sets the name to "--reset".
    auto value = [&]() -> std::string_view {
      if (i + 1 >= args.size()) {
        fail(std::string(arg) + " needs a value");
      }
      return args[++i];
    };
    if (arg == "--help" || arg == "-h") {
      std::cout << kUsage;
      std::exit(0);
    } else if (arg == "--name") {
      options.record_name = std::string(value());
    } else if (arg == "--reset") {
      options.extra_text = std::string(value());
    } else if (arg == "--listen") {
      options.listen_address = std::string(value());
      if (!varrowick::devhost::is_ip_address(options.listen_address)) {
        fail("--listen takes a numeric IPv4 or IPv6 address, not: " + options.listen_address);
      }
      listen_given = true;
    } else if (arg == "--datagrams") {
      options.datagrams = true;
    } else if (arg == "--probe-port") {
      options.probe_port = port(value());
    } else if (arg == "--stream-port") {
      options.stream_port = port(value());
    } else if (arg == "--datagram-port") {
      options.datagram_port = port(value());
    } else if (arg.starts_with("-") || have_file) {
      // Reached by an unknown option and by a second file name. A file whose name starts with a
      // dash has to be written as ./-name.
      fail("unexpected argument: " + std::string(arg));
    } else {
      options.file = std::string(arg);
      have_file = true;
    }
  }
  if (!have_file) {
    fail("name the markup file to send");
  }
  // Checked after the loop so that the order of the two options does not matter.
  if (listen_given && options.datagrams) {
    fail("--listen and --datagrams do not go together: datagrams go to 127.0.0.1 and nothing listens");
  }
  return options;
}

}  // namespace

int main(int argc, char** argv) {
  std::vector<std::string_view> args(argv + 1, argv + argc);
  auto options = parse_arguments(args);
  // Set before the host is built, because the host takes its own copy of the options.
  options.report = say;

  // Ctrl-C and termination are waited for on the main thread; every other thread leaves them alone.
  sigset_t stop_signals;
  sigemptyset(&stop_signals);
  sigaddset(&stop_signals, SIGINT);
  sigaddset(&stop_signals, SIGTERM);
  // New threads inherit this mask, so the call has to come before the host and the input thread
  // are created. In a thread that left these signals unblocked, their default action would end the
  // process before sigwait could take them.
  pthread_sigmask(SIG_BLOCK, &stop_signals, nullptr);

  // DevHost can be neither copied nor moved; the optional lets it be built inside the try block
  // and live on after it.
  std::optional<DevHost> host;
  try {
    host.emplace(options);
  } catch (const std::exception& e) {
    fail(std::string("cannot start: ") + e.what());
  }
  if (!options.datagrams && !varrowick::livelink::is_loopback_address(options.listen_address)) {
    std::cerr << "devhost: warning: " << options.listen_address
              << " is not a loopback address: every machine that reaches it can connect and receive "
              << options.file.string() << "\n";
  }
  if (options.datagrams) {
    say("sending " + options.file.string() + " as datagrams to 127.0.0.1 port " +
        std::to_string(options.datagram_port));
  } else {
    // The ports are asked of the host, since an option of 0 leaves the choice to the system.
    say("serving " + options.file.string() + " on " + options.listen_address + ": probe port " +
        std::to_string(host->ProbePort()) + ", stream port " + std::to_string(host->stream_port()));
  }
  say("press Enter to send the file; it is sent again whenever it changes");

  // Detached because a thread blocked in getline could not be joined. The reference to host stays
  // valid since main never returns. End of input ends only this loop; the host goes on serving
  // until a signal comes.
  std::thread([&host] {
    std::string line;
    while (std::getline(std::cin, line)) {
      if (line == "quit") {
        // The signal stays pending until sigwait on the main thread takes it, so "quit" and Ctrl-C
        // end the same way.
        kill(getpid(), SIGTERM);
        return;
      }
      if (line.empty() || line == "send") {
        // An exception leaving the thread would call std::terminate; caught here, a failed send
        // costs only a message and can be tried again.
        try {
          say("sent " + host->send());
        } catch (const std::exception& e) {
          say(std::string("cannot send: ") + e.what());
        }
      } else {
        say("unknown command: " + line + " (an empty line or \"send\" sends, \"quit\" ends)");
      }
    }
  }).detach();

  int signal = 0;
  sigwait(&stop_signals, &signal);
  say("stopping");
  std::cout.flush();
  // The input thread may still be reading: end without tearing the host down under it.
  std::_Exit(0);
}
