/*
 * Turns the command line into a ServerOptions and builds the help text. The last occurrence of an
 * option wins; for the database and the password, the environment is consulted only when no option
 * named them. Input that cannot be used is reported as std::invalid_argument, and nothing is
 * created on disk here.
 */
#include "server/server_options.h"

#include <charconv>
#include <cstdlib>
#include <optional>
#include <stdexcept>

#include "core/data/server_protocol.h"
#include "server/demo_data.h"
#include "server/stock_http_server.h"

namespace varrowick::server {
namespace {

int port_number(std::string_view text) {
  int port = -1;
  // from_chars takes no leading blanks or plus sign. Requiring `end` at the end of the text
  // refuses "80x", although 80 was parsed; "70000" parses too, but fails the range test.
  auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), port);
  if (error != std::errc() || end != text.data() + text.size() || port < 0 || port > 65535) {
    throw std::invalid_argument("--port takes a number from 0 to 65535, not \"" + std::string(text) + "\"");
  }
  return port;
}

// A variable set to an empty text counts as unset, so the caller goes on to its next source.
std::optional<std::string> environment(const char* name) {
  const char* value = std::getenv(name);
  if (value == nullptr || value[0] == '\0') {
    return std::nullopt;
  }
  return std::string(value);
}

}  // namespace

int default_port() {
  std::string_view address = server_protocol::kDefaultServerUrl;
  return port_number(address.substr(address.rfind(':') + 1));
}

std::filesystem::path default_database_path() {
  std::filesystem::path data;
  if (auto xdg = environment("XDG_DATA_HOME"); xdg && std::filesystem::path(*xdg).is_absolute()) {
    data = *xdg;
  } else if (auto home = environment("HOME")) {
    data = std::filesystem::path(*home) / ".local" / "share";
  } else {
    throw std::invalid_argument("neither XDG_DATA_HOME nor HOME is set: name the database with --db");
  }
  return data / "varrowick" / "stock.db";
}

ServerOptions parse_command_line(std::span<const std::string_view> arguments) {
  ServerOptions options;
  options.port = default_port();
  std::optional<std::string> password;
  std::optional<std::filesystem::path> database;
  for (std::size_t i = 0; i < arguments.size(); ++i) {
    std::string_view argument = arguments[i];
    std::optional<std::string_view> inline_value;
    // Only the first '=' splits, so "--demo-password=a=b" gives the value "a=b". The value has to
    // be cut out before `argument` is shortened to the name.
    if (auto equals = argument.find('='); argument.starts_with("--") && equals != std::string_view::npos) {
      inline_value = argument.substr(equals + 1);
      argument = argument.substr(0, equals);
    }
    // Advances `i` past a separate value so that the loop does not read it as an option; only
    // branches that take a value may call it. "--db=" yields an empty text and consumes nothing
    // more.
    auto value = [&]() -> std::string {
      if (inline_value) {
        return std::string(*inline_value);
      }
      if (i + 1 >= arguments.size()) {
        throw std::invalid_argument(std::string(argument) + " needs a value");
      }
      return std::string(arguments[++i]);
    };
    if (argument == "--help" || argument == "-h") {
      options.help = true;
    } else if (argument == "--db") {
      database = value();
    } else if (argument == "--host") {
      options.host = value();
    } else if (argument == "--port") {
      options.port = port_number(value());
    } else if (argument == "--demo-password") {
      password = value();
    } else {
      throw std::invalid_argument("unknown option \"" + std::string(argument) + "\"");
    }
  }
  // Leaving before the defaults are looked up lets --help work without HOME. The loop has still
  // read every argument, so an unknown option next to --help throws.
  if (options.help) {
    return options;
  }
  require_loopback_host(options.host);  // before anything is made on disk
  options.database = database ? *database : default_database_path();
  // An optional, not an empty text, marks the password as not given: "--demo-password=" is kept as
  // an empty password, while an empty variable falls through to the default.
  if (!password) {
    password = environment(kDemoPasswordVariable);
  }
  options.demo_password = password ? *password : std::string(kDefaultDemoPassword);
  return options;
}

std::string usage_text() {
  return "Usage: varrowick-stock-server [options]\n"
         "The demo stock server for Varrowick: sign-in, the item list and submissions over HTTP on "
         "loopback,\n"
         "kept in an SQLite database.\n"
         "\n"
         "  --db FILE            the database (default $XDG_DATA_HOME/varrowick/stock.db, else\n"
         "                       ~/.local/share/varrowick/stock.db); made and filled with demo data when "
         "new\n"
         "  --host ADDRESS       127.0.0.1 (default), ::1 or localhost; no other address is taken\n"
         "  --port N             the port (default " +
         std::to_string(default_port()) +
         ", the application's default); 0 picks a free one\n"
         "  --demo-password P    the password of the demo user \"" +
         std::string(kDemoUserName) + "\" (default: $" + kDemoPasswordVariable + ", else \"" +
         std::string(kDefaultDemoPassword) +
         "\");\n"
         "                       the variable keeps it out of process lists\n"
         "  --help               this text\n"
         "\n"
         "When it is ready the server prints one line: Listening on http://HOST:PORT\n"
         "It stops on SIGINT or SIGTERM.\n";
}

}  // namespace varrowick::server
