/*
 * Writes the new content to a uniquely named file beside the target and then renames it into
 * place. The order matters: write, flush if asked, close, rename, and last flush the folder. Any
 * failure up to the rename removes the temporary file and passes the error on.
 */
#include "platform/files/replace_file.h"

#include <fcntl.h>
#include <stdlib.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <string>
#include <system_error>

#include "platform/files/file_descriptor.h"

namespace platform::files {
namespace {

constexpr std::string_view kTemporaryInfix = ".tmp-";
constexpr std::string_view kTemporaryPattern = "XXXXXX";  // mkstemp's six unique characters

[[noreturn]] void fail(const std::string& what, const std::filesystem::path& path) {
  // Reads errno, so it must be called before anything else can change it.
  throw std::system_error(errno, std::generic_category(), what + " " + path.string());
}

void write_all(int fd, std::string_view bytes, const std::filesystem::path& path) {
  std::size_t written = 0;
  while (written < bytes.size()) {
    const ssize_t n = ::write(fd, bytes.data() + written, bytes.size() - written);
    if (n < 0) {
      // A signal interrupted the call before a byte was written; the same range is tried again.
      if (errno == EINTR) {
        continue;
      }
      fail("cannot write", path);
    }
    // A write may take only part of the bytes. If 4096 of 10000 are taken, the next round offers
    // the remaining 5904.
    written += static_cast<std::size_t>(n);
  }
}

void sync_folder(const std::filesystem::path& folder) {
  // The rename itself is durable only once the folder's entry is on disk.
  FileDescriptor fd(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (!fd.valid() || ::fsync(fd.get()) != 0) {
    fail("cannot flush the folder", folder);
  }
}

}  // namespace

void replace_file(const std::filesystem::path& file, std::string_view bytes, Durability durability) {
  // Staying in the target's folder keeps both names on one file system, which rename needs.
  std::string temporary = file.string();
  temporary.append(kTemporaryInfix).append(kTemporaryPattern);
  FileDescriptor fd(::mkostemp(temporary.data(), O_CLOEXEC));  // created with mode 0600
  if (!fd.valid()) {
    fail("cannot create a temporary file beside", file);
  }
  try {
    write_all(fd.get(), bytes, temporary);
    // Flushed before the rename, so that after a crash the final name cannot stand for content
    // that never reached the disk.
    if (durability == Durability::Synced && ::fsync(fd.get()) != 0) {
      fail("cannot flush", temporary);
    }
    if (!fd.close()) {
      fail("cannot close", temporary);
    }
    if (::rename(temporary.c_str(), file.c_str()) != 0) {
      fail("cannot replace", file);
    }
  } catch (...) {
    ::unlink(temporary.c_str());
    throw;
  }
  if (durability == Durability::Synced) {
    sync_folder(file.parent_path());
  }
}

bool is_temporary_file_of(std::string_view file_name, std::string_view name) {
  // The exact length is checked first, which also keeps the substr calls in range. For "a.json" it
  // is 6 + 5 + 6 = 17, as in "a.json.tmp-Ab3xYz".
  if (name.size() != file_name.size() + kTemporaryInfix.size() + kTemporaryPattern.size() ||
      !name.starts_with(file_name) || !name.substr(file_name.size()).starts_with(kTemporaryInfix)) {
    return false;
  }
  const auto unique = name.substr(name.size() - kTemporaryPattern.size());
  return std::all_of(unique.begin(), unique.end(), [](char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
  });
}

}  // namespace platform::files
