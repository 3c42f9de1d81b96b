#pragma once
// For tests: compares a page's laid-out tree, as text (platform::ui::headless::layout_dump), with the
// reviewed dump kept in the repository. On a mismatch the message shows the lines that differ and the
// new dump is written beside the test for a person to look at. With VARROWICK_UPDATE_DUMPS set in the
// environment the stored dump is (re)written instead, for its change to be reviewed in the diff.

#include <filesystem>
#include <string>

namespace varrowick::testing {

struct DumpMatch {
  bool matches = false;
  // The differing lines ("- stored" / "+ now", numbered) and where the new dump was written; empty on a
  // match.
  std::string message;
};

DumpMatch match_dump(const std::string& actual, const std::filesystem::path& stored);

// The lines of `before` and `after` that differ, as "-<line number> text" and "+<line number> text" in
// the order of a line-by-line comparison; at most `limit` lines, then how many more.
std::string line_difference(const std::string& before, const std::string& after, std::size_t limit = 60);

}  // namespace varrowick::testing
