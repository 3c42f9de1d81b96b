/*
 * Compares a dump with its stored text and explains a mismatch as a line diff. match_dump looks at
 * the environment first: in update mode it writes the stored file and reports a match without
 * comparing. Otherwise the two texts must be equal byte for byte, and only a mismatch reaches
 * line_difference, which fills a table from the ends of both texts and then walks it from their
 * starts.
 */
#include "tests/e2e/support/dump_match.h"

#include <stdlib.h>

#include <fstream>
#include <sstream>
#include <vector>

namespace varrowick::testing {
namespace {

// A final newline adds no empty line: "a\nb\n" and "a\nb" both give two lines.
std::vector<std::string> lines_of(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) {
    lines.push_back(line);
  }
  return lines;
}

std::string read_all(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

void write_all(const std::filesystem::path& path, const std::string& text) {
  std::filesystem::create_directories(path.parent_path());
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << text;
}

}  // namespace

std::string line_difference(const std::string& before, const std::string& after, std::size_t limit) {
  const auto a = lines_of(before);
  const auto b = lines_of(after);
  // The longest common run of lines, by the usual table (dumps are a few hundred lines).
  std::vector<std::vector<std::size_t>> common(a.size() + 1, std::vector<std::size_t>(b.size() + 1, 0));
  // common[i][j] is the most lines that a from i on and b from j on can share in order. It depends
  // on later entries, so both loops run backwards from the extra row and column of zeros.
  for (std::size_t i = a.size(); i-- > 0;) {
    for (std::size_t j = b.size(); j-- > 0;) {
      common[i][j] = a[i] == b[j] ? common[i + 1][j + 1] + 1 : std::max(common[i + 1][j], common[i][j + 1]);
    }
  }
  std::string out;
  std::size_t shown = 0;
  std::size_t left_out = 0;
  const auto add = [&](char sign, std::size_t index, const std::string& line) {
    if (shown < limit) {
      out += sign + std::to_string(index + 1) + " " + line + "\n";
      ++shown;
    } else {
      ++left_out;
    }
  };
  std::size_t i = 0;
  std::size_t j = 0;
  while (i < a.size() || j < b.size()) {
    if (i < a.size() && j < b.size() && a[i] == b[j]) {
      ++i;
      ++j;
    } else if (i < a.size() && (j == b.size() || common[i + 1][j] >= common[i][j + 1])) {
      // A tie takes the removal first: "x" against "y" gives "-1 x", then "+1 y".
      add('-', i, a[i]);
      ++i;
    } else {
      add('+', j, b[j]);
      ++j;
    }
  }
  if (left_out > 0) {
    out += "... and " + std::to_string(left_out) + " more differing lines\n";
  }
  return out;
}

DumpMatch match_dump(const std::string& actual, const std::filesystem::path& stored) {
  // Only the variable's presence counts, so even an empty value turns updating on.
  if (getenv("VARROWICK_UPDATE_DUMPS") != nullptr) {
    write_all(stored, actual);
    return {true, {}};
  }
  if (!std::filesystem::exists(stored)) {
    return {false,
            stored.string() +
                " does not exist: run scripts/update-dumps to write it, then review it. The dump now:\n" +
                actual};
  }
  const auto expected = read_all(stored);
  if (expected == actual) {
    return {true, {}};
  }
  // stem() drops the last extension: "page.txt" gives "page.actual.txt" in the working directory.
  const auto written = std::filesystem::current_path() / (stored.stem().string() + ".actual.txt");
  write_all(written, actual);
  return {false, "the laid-out tree differs from " + stored.string() +
                     " (- stored, + now; the whole dump is in " + written.string() + "):\n" +
                     line_difference(expected, actual) +
                     "If the change is meant, run scripts/update-dumps and review the stored dumps' diff."};
}

}  // namespace varrowick::testing
