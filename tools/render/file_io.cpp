/*
 * Writes output through a temporary file that takes the target's name only on commit, and reads
 * whole files up to a size limit. create() opens the temporary, write_all() may then be called
 * repeatedly, and commit() closes and renames it. Until the rename succeeds the destructor deletes
 * the temporary, so an early return on error needs no cleanup by the caller.
 */
#include "file_io.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <utility>

namespace render {
namespace {

constexpr const char* kExistsReason = "it exists (--overwrite replaces it)";

}  // namespace

Failure TempFile::failure(const std::string& reason) const {
  return Failure{"cannot write " + final_path_ + ": " + reason};
}

Result<TempFile> TempFile::create(const std::string& final_path, Existing existing) {
  struct stat target {};
  if (stat(final_path.c_str(), &target) == 0 && S_ISDIR(target.st_mode)) {
    return Failure{"cannot write " + final_path + ": it is a directory"};
  }
  // lstat() does not follow links, so even a dangling symlink counts as existing. This check only
  // fails early, before any work is done; the rename in commit() is what decides.
  if (existing == Existing::Keep && lstat(final_path.c_str(), &target) == 0) {
    return Failure{"cannot write " + final_path + ": " + kExistsReason};
  }
  std::string pattern = final_path + ".partial-XXXXXX";
  const int fd = mkstemp(pattern.data());
  if (fd < 0) return Failure{"cannot write " + final_path + ": " + std::strerror(errno)};
  // mkstemp creates 0600; give the result the permissions a plain create would.
  const mode_t mask = umask(0);
  // The mask can only be read by setting it, so the second call puts it back. A mask of 022 gives
  // mode 0644.
  umask(mask);
  fchmod(fd, 0666 & ~mask);
  return TempFile(final_path, std::move(pattern), fd, existing);
}

// The moved-from object ends with fd -1 and committed_ true, so its destructor neither closes the
// descriptor nor deletes the file now owned by the new object.
TempFile::TempFile(TempFile&& other) noexcept
    : final_path_(std::move(other.final_path_)),
      temp_path_(std::move(other.temp_path_)),
      fd_(std::exchange(other.fd_, -1)),
      existing_(other.existing_),
      committed_(std::exchange(other.committed_, true)) {}

TempFile::~TempFile() {
  if (fd_ >= 0) close(fd_);
  if (!committed_) unlink(temp_path_.c_str());
}

Status TempFile::write_all(std::span<const uint8_t> bytes) {
  while (!bytes.empty()) {
    const ssize_t written = write(fd_, bytes.data(), bytes.size());
    if (written < 0 && errno == EINTR) continue;
    if (written <= 0) return failure(std::strerror(errno));
    // write() may accept only part of the data, so the loop goes on with the rest.
    bytes = bytes.subspan(static_cast<size_t>(written));
  }
  return {};
}

Status TempFile::commit() {
  // Clearing fd_ first keeps the destructor from closing the descriptor a second time. If close()
  // or the rename fails, committed_ stays false and the temporary is removed.
  const int fd = std::exchange(fd_, -1);
  if (close(fd) != 0) return failure(std::strerror(errno));
  const unsigned flags = existing_ == Existing::Keep ? RENAME_NOREPLACE : 0;
  if (renameat2(AT_FDCWD, temp_path_.c_str(), AT_FDCWD, final_path_.c_str(), flags) != 0) {
    return failure(errno == EEXIST ? kExistsReason : std::strerror(errno));
  }
  committed_ = true;
  return {};
}

Result<std::vector<uint8_t>> read_file_bytes(const std::string& path, size_t max_bytes,
                                             const std::string& what) {
  const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return Failure{"cannot read " + what + " " + path + ": " + std::strerror(errno)};
  struct stat info {};
  std::vector<uint8_t> bytes;
  std::string error;
  // Checking the open descriptor rather than the path means the size and type belong to the very
  // file being read.
  if (fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
    error = "not a regular file";
  } else if (static_cast<uint64_t>(info.st_size) > max_bytes) {
    error = "larger than " + std::to_string(max_bytes) + " bytes";
  } else {
    bytes.resize(static_cast<size_t>(info.st_size));
    size_t done = 0;
    while (done < bytes.size()) {
      const ssize_t got = read(fd, bytes.data() + done, bytes.size() - done);
      if (got < 0 && errno == EINTR) continue;
      if (got <= 0) {
        error = got < 0 ? std::strerror(errno) : "file shrank while reading";
        break;
      }
      done += static_cast<size_t>(got);
    }
  }
  close(fd);
  if (!error.empty()) return Failure{"cannot read " + what + " " + path + ": " + error};
  return bytes;
}

}  // namespace render
