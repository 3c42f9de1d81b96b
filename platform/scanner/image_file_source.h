#pragma once
// ImageFileSource: PNG and JPEG files as frames, one after another, each once; what tests and a desktop
// user without a camera scan from. A file that cannot be read is skipped and reported.

#include <cstddef>
#include <filesystem>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "platform/scanner/frame_source.h"

namespace platform::scanner {

class ImageFileSource final : public FrameSource {
 public:
  // The most files a folder may hold for the scanner.
  static constexpr std::size_t kMaxFolderImages = 10'000;

  explicit ImageFileSource(std::vector<std::filesystem::path> files);

  // The PNG and JPEG files of a folder (by extension, any letter case), in name order. ImageFileError
  // when the folder cannot be read or holds more than kMaxFolderImages of them.
  static std::shared_ptr<ImageFileSource> from_folder(const std::filesystem::path& folder);

  std::optional<GreyFrame> next_frame(std::chrono::milliseconds wait) override;
  bool exhausted() const override;
  // The last file's fault, if the last read failed.
  std::string failure() const override;

  const std::vector<std::filesystem::path>& files() const { return files_; }
  // The files that could not be read, with their faults, in order.
  std::vector<std::string> skipped() const;

 private:
  const std::vector<std::filesystem::path> files_;
  mutable std::mutex mutex_;
  std::size_t next_ = 0;
  std::vector<std::string> skipped_;
  std::string failure_;
};

}  // namespace platform::scanner
