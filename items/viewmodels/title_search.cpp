#include "items/viewmodels/title_search.h"

#include <locale.h>  // newlocale
#include <wctype.h>  // towlower_l

#include <cstdint>
#include <utility>
#include <vector>

namespace varrowick {
namespace {

// Unicode case mapping that does not depend on the process's locale setting.
locale_t unicode_locale() {
  static const locale_t kLocale = newlocale(LC_CTYPE_MASK, "C.UTF-8", locale_t{});
  return kLocale;
}

// The code point that starts at text[i] and its length in bytes; length 0 when the bytes there are not
// well-formed UTF-8.
std::pair<char32_t, std::size_t> decode(std::string_view text, std::size_t i) {
  auto byte = [&](std::size_t k) { return static_cast<char32_t>(static_cast<unsigned char>(text[k])); };
  char32_t lead = byte(i);
  std::size_t length = lead >= 0xF0 && lead <= 0xF4  ? 4
                       : lead >= 0xE0 && lead < 0xF0 ? 3
                       : lead >= 0xC2 && lead < 0xE0 ? 2
                                                     : 0;
  if (length == 0 || i + length > text.size()) {
    return {0, 0};
  }
  char32_t code = lead & (0x7Fu >> length);
  for (std::size_t k = 1; k < length; ++k) {
    if ((byte(i + k) & 0xC0u) != 0x80u) {
      return {0, 0};
    }
    code = (code << 6) | (byte(i + k) & 0x3Fu);
  }
  static constexpr char32_t kSmallest[] = {0, 0, 0x80, 0x800, 0x10000};
  if (code < kSmallest[length] || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) {
    return {0, 0};
  }
  return {code, length};
}

void append_utf8(char32_t code, std::string& out) {
  if (code < 0x80) {
    out.push_back(static_cast<char>(code));
  } else if (code < 0x800) {
    out.push_back(static_cast<char>(0xC0 | (code >> 6)));
    out.push_back(static_cast<char>(0x80 | (code & 0x3F)));
  } else if (code < 0x10000) {
    out.push_back(static_cast<char>(0xE0 | (code >> 12)));
    out.push_back(static_cast<char>(0x80 | ((code >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (code & 0x3F)));
  } else {
    out.push_back(static_cast<char>(0xF0 | (code >> 18)));
    out.push_back(static_cast<char>(0x80 | ((code >> 12) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | ((code >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (code & 0x3F)));
  }
}

char32_t lower(char32_t code) {
  locale_t locale = unicode_locale();
  if (locale == locale_t{}) {
    return code;
  }
  return static_cast<char32_t>(towlower_l(static_cast<wint_t>(code), locale));
}

bool is_white_space(char32_t code) {
  return (code >= 0x09 && code <= 0x0D) || code == 0x20 || code == 0x85 || code == 0xA0 || code == 0x1680 ||
         (code >= 0x2000 && code <= 0x200A) || code == 0x2028 || code == 0x2029 || code == 0x202F ||
         code == 0x205F || code == 0x3000;
}

}  // namespace

bool is_blank(std::string_view text) {
  for (std::size_t i = 0; i < text.size();) {
    auto [code, length] = decode(text, i);
    if (length == 0) {
      // ASCII, or a byte that is not UTF-8 (never white space).
      const auto byte = static_cast<unsigned char>(text[i]);
      code = byte < 0x80 ? char32_t{byte} : char32_t{0};
      length = 1;
    }
    if (!is_white_space(code)) {
      return false;
    }
    i += length;
  }
  return true;
}

void append_lower_case(std::string_view text, std::string& out) {
  for (std::size_t i = 0; i < text.size();) {
    char c = text[i];
    if ((static_cast<unsigned char>(c) & 0x80) == 0) {
      out.push_back(c >= 'A' && c <= 'Z' ? static_cast<char>(c + ('a' - 'A')) : c);
      ++i;
      continue;
    }
    auto [code, length] = decode(text, i);
    if (length == 0) {
      out.push_back(c);
      ++i;
      continue;
    }
    append_utf8(lower(code), out);
    i += length;
  }
}

std::string lower_case(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  append_lower_case(text, out);
  return out;
}

ItemList records_with_title_containing(const ItemList& records, std::string_view text) {
  const std::string needle = lower_case(text);
  // Positions first, then the records in one allocation of the right size: growing a list of records
  // match by match would ask for, copy and give back a chain of ever larger blocks, which for a large
  // list come fresh from the system (and are returned to it) on every search.
  std::vector<std::uint32_t> positions;
  std::string title;
  for (std::size_t i = 0; i < records.size(); ++i) {
    const auto& record = records[i];
    if (!record || !record->Title) {
      continue;
    }
    title.clear();
    append_lower_case(*record->Title, title);
    if (title.find(needle) != std::string::npos) {
      positions.push_back(static_cast<std::uint32_t>(i));
    }
  }
  ItemList matches;
  matches.reserve(positions.size());
  for (std::uint32_t position : positions) {
    matches.push_back(records[position]);
  }
  return matches;
}

}  // namespace varrowick
