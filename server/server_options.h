#pragma once
// The stock server's command line: where its database is, where it listens, and the demo user's password.

#include <filesystem>
#include <span>
#include <string>
#include <string_view>

namespace varrowick::server {

// Read when --demo-password is not given; the command line shows in process lists, the environment does not.
inline constexpr const char* kDemoPasswordVariable = "VARROWICK_DEMO_PASSWORD";
// The demo user's password when neither the option nor the variable gives one; the README tells it.
inline constexpr std::string_view kDefaultDemoPassword = "varrowick-demo";

struct ServerOptions {
  bool help = false;
  std::filesystem::path database;
  std::string host = "127.0.0.1";
  int port = 0;  // 0 picks a free port
  std::string demo_password;
};

// The port of the application's default server address, so the two meet without settings.
int default_port();

// $XDG_DATA_HOME/varrowick/stock.db when that is an absolute path, else ~/.local/share/varrowick/stock.db.
// Fails (std::invalid_argument) when neither XDG_DATA_HOME nor HOME gives a folder.
std::filesystem::path default_database_path();

// The options after the program name. Fails (std::invalid_argument) with what is wrong.
ServerOptions parse_command_line(std::span<const std::string_view> arguments);

std::string usage_text();

}  // namespace varrowick::server
