// The state stream as plug-ins see it: reads and writes bounded by what it holds, short moves at
// the chunk size, a stream that breaks part-way, seeking within its bytes, and its references.
#include "framework/vst3_host/memory_stream.h"

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

namespace vst3_hosting {
namespace {

using vst3::IBStream;

// What each read of `ask` bytes moves until the stream says 0, from 11 bytes held.
TEST(MemoryStream, ReadsMoveAtMostTheChunkAndEndWithAZeroCount) {
  // `moves` lists the count of every read, the closing 0 included. A chunk of 0 sets no limit, so
  // asking for 100 moves all 11 bytes. With a chunk of 5 the same ask moves 5, 5 and 1, then 0.
  struct Row {
    const char* name;
    std::size_t chunk;
    vst3::int32 ask;
    std::vector<vst3::int32> moves;
  };
  const std::array rows{
      Row{"whole", 0, 100, {11, 0}},
      Row{"exact", 0, 11, {11, 0}},
      Row{"in asks", 0, 4, {4, 4, 3, 0}},
      Row{"in chunks", 5, 100, {5, 5, 1, 0}},
      Row{"byte by byte", 1, 3, {1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 0}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    MemoryStream stream(std::string("hello world"), {.chunk = row.chunk});
    std::string read;
    std::vector<vst3::int32> moves;
    // The count starts at -1 so that the loop is entered. The limit of 20 reads ends the test if
    // the stream never reports 0; the longest row needs 12.
    for (vst3::int32 count = -1; count != 0 && moves.size() < 20;) {
      // As large as the biggest `ask` in the rows, so no read can run past it.
      std::array<char, 100> buffer{};
      // The end of the data is no failure: the read that finds nothing left still returns
      // kResultOk, and only its count of 0 tells the caller to stop.
      ASSERT_EQ(stream.read(buffer.data(), row.ask, &count), vst3::kResultOk);
      moves.push_back(count);
      read.append(buffer.data(), static_cast<std::size_t>(count));
    }
    EXPECT_EQ(moves, row.moves);
    EXPECT_EQ(read, "hello world");
  }
}

TEST(MemoryStream, RefusesBadArgumentsWithoutMoving) {
  MemoryStream stream(std::string("abc"));
  char byte = 0;
  // Starts at a value no call here would report, so the 0 below shows that a refused read still
  // writes its count.
  vst3::int32 count = 7;
  EXPECT_EQ(stream.read(&byte, -1, &count), vst3::kInvalidArgument);
  EXPECT_EQ(count, 0);
  EXPECT_EQ(stream.read(nullptr, 1, &count), vst3::kInvalidArgument);
  EXPECT_EQ(stream.write(nullptr, 1, &count), vst3::kInvalidArgument);
  EXPECT_EQ(stream.tell(nullptr), vst3::kInvalidArgument);
  // None of the refused calls moved the position, which is why the next read still finds 'a'.
  EXPECT_EQ(stream.position(), 0u);
  // The count is optional.
  EXPECT_EQ(stream.read(&byte, 1, nullptr), vst3::kResultOk);
  EXPECT_EQ(byte, 'a');
}

TEST(MemoryStream, WritesOverwriteAndExtendAtThePosition) {
  // With a chunk of 2, writing six bytes takes three calls. The caller must advance by the count
  // it gets back: 2 bytes from 0, 2 from 2 and 2 from 4.
  MemoryStream stream({.chunk = 2});
  std::string text = "abcdef";
  vst3::int32 count = 0;
  ASSERT_EQ(stream.write(text.data(), 6, &count), vst3::kResultOk);
  EXPECT_EQ(count, 2);
  ASSERT_EQ(stream.write(text.data() + 2, 4, &count), vst3::kResultOk);
  ASSERT_EQ(stream.write(text.data() + 4, 2, &count), vst3::kResultOk);
  EXPECT_EQ(stream.bytes(), "abcdef");
  // Three back from the end of 6 is position 3. "XY" then replaces "de", and "ZW" replaces "f" and
  // adds one byte past the old end, giving 7 bytes.
  ASSERT_EQ(stream.seek(-3, IBStream::kIBSeekEnd, nullptr), vst3::kResultOk);
  std::string more = "XYZW";
  ASSERT_EQ(stream.write(more.data(), 4, &count), vst3::kResultOk);
  ASSERT_EQ(stream.write(more.data() + 2, 2, &count), vst3::kResultOk);
  EXPECT_EQ(stream.bytes(), "abcXYZW");
  vst3::int64 size = 0;
  ASSERT_EQ(stream.getStreamSize(size), vst3::kResultOk);
  EXPECT_EQ(size, 7);
}

// A stream that breaks after 5 bytes: the move that reaches the break is short, every later one
// fails; a zero-byte call is no move.
TEST(MemoryStream, BreaksAfterTheBytesItWasGiven) {
  // Reads and writes draw on the same kind of limit, so one sequence of moves serves both rows.
  struct Row {
    const char* name;
    bool reading;
  };
  for (const Row& row : {Row{"read", true}, Row{"write", false}}) {
    SCOPED_TRACE(row.name);
    MemoryStream stream(std::string("0123456789"), {.fail_after = 5});
    std::array<char, 10> buffer{};
    vst3::int32 count = 0;
    // Runs the row's direction and leaves the number of bytes moved in `count`, which each step
    // checks.
    const auto move = [&](vst3::int32 bytes) {
      return row.reading ? stream.read(buffer.data(), bytes, &count)
                         : stream.write(buffer.data(), bytes, &count);
    };
    ASSERT_EQ(move(3), vst3::kResultOk);
    EXPECT_EQ(count, 3);
    // Three of the five bytes are used up, so this move gets the 2 that remain and still succeeds.
    // The failure shows only on the next one.
    ASSERT_EQ(move(3), vst3::kResultOk);
    EXPECT_EQ(count, 2);
    EXPECT_EQ(move(3), vst3::kInternalError);
    EXPECT_EQ(count, 0);
    // Asking for nothing succeeds even after the break, and the checks below show that neither the
    // failed move nor this one changed the total or the position.
    EXPECT_EQ(move(0), vst3::kResultOk);
    EXPECT_EQ(stream.moved(), 5u);
    EXPECT_EQ(stream.position(), 5u);
  }
}

// From position 4 of 10 bytes; a refused seek leaves the position as it was.
TEST(MemoryStream, SeeksWithinItsBytes) {
  // `position` is where the stream stands afterwards, so refused rows repeat the starting 4.
  struct Row {
    const char* name;
    vst3::int64 pos;
    vst3::int32 mode;
    vst3::tresult result;
    vst3::int64 position;
  };
  // The end itself is a valid position: 10 is accepted for 10 bytes and 11 is not. From the
  // current position 4, a move of 3 gives 7 and one of -5 would give -1, which is refused. From
  // the end, -2 gives 10 - 2 = 8.
  constexpr std::array rows{
      Row{"set start", 0, IBStream::kIBSeekSet, vst3::kResultOk, 0},
      Row{"set end", 10, IBStream::kIBSeekSet, vst3::kResultOk, 10},
      Row{"set past the end", 11, IBStream::kIBSeekSet, vst3::kInvalidArgument, 4},
      Row{"set before the start", -1, IBStream::kIBSeekSet, vst3::kInvalidArgument, 4},
      Row{"forward", 3, IBStream::kIBSeekCur, vst3::kResultOk, 7},
      Row{"back to the start", -4, IBStream::kIBSeekCur, vst3::kResultOk, 0},
      Row{"back too far", -5, IBStream::kIBSeekCur, vst3::kInvalidArgument, 4},
      Row{"from the end", -2, IBStream::kIBSeekEnd, vst3::kResultOk, 8},
      Row{"past the end", 1, IBStream::kIBSeekEnd, vst3::kInvalidArgument, 4},
      Row{"unknown mode", 0, 3, vst3::kInvalidArgument, 4},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    // A fresh stream for each row, so that one row's seek can't change where the next starts.
    MemoryStream stream(std::string("0123456789"));
    ASSERT_EQ(stream.seek(4, IBStream::kIBSeekSet, nullptr), vst3::kResultOk);
    vst3::int64 result = -1;
    EXPECT_EQ(stream.seek(row.pos, row.mode, &result), row.result);
    // The reported position is compared only for accepted seeks; for refused ones the test makes
    // no demand on `result` and asks tell instead.
    if (row.result == vst3::kResultOk) {
      EXPECT_EQ(result, row.position);
    }
    vst3::int64 position = -1;
    ASSERT_EQ(stream.tell(&position), vst3::kResultOk);
    EXPECT_EQ(position, row.position);
  }
}

TEST(MemoryStream, AStreamThatCannotSeekStillReads) {
  MemoryStream stream(std::string("ab"), {.seekable = false});
  vst3::int64 position = 0;
  // Even a seek to where the stream already stands is refused, and tell is refused with it, so a
  // caller can't learn the position either.
  EXPECT_EQ(stream.seek(0, IBStream::kIBSeekSet, &position), vst3::kNotImplemented);
  EXPECT_EQ(stream.tell(&position), vst3::kNotImplemented);
  std::array<char, 2> buffer{};
  vst3::int32 count = 0;
  EXPECT_EQ(stream.read(buffer.data(), 2, &count), vst3::kResultOk);
  EXPECT_EQ(count, 2);
}

// The stream starts with one reference of its own, so a successful query makes two. Releasing
// through the second interface lowers the same count.
TEST(MemoryStream, AnswersItsInterfacesWithAReferenceEach) {
  MemoryStream stream;
  void* sizeable = nullptr;
  ASSERT_EQ(stream.queryInterface(vst3::ISizeableStream::iid.data(), &sizeable), vst3::kResultOk);
  EXPECT_EQ(sizeable, static_cast<vst3::ISizeableStream*>(&stream));
  EXPECT_EQ(stream.references(), 2u);
  static_cast<vst3::ISizeableStream*>(sizeable)->release();
  EXPECT_EQ(stream.references(), 1u);
  // Starts non-null to show that a refused query clears the pointer, and the count after it shows
  // that no reference was taken.
  void* other = &stream;
  EXPECT_EQ(stream.queryInterface(vst3::make_uid(1, 2, 3, 4).data(), &other), vst3::kNoInterface);
  EXPECT_EQ(other, nullptr);
  EXPECT_EQ(stream.references(), 1u);
}

}  // namespace
}  // namespace vst3_hosting
