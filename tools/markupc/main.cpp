// Build tool: compiles a page's markup into C++ (see code_writer.h).
// Usage: markupc --class C++::Class --module Module --resource-path Path --header include/path.h
//                --output OUTPUT.cpp MARKUP
// A markup fault is reported as "MARKUP:line:column: error: ..." and fails the build.

#include <fstream>
#include <iostream>
#include <iterator>
#include <map>
#include <string>

#include "platform/markup/syntax/markup_plan.h"
#include "tools/markupc/code_writer.h"

namespace {

// The result 2 marks a bad command line, while main returns 1 for read, markup and write failures.
int usage() {
  std::cerr
      << "usage: markupc --class CLASS --module MODULE --resource-path PATH --header HEADER --output OUT.cpp "
         "MARKUP\n";
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  std::map<std::string, std::string> options;
  std::string markup_path;
  for (int i = 1; i < argc; ++i) {
    std::string argument = argv[i];
    // Taking the value advances i past it, so it is not mistaken for the markup path; a repeated
    // option keeps its last value.
    if (argument.starts_with("--") && i + 1 < argc) {
      options[argument.substr(2)] = argv[++i];
    } else if (markup_path.empty()) {
      markup_path = argument;
    } else {
      return usage();
    }
  }
  // Looking up a missing option inserts an empty string, so an absent option and an empty one are
  // rejected alike.
  for (const char* required : {"class", "module", "resource-path", "header", "output"}) {
    if (options[required].empty()) {
      return usage();
    }
  }
  if (markup_path.empty()) {
    return usage();
  }
  std::ifstream in(markup_path, std::ios::binary);
  if (!in) {
    std::cerr << "markupc: cannot read '" << markup_path << "'\n";
    return 1;
  }
  // The extra parentheses around the first iterator keep this from parsing as a function
  // declaration.
  std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  std::string code;
  try {
    auto plan = platform::markup::plan_markup(platform::markup::parse_markup(text));
    // The values follow the field order of PageOptions. With no slash, npos + 1 wraps to 0 and
    // keeps the whole path; "ui/a.x" gives "a.x".
    markupc::PageOptions page{options["class"], options["module"], options["resource-path"],
                              options["header"], markup_path.substr(markup_path.find_last_of('/') + 1)};
    code = markupc::write_page(plan, page);
  } catch (const platform::markup::MarkupError& error) {
    std::cerr << markup_path << ":" << error.line() << ":" << error.column() << ": error: " << error.reason()
              << "\n";
    return 1;
  }
  // Opening truncates the file, so this waits until the code is complete: a markup fault leaves
  // earlier output untouched.
  std::ofstream out(options["output"], std::ios::binary | std::ios::trunc);
  out << code;
  if (!out) {
    std::cerr << "markupc: cannot write '" << options["output"] << "'\n";
    return 1;
  }
  return 0;
}
