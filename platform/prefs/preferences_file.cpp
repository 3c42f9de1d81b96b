#include "platform/prefs/preferences_file.h"

#include <fcntl.h>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <system_error>
#include <utility>
#include <vector>

namespace platform::prefs::detail {
namespace {

[[noreturn]] void fail(const std::string& what, const std::filesystem::path& path) {
  throw std::system_error(errno, std::generic_category(), what + " " + path.string());
}

// Closes the descriptor when the scope ends, unless it was closed (and checked) already.
class Descriptor {
 public:
  explicit Descriptor(int fd) : fd_(fd) {}
  ~Descriptor() {
    if (fd_ >= 0) {
      ::close(fd_);
    }
  }
  Descriptor(const Descriptor&) = delete;
  Descriptor& operator=(const Descriptor&) = delete;
  int get() const { return fd_; }
  bool close() { return ::close(std::exchange(fd_, -1)) == 0; }

 private:
  int fd_;
};

void write_all(int fd, const std::string& text, const std::filesystem::path& path) {
  size_t written = 0;
  while (written < text.size()) {
    ssize_t n = ::write(fd, text.data() + written, text.size() - written);
    if (n < 0) {
      if (errno == EINTR) {
        continue;
      }
      fail("cannot write", path);
    }
    written += static_cast<size_t>(n);
  }
}

void sync_folder(const std::filesystem::path& folder) {
  // The rename itself is durable only once the folder's entry is on disk.
  Descriptor fd(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (fd.get() < 0 || ::fsync(fd.get()) != 0) {
    fail("cannot flush the folder", folder);
  }
}

void make_folder(const std::filesystem::path& folder) {
  std::error_code error;
  if (folder.empty() || std::filesystem::is_directory(folder, error)) {
    return;
  }
  make_folder(folder.parent_path());
  // Private to the user: the settings name who signed in.
  if (::mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST) {
    fail("cannot create the folder", folder);
  }
}

}  // namespace

bool read_file(const std::filesystem::path& file, std::string& text) {
  Descriptor fd(::open(file.c_str(), O_RDONLY | O_CLOEXEC));
  if (fd.get() < 0) {
    if (errno == ENOENT) {
      return false;
    }
    fail("cannot open", file);
  }
  text.clear();
  std::vector<char> buffer(16 * 1024);
  for (;;) {
    ssize_t n = ::read(fd.get(), buffer.data(), buffer.size());
    if (n < 0) {
      if (errno == EINTR) {
        continue;
      }
      fail("cannot read", file);
    }
    if (n == 0) {
      return true;
    }
    text.append(buffer.data(), static_cast<size_t>(n));
  }
}

std::filesystem::path keep_aside(const std::filesystem::path& file) {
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

void replace_file(const std::filesystem::path& file, const std::string& text) {
  make_folder(file.parent_path());
  std::string temporary = file.string() + ".tmp-XXXXXX";
  Descriptor fd(::mkstemp(temporary.data()));  // created with mode 0600
  if (fd.get() < 0) {
    fail("cannot create a temporary file beside", file);
  }
  try {
    write_all(fd.get(), text, temporary);
    if (::fsync(fd.get()) != 0) {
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
  sync_folder(file.parent_path());
}

}  // namespace platform::prefs::detail
