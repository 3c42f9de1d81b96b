/*
 * Does the file-system work beneath the preferences store. A change calls make_folder, takes a
 * FolderLock, reads with read_file and then replaces the file; the lock needs an existing folder,
 * so that order matters. Failures are thrown with the errno of the failed call, except in the
 * sweep of temporary files, which gives up silently.
 */
#include "platform/prefs/preferences_file.h"

#include <dirent.h>
#include <fcntl.h>
#include <stdio.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <memory>
#include <system_error>
#include <vector>

#include "platform/files/replace_file.h"

namespace platform::prefs::detail {
namespace {

// Takes the error from errno, so call it straight after the failed call, before anything else can
// change errno.
[[noreturn]] void fail(const std::string& what, const std::filesystem::path& path) {
  throw std::system_error(errno, std::generic_category(), what + " " + path.string());
}

// May return an invalid descriptor, which the callers check. O_CLOEXEC also keeps a lock taken on
// it from passing to a program started by exec.
files::FileDescriptor open_folder(const std::filesystem::path& folder) {
  return files::FileDescriptor(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
}

struct FolderListingClose {
  void operator()(DIR* listing) const { ::closedir(listing); }
};

}  // namespace

bool read_file(const std::filesystem::path& file, std::string& text) {
  files::FileDescriptor fd(::open(file.c_str(), O_RDONLY | O_CLOEXEC));
  if (!fd.valid()) {
    // A missing folder gives ENOENT as well, so a store that was never written counts as having no
    // file.
    if (errno == ENOENT) {
      return false;
    }
    fail("cannot open", file);
  }
  text.clear();
  std::vector<char> buffer(16 * 1024);
  for (;;) {
    // Reads until a read gives 0 bytes, since one read may return less than asked: 40 KiB takes at
    // least two full buffers, one of 8 KiB and a last empty read.
    const ssize_t n = ::read(fd.get(), buffer.data(), buffer.size());
    if (n < 0) {
      if (errno == EINTR) {
        continue;
      }
      fail("cannot read", file);
    }
    if (n == 0) {
      return true;
    }
    text.append(buffer.data(), static_cast<std::size_t>(n));
  }
}

std::filesystem::path keep_aside(const std::filesystem::path& file) {
  // The rename itself checks that the name is free, leaving no gap between check and move. Only
  // EEXIST leads to the next number; other errors end the loop.
  for (int attempt = 1;; ++attempt) {
    std::filesystem::path aside = file;
    aside += attempt == 1 ? ".corrupt" : ".corrupt-" + std::to_string(attempt);
    // Never replaces an earlier kept file.
    if (::renameat2(AT_FDCWD, file.c_str(), AT_FDCWD, aside.c_str(), RENAME_NOREPLACE) == 0) {
      return aside;
    }
    if (errno != EEXIST) {
      fail("cannot keep aside", file);
    }
  }
}

void make_folder(const std::filesystem::path& folder) {
  std::error_code error;
  if (folder.empty() || std::filesystem::is_directory(folder, error)) {
    return;
  }
  // Parents come first: for a/b/c with only a present, a/b is made and then a/b/c. The recursion
  // stops at an existing folder or an empty path.
  make_folder(folder.parent_path());
  // Private to the user: the settings name who signed in.
  if (::mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST) {
    fail("cannot create the folder", folder);
  }
}

FolderLock::FolderLock(const std::filesystem::path& folder) : folder_(open_folder(folder)) {
  if (!folder_.valid()) {
    fail("cannot open the folder", folder);
  }
  // Blocks until other holders let go; a signal may interrupt the wait, which then starts again.
  // The lock lasts as long as the descriptor in folder_ stays open.
  while (::flock(folder_.get(), LOCK_EX) != 0) {
    if (errno != EINTR) {
      fail("cannot lock the folder", folder);
    }
  }
}

void remove_stale_temporary_files(const std::filesystem::path& file) {
  files::FileDescriptor folder = open_folder(file.parent_path());
  // A change that runs now holds the lock and owns its temporary file; then the sweep waits for another
  // day. Otherwise every temporary file of the store is left over from a write that never finished.
  if (!folder.valid() || ::flock(folder.get(), LOCK_EX | LOCK_NB) != 0) {
    return;
  }
  // closedir will close the descriptor it is given, so the listing gets a duplicate and folder
  // stays usable for the calls below. Both share one open folder, and with it the lock.
  files::FileDescriptor listed(::dup(folder.get()));
  std::unique_ptr<DIR, FolderListingClose> listing(listed.valid() ? ::fdopendir(listed.get()) : nullptr);
  if (!listing) {
    return;
  }
  static_cast<void>(listed.release());  // the listing owns it now
  const std::string file_name = file.filename().string();
  // Names are gathered first and removed afterwards, so the folder does not change while it is
  // being listed.
  std::vector<std::string> stale;
  while (const dirent* entry = ::readdir(listing.get())) {
    struct stat info {};
    // AT_SYMLINK_NOFOLLOW examines a link itself, which is no regular file and so is left alone.
    if (files::is_temporary_file_of(file_name, entry->d_name) &&
        ::fstatat(folder.get(), entry->d_name, &info, AT_SYMLINK_NOFOLLOW) == 0 && S_ISREG(info.st_mode)) {
      stale.emplace_back(entry->d_name);
    }
  }
  for (const auto& name : stale) {
    ::unlinkat(folder.get(), name.c_str(), 0);
  }
}

}  // namespace platform::prefs::detail
