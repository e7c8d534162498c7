/*
 * Checks the framing against an in-memory stream that can split transfers or refuse them. One test
 * writes a frame and reads it back at several chunk sizes, one feeds in frames that must be
 * refused, and one leaves extra bytes behind the body.
 */
#include "framework/state/byte_stream.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <string>

namespace fw {
namespace {

// A stream over memory that moves at most `chunk` bytes per call.
struct Memory final : StateWriter, StateReader {
  // A chunk of 0 means no limit per call; refuse makes both directions report an error.
  explicit Memory(std::string data = {}, std::size_t max_chunk = 0, bool refuses = false)
      : bytes(std::move(data)), chunk(max_chunk), refuse(refuses) {}

  std::int64_t write_some(const void* buffer, std::uint64_t size) override {
    if (refuse) return -1;
    const std::size_t n = chunk == 0 ? size : std::min<std::size_t>(size, chunk);
    bytes.append(static_cast<const char*>(buffer), n);
    return static_cast<std::int64_t>(n);
  }

  std::int64_t read_some(void* buffer, std::uint64_t size) override {
    if (refuse) return -1;
    // Once position reaches the end this gives 0, which is how the reader learns that the stream
    // is over.
    std::size_t n = std::min<std::size_t>(size, bytes.size() - position);
    if (chunk != 0) n = std::min(n, chunk);
    std::memcpy(buffer, bytes.data() + position, n);
    position += n;
    return static_cast<std::int64_t>(n);
  }

  std::string bytes;
  std::size_t chunk = 0;
  std::size_t position = 0;
  bool refuse = false;
};

// Builds the expected header separately from write_framed, so the two check each other.
std::string header(std::uint64_t length) {
  std::string h(8, '\0');
  for (int i = 0; i < 8; ++i)
    h[static_cast<std::size_t>(i)] = static_cast<char>((length >> (8 * i)) & 0xFF);
  return h;
}

TEST(ByteStream, WritesALittleEndianLengthThenTheBodyInAnyChunking) {
  // Chunk 1 splits even the header. 17 and 23 don't divide the 300-byte body (17 * 17 + 11, 23 *
  // 13 + 1), so its last transfer is a short one.
  for (std::size_t chunk : {0, 1, 17, 23}) {
    SCOPED_TRACE(chunk);
    Memory out({}, chunk);
    const std::string body(300, 'x');
    ASSERT_TRUE(write_framed(out, body));
    EXPECT_EQ(out.bytes, header(300) + body);

    Memory in(out.bytes, chunk);
    EXPECT_EQ(read_framed(in), body);
  }
}

TEST(ByteStream, RefusesShortOrOversizedOrBrokenStreams) {
  struct Row {
    const char* name;
    std::string bytes;
    bool refuse = false;
  };
  // The stream error row holds a complete frame, so only the refusal can make it fail.
  const std::array<Row, 6> rows = {{
      {"empty", ""},
      {"short header", std::string(5, '\0')},
      {"short body", header(10) + "abc"},
      {"length above the limit", header(kMaxStateBytes + 1) + "abc"},
      {"length of 2^64 - 1", std::string(8, '\xff')},
      {"stream error", header(3) + "abc", true},
  }};
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    Memory in(row.bytes, 0, row.refuse);
    EXPECT_FALSE(read_framed(in));
  }
  Memory out({}, 0, true);
  EXPECT_FALSE(write_framed(out, "abc"));
}

TEST(ByteStream, IgnoresBytesAfterTheBody) {
  Memory in(header(3) + "abcdef");
  EXPECT_EQ(read_framed(in), "abc");
}

}  // namespace
}  // namespace fw
