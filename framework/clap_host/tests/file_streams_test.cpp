// State streams over files: each call moves at most its chunk, the output stops at its limit, and
// a failed system call reaches the plug-in as -1 and the host as its error number; the
// framework's fixture saves through them what it saves to memory, and loads it back.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <clap/ext/params.h>
#include <clap/ext/state.h>

#include <array>
#include <cerrno>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <limits>
#include <optional>
#include <string>
#include <utility>

#include "framework/clap_host/bare_host.h"
#include "framework/clap_host/core_events.h"
#include "framework/clap_host/file_streams.h"
#include "framework/clap_host/input_event_list.h"
#include "framework/clap_host/instance.h"
#include "framework/clap_host/library.h"
#include "framework/clap_host/memory_streams.h"
#include "framework/clap_host/output_event_list.h"
#include "framework/clap_host/tests/plugin_paths.h"

namespace clap_hosting {
namespace {

// Equals the output stream's default limit, so rows about something else never meet it.
constexpr std::uint64_t kNoLimit = std::numeric_limits<std::uint64_t>::max();

// A file in the test's temporary folder, open with `flags` for as long as this lives.
class OpenFile {
 public:
  // The content goes in through a temporary stream that closes at the end of its statement, before
  // the file is opened with `flags`. So even a read-only descriptor finds its bytes there. If open
  // fails, fd_ is negative, and the destructor skips close but still removes the file.
  OpenFile(const std::string& name, const std::string& content, int flags)
      : path_(testing::TempDir() + name) {
    std::ofstream(path_, std::ios::binary | std::ios::trunc) << content;
    fd_ = open(path_.c_str(), flags | O_CLOEXEC);
  }
  ~OpenFile() {
    if (fd_ >= 0) close(fd_);
    std::filesystem::remove(path_);
  }
  OpenFile(const OpenFile&) = delete;
  OpenFile& operator=(const OpenFile&) = delete;

  int fd() const { return fd_; }
  // What the file holds now (a few hundred bytes: one read takes it all).
  std::string content() const {
    std::string bytes(std::filesystem::file_size(path_), '\0');
    // pread takes its own offset, so looking at the content does not move the position the streams
    // work from. It needs a descriptor open for reading; a failed read gives an empty string.
    const ssize_t got = pread(fd_, bytes.data(), bytes.size(), 0);
    bytes.resize(got < 0 ? 0 : static_cast<std::size_t>(got));
    return bytes;
  }

 private:
  std::string path_;
  int fd_ = -1;
};

// Each row makes a single call on a fresh file, so no row depends on the position or bytes another
// left behind.
TEST(FileStreams, MoveAtMostTheirChunkStopAtTheLimitAndKeepTheSystemsError) {
  struct Row {
    const char* name;
    int flags;
    bool write;
    std::size_t chunk;
    // Used by the write rows only; input streams have no limit.
    std::uint64_t limit;
    std::uint64_t size;  // asked for, of a file holding 10 bytes
    std::int64_t expected;
    int error;
  };
  // The two limit rows sit on either side of the edge: with a limit of 5, a write of 5 passes
  // whole, and one of 6 is refused whole rather than cut to 5. That refusal expects error 0,
  // because no system call failed, unlike the EBADF rows.
  constexpr std::array kRows{
      Row{"write inside the chunk", O_RDWR, true, 3, kNoLimit, 2, 2, 0},
      Row{"write cut to the chunk", O_RDWR, true, 3, kNoLimit, 10, 3, 0},
      Row{"write up to the limit", O_RDWR, true, 0, 5, 5, 5, 0},
      Row{"write past the limit", O_RDWR, true, 0, 5, 6, -1, 0},
      Row{"write to a read-only file", O_RDONLY, true, 0, kNoLimit, 4, -1, EBADF},
      Row{"read cut to the chunk", O_RDWR, false, 4, kNoLimit, 10, 4, 0},
      Row{"read past the end", O_RDWR, false, 0, kNoLimit, 20, 10, 0},
      Row{"read from a write-only file", O_WRONLY, false, 0, kNoLimit, 4, -1, EBADF},
  };
  for (const Row& row : kRows) {
    SCOPED_TRACE(row.name);
    const OpenFile file("clap_host_stream_call", "0123456789", row.flags);
    ASSERT_GE(file.fd(), 0);
    // Must hold the largest size asked for in the table, now 20.
    std::array<char, 32> buffer{};
    if (row.write) {
      FileOutputStream stream(file.fd(), row.chunk, row.limit);
      EXPECT_EQ(stream.clap()->write(stream.clap(), buffer.data(), row.size), row.expected);
      // A refused write must add nothing to the total, so -1 is expected to leave it at 0.
      EXPECT_EQ(stream.written(), row.expected < 0 ? 0 : static_cast<std::uint64_t>(row.expected));
      EXPECT_EQ(stream.error(), row.error);
    } else {
      FileInputStream stream(file.fd(), row.chunk);
      EXPECT_EQ(stream.clap()->read(stream.clap(), buffer.data(), row.size), row.expected);
      EXPECT_EQ(stream.error(), row.error);
    }
  }
}

// The order of the members matters: they are destroyed last to first, so the instance goes while
// the library holding its code is still loaded. The extension pointers come from the plug-in and
// are good only as long as the instance.
struct Fixture {
  Library library;
  Instance instance;
  const clap_plugin_params_t* params;
  const clap_plugin_state_t* state;
};

// Reports problems with ADD_FAILURE and an empty optional, because the fatal ASSERT macros work
// only in functions returning void. Callers assert on the optional instead.
std::optional<Fixture> load_fixture() {
  auto library = Library::open(test::kFixture);
  if (!library.ok()) {
    ADD_FAILURE() << library.error();
    return std::nullopt;
  }
  auto instance = Instance::create(*library, bare_host());
  if (!instance.ok()) {
    ADD_FAILURE() << instance.error();
    return std::nullopt;
  }
  const auto* params = instance->extension<clap_plugin_params_t>(CLAP_EXT_PARAMS);
  const auto* state = instance->extension<clap_plugin_state_t>(CLAP_EXT_STATE);
  // Moving is harmless to the pointers already fetched: the Library hands over its Handle without
  // unloading, and the Instance hands over the same plug-in pointer.
  return Fixture{std::move(*library), std::move(*instance), params, state};
}

// The first parameter moved to its maximum, so a state that crosses shows.
clap_param_info_t move_first_param(const Fixture& f) {
  clap_param_info_t info{};
  EXPECT_TRUE(f.params->get_info(f.instance.plugin(), 0, &info));
  // No view is chosen, so the event shows at its own sample, 0, which is the time a flush expects.
  InputEventList events;
  events.add(0, param_value_event(info.id, info.max_value));
  f.params->flush(f.instance.plugin(), events.clap(), discarding_output_events());
  return info;
}

TEST(FileStreams, CarryAPluginsStateAsMemoryDoesWhateverTheChunk) {
  // 0 sets no chunk, 1 forces a call for every byte, and 7 cuts across fields of 4 or 8 bytes, so
  // a plug-in that does not loop over short counts fails here.
  for (const std::size_t chunk : {0, 1, 7}) {
    SCOPED_TRACE(chunk);
    const auto saver = load_fixture();
    ASSERT_TRUE(saver);
    const clap_param_info_t moved = move_first_param(*saver);
    // The unchunked save to memory is the reference for the file's length and bytes.
    MemoryOutputStream memory;
    ASSERT_TRUE(saver->state->save(saver->instance.plugin(), memory.clap()));

    const OpenFile file("clap_host_state", "", O_RDWR | O_TRUNC);
    FileOutputStream out(file.fd(), chunk);
    ASSERT_TRUE(saver->state->save(saver->instance.plugin(), out.clap()));
    EXPECT_EQ(out.error(), 0);
    EXPECT_EQ(out.written(), memory.bytes().size());
    EXPECT_EQ(file.content(), memory.bytes());

    // Both streams share one descriptor and its position, which the save has moved on; without
    // going back to the start, the load would not begin at the first saved byte.
    ASSERT_EQ(lseek(file.fd(), 0, SEEK_SET), 0);
    // A second instance that move_first_param never touched, so finding the maximum in it shows
    // that the value came through the file.
    const auto loader = load_fixture();
    ASSERT_TRUE(loader);
    FileInputStream in(file.fd(), chunk);
    ASSERT_TRUE(loader->state->load(loader->instance.plugin(), in.clap()));
    EXPECT_EQ(in.error(), 0);
    double value = 0.0;
    ASSERT_TRUE(loader->params->get_value(loader->instance.plugin(), moved.id, &value));
    EXPECT_EQ(value, moved.max_value);
  }
}

TEST(FileStreams, APluginMeetsTheLimitAsAFailedSave) {
  const auto saver = load_fixture();
  ASSERT_TRUE(saver);
  const OpenFile file("clap_host_limited_state", "", O_RDWR | O_TRUNC);
  // 10 bytes is meant to be less than the fixture's whole state; were the state to fit, the save
  // would succeed and the test would fail.
  FileOutputStream out(file.fd(), 0, 10);
  EXPECT_FALSE(saver->state->save(saver->instance.plugin(), out.clap()));
  // An upper bound, not an exact count: the plug-in may save in several writes, and those before
  // the refused one stay counted.
  EXPECT_LE(out.written(), 10u);
  EXPECT_EQ(out.error(), 0) << "the limit is the host's, not the system's";
}

}  // namespace
}  // namespace clap_hosting
