#pragma once
// Files written whole or not at all (a temporary beside the target, renamed on commit), and
// whole-file reads bounded before anything is allocated. [main]

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "result.h"

namespace render {

// Whether a commit may replace a file already at the target.
enum class Existing { Replace, Keep };

class TempFile {
 public:
  // Creates "<final_path>.partial-XXXXXX"; fails at once when the target cannot be written
  // (or, with Existing::Keep, already exists).
  static Result<TempFile> create(const std::string& final_path,
                                 Existing existing = Existing::Replace);
  TempFile(TempFile&& other) noexcept;
  TempFile& operator=(TempFile&&) = delete;
  ~TempFile();  // removes the temporary unless committed

  int fd() const { return fd_; }
  const std::string& final_path() const { return final_path_; }

  Status write_all(std::span<const uint8_t> bytes);
  // Closes the temporary and renames it onto the target; with Existing::Keep the rename is
  // atomic with the check, so a file that appeared meanwhile is still kept.
  Status commit();
  // The error line of a write to this file that failed for `reason`.
  Failure failure(const std::string& reason) const;

 private:
  TempFile(std::string final_path, std::string temp_path, int fd, Existing existing)
      : final_path_(std::move(final_path)),
        temp_path_(std::move(temp_path)),
        fd_(fd),
        existing_(existing) {}

  std::string final_path_;
  std::string temp_path_;
  int fd_ = -1;
  Existing existing_;
  bool committed_ = false;
};

// Reads a whole file of at most `max_bytes`; `what` names it in errors ("state file").
Result<std::vector<uint8_t>> read_file_bytes(const std::string& path, size_t max_bytes,
                                             const std::string& what);

}  // namespace render
