#pragma once
// Turns a markup file into the frame that carries it: one record named after the page class, the file's
// bytes as data, and an optional extra text (the properties the page update resets).

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "livelink/frame_writer/frame_writer.h"

namespace varrowick::devhost {

// The page class that the markup names on its root (x:Class="..."), if any.
std::optional<std::string> markup_class_name(std::string_view markup);

// Writes the frame for `file` into `frame`, reading the file into `markup`; both keep their capacity, so
// a caller that keeps them allocates nothing for the next file of the same size. Without a record name,
// the markup's class name is used. Throws std::runtime_error when the file cannot be read, is empty or
// larger than a record may be, or when no record name is given or found; `frame` is then unspecified.
void markup_frame(livelink::FrameBytes& frame, livelink::FrameBytes& markup,
                  const std::filesystem::path& file, const std::optional<std::string>& record_name,
                  const std::string& extra_text);
// The same into fresh buffers.
livelink::FrameBytes markup_frame(const std::filesystem::path& file,
                                  const std::optional<std::string>& record_name,
                                  const std::string& extra_text);

}  // namespace varrowick::devhost
