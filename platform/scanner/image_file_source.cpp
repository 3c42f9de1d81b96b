/*
 * Delivers a fixed list of image files as frames, one per call, moving past unreadable ones.
 * from_folder builds a sorted list from one folder; next_frame then claims files by advancing an
 * index. The mutex guards that index and the fault records, while the file list is const and needs
 * no lock to read.
 */
#include "platform/scanner/image_file_source.h"

#include <algorithm>
#include <cctype>
#include <system_error>

#include "platform/log/log.h"
#include "platform/scanner/image_file.h"

namespace platform::scanner {
namespace {

bool has_image_extension(const std::filesystem::path& path) {
  auto extension = path.extension().string();
  std::transform(extension.begin(), extension.end(), extension.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return extension == ".png" || extension == ".jpg" || extension == ".jpeg";
}

}  // namespace

ImageFileSource::ImageFileSource(std::vector<std::filesystem::path> files) : files_(std::move(files)) {}

std::shared_ptr<ImageFileSource> ImageFileSource::from_folder(const std::filesystem::path& folder) {
  std::error_code error;
  std::filesystem::directory_iterator entries(folder, error);
  if (error) {
    throw ImageFileError(folder.string() + ": cannot read the folder (" + error.message() + ")");
  }
  std::vector<std::filesystem::path> files;
  for (auto it = entries; it != std::filesystem::directory_iterator(); it.increment(error)) {
    if (error) {
      throw ImageFileError(folder.string() + ": cannot read the folder (" + error.message() + ")");
    }
    if (!has_image_extension(it->path()) || !it->is_regular_file(error)) {
      continue;
    }
    // Tested before adding, so 10,000 images are accepted and the next one throws.
    if (files.size() == kMaxFolderImages) {
      throw ImageFileError(folder.string() + ": holds more than " + std::to_string(kMaxFolderImages) +
                           " images");
    }
    files.push_back(it->path());
  }
  // Directory order is unspecified; sorting compares names as text, so 10.png comes before 9.png.
  std::sort(files.begin(), files.end());
  return std::make_shared<ImageFileSource>(std::move(files));
}

std::optional<GreyFrame> ImageFileSource::next_frame(std::chrono::milliseconds) {
  while (true) {
    std::filesystem::path path;
    {
      std::lock_guard lock(mutex_);
      if (next_ >= files_.size()) {
        return std::nullopt;
      }
      // Claimed under the lock but decoded outside it, so exhausted and failure need not wait for
      // decoding; exhausted can already be true while the last file decodes.
      path = files_[next_++];
    }
    try {
      auto frame = load_grey_image(path);
      std::lock_guard lock(mutex_);
      failure_.clear();
      return frame;
    } catch (const ImageFileError& e) {
      log::warning(std::string("scanner: skipped an image file: ") + e.what());
      std::lock_guard lock(mutex_);
      // With good, damaged, good files, the second call records the fault here, loops on and
      // returns the third frame; that clears failure_, while skipped_ keeps the entry.
      failure_ = e.what();
      skipped_.emplace_back(e.what());
    }
  }
}

bool ImageFileSource::exhausted() const {
  std::lock_guard lock(mutex_);
  return next_ >= files_.size();
}

std::string ImageFileSource::failure() const {
  std::lock_guard lock(mutex_);
  return failure_;
}

std::vector<std::string> ImageFileSource::skipped() const {
  std::lock_guard lock(mutex_);
  return skipped_;
}

}  // namespace platform::scanner
