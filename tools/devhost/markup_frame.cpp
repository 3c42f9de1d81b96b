#include "tools/devhost/markup_frame.h"

#include <fstream>
#include <iterator>
#include <stdexcept>

#include "livelink/frames/peer_frame_parser.h"

namespace varrowick::devhost {

std::optional<std::string> markup_class_name(const std::string& markup) {
  constexpr std::string_view kAttribute = "x:Class=\"";
  const auto start = markup.find(kAttribute);
  if (start == std::string::npos) {
    return std::nullopt;
  }
  const auto begin = start + kAttribute.size();
  const auto end = markup.find('"', begin);
  if (end == std::string::npos || end == begin) {
    return std::nullopt;
  }
  return markup.substr(begin, end - begin);
}

livelink::FrameBytes markup_frame(const std::filesystem::path& file,
                                  const std::optional<std::string>& record_name,
                                  const std::string& extra_text) {
  using livelink::PeerFrameParser;
  std::ifstream in(file, std::ios::binary);
  if (!in) {
    throw std::runtime_error("cannot read " + file.string());
  }
  std::string markup((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (markup.empty() || markup.size() > static_cast<std::size_t>(PeerFrameParser::kMaxDataLength)) {
    throw std::runtime_error(file.string() + " must hold 1 to " +
                             std::to_string(PeerFrameParser::kMaxDataLength) + " bytes");
  }
  const auto name = record_name ? record_name : markup_class_name(markup);
  if (!name || name->empty() || name->size() > static_cast<std::size_t>(PeerFrameParser::kMaxNameLength)) {
    throw std::runtime_error("give the record name with --name (" + file.string() +
                             " names no page class in x:Class)");
  }
  if (extra_text.size() > 65535) {
    throw std::runtime_error("the extra text is longer than 65535 bytes");
  }
  return livelink::encode_frame({.records = {{.name = *name,
                                              .data = livelink::FrameBytes(markup.begin(), markup.end()),
                                              .extra = extra_text}}});
}

}  // namespace varrowick::devhost
