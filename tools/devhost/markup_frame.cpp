#include "tools/devhost/markup_frame.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <stdexcept>
#include <string_view>

#include "livelink/frames/peer_frame_parser.h"

namespace varrowick::devhost {
namespace {

using livelink::FrameBytes;
using livelink::PeerFrameParser;

constexpr auto kMaxData = static_cast<std::size_t>(PeerFrameParser::kMaxDataLength);

// An open file, closed when it goes.
struct OpenFile {
  explicit OpenFile(const std::filesystem::path& file)
      : descriptor(open(file.c_str(), O_RDONLY | O_CLOEXEC)) {}
  OpenFile(const OpenFile&) = delete;
  OpenFile& operator=(const OpenFile&) = delete;
  ~OpenFile() {
    if (descriptor >= 0) {
      close(descriptor);
    }
  }
  int descriptor;
};

// Reads the file into `bytes`, never more than one byte beyond the largest record: enough to refuse a
// larger file without reading all of it. A plain file is read at the size it has when opened (one read
// as a rule); anything else (a pipe) until its end or that bound.
void read_bounded(const std::filesystem::path& file, FrameBytes& bytes) {
  const OpenFile in(file);
  struct stat status {};
  if (in.descriptor < 0 || fstat(in.descriptor, &status) != 0) {
    throw std::runtime_error("cannot read " + file.string() + ": " + std::strerror(errno));
  }
  const bool plain = S_ISREG(status.st_mode);
  bytes.resize(plain ? static_cast<std::size_t>(std::min<off_t>(status.st_size, kMaxData + 1))
                     : kMaxData + 1);
  std::size_t filled = 0;
  while (filled < bytes.size()) {
    const auto count = read(in.descriptor, bytes.data() + filled, bytes.size() - filled);
    if (count < 0 && errno == EINTR) {
      continue;
    }
    if (count < 0) {
      throw std::runtime_error("cannot read " + file.string() + ": " + std::strerror(errno));
    }
    if (count == 0) {
      break;
    }
    filled += static_cast<std::size_t>(count);
  }
  bytes.resize(filled);
}

}  // namespace

std::optional<std::string> markup_class_name(std::string_view markup) {
  constexpr std::string_view kAttribute = "x:Class=\"";
  const auto start = markup.find(kAttribute);
  if (start == std::string_view::npos) {
    return std::nullopt;
  }
  const auto begin = start + kAttribute.size();
  const auto end = markup.find('"', begin);
  if (end == std::string_view::npos || end == begin) {
    return std::nullopt;
  }
  return std::string(markup.substr(begin, end - begin));
}

void markup_frame(FrameBytes& frame, FrameBytes& markup, const std::filesystem::path& file,
                  const std::optional<std::string>& record_name, const std::string& extra_text) {
  read_bounded(file, markup);
  if (markup.empty() || markup.size() > kMaxData) {
    throw std::runtime_error(file.string() + " must hold 1 to " + std::to_string(kMaxData) + " bytes");
  }
  const auto name = record_name
                        ? record_name
                        : markup_class_name({reinterpret_cast<const char*>(markup.data()), markup.size()});
  if (!name || name->empty() || name->size() > static_cast<std::size_t>(PeerFrameParser::kMaxNameLength)) {
    throw std::runtime_error("give the record name with --name (" + file.string() +
                             " names no page class in x:Class)");
  }
  if (extra_text.size() > 65535) {
    throw std::runtime_error("the extra text is longer than 65535 bytes");
  }
  livelink::OutgoingFrame outgoing;
  outgoing.records.push_back({.name = *name, .data = std::move(markup), .extra = extra_text});
  frame.clear();
  frame.reserve(livelink::encoded_size(outgoing));
  livelink::append_frame(frame, outgoing);
  // The markup buffer goes back to the caller for the next file.
  markup = std::move(outgoing.records.front().data);
}

FrameBytes markup_frame(const std::filesystem::path& file, const std::optional<std::string>& record_name,
                        const std::string& extra_text) {
  FrameBytes frame;
  FrameBytes markup;
  markup_frame(frame, markup, file, record_name, extra_text);
  return frame;
}

}  // namespace varrowick::devhost
