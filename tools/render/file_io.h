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

class TempFile {
 public:
  // Creates "<final_path>.partial-XXXXXX"; fails at once when the target cannot be written.
  static Result<TempFile> create(const std::string& final_path);
  TempFile(TempFile&& other) noexcept;
  TempFile& operator=(TempFile&&) = delete;
  ~TempFile();  // removes the temporary unless committed

  int fd() const { return fd_; }
  const std::string& final_path() const { return final_path_; }

  Status write_all(std::span<const uint8_t> bytes);
  // Closes the temporary and renames it onto the target.
  Status commit();

 private:
  TempFile(std::string final_path, std::string temp_path, int fd)
      : final_path_(std::move(final_path)), temp_path_(std::move(temp_path)), fd_(fd) {}
  Failure failure(const std::string& reason) const;

  std::string final_path_;
  std::string temp_path_;
  int fd_ = -1;
  bool committed_ = false;
};

// Reads a whole file of at most `max_bytes`; `what` names it in errors ("state file").
Result<std::vector<uint8_t>> read_file_bytes(const std::string& path, size_t max_bytes,
                                             const std::string& what);

}  // namespace render
