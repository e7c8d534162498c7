/*
 * Runs write_framed and read_framed over in-memory host streams that can split transfers or fail.
 * The callbacks find their Memory through the stream's ctx pointer, so a Memory must outlive the
 * stream struct built on it. Expected bytes come from header, which is written separately, so the
 * writer is checked against the format itself and not just against the reader.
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
struct Memory {
  // A max_chunk of 0 means no limit per call.
  explicit Memory(std::string data = {}, std::size_t max_chunk = 0, bool refuses = false)
      : bytes(std::move(data)), chunk(max_chunk), refuse(refuses) {}
  std::string bytes;
  std::size_t chunk = 0;
  std::size_t position = 0;
  bool refuse = false;
};

std::int64_t write(const clap_ostream_t* stream, const void* buffer, std::uint64_t size) {
  auto* m = static_cast<Memory*>(stream->ctx);
  if (m->refuse) return -1;
  const std::size_t n = m->chunk == 0 ? size : std::min<std::size_t>(size, m->chunk);
  m->bytes.append(static_cast<const char*>(buffer), n);
  return static_cast<std::int64_t>(n);
}

std::int64_t read(const clap_istream_t* stream, void* buffer, std::uint64_t size) {
  auto* m = static_cast<Memory*>(stream->ctx);
  if (m->refuse) return -1;
  // Once the data is used up this gives 0, the end-of-stream answer, which the short rows below
  // depend on.
  std::size_t n = std::min<std::size_t>(size, m->bytes.size() - m->position);
  if (m->chunk != 0) n = std::min(n, m->chunk);
  std::memcpy(buffer, m->bytes.data() + m->position, n);
  m->position += n;
  return static_cast<std::int64_t>(n);
}

std::string header(std::uint64_t length) {
  std::string h(8, '\0');
  // Least significant byte first: 300 is 0x012C, so the header is 2C 01 and six zero bytes.
  for (int i = 0; i < 8; ++i)
    h[static_cast<std::size_t>(i)] = static_cast<char>((length >> (8 * i)) & 0xFF);
  return h;
}

TEST(ByteStream, WritesALittleEndianLengthThenTheBodyInAnyChunking) {
  // A chunk of 1 splits even the 8-byte header; 17 and 23 divide neither 300 nor 308, so a
  // transfer also ends on a partial chunk.
  for (std::size_t chunk : {0, 1, 17, 23}) {
    SCOPED_TRACE(chunk);
    Memory out({}, chunk);
    const clap_ostream_t stream{&out, write};
    const std::string body(300, 'x');
    ASSERT_TRUE(write_framed(&stream, body));
    EXPECT_EQ(out.bytes, header(300) + body);

    Memory in(out.bytes, chunk);
    const clap_istream_t input{&in, read};
    EXPECT_EQ(read_framed(&input), body);
  }
}

TEST(ByteStream, RefusesShortOrOversizedOrBrokenStreams) {
  struct Row {
    const char* name;
    std::string bytes;
    bool refuse = false;
  };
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
    const clap_istream_t input{&in, read};
    EXPECT_FALSE(read_framed(&input));
  }
  Memory out({}, 0, true);
  const clap_ostream_t stream{&out, write};
  EXPECT_FALSE(write_framed(&stream, "abc"));
}

TEST(ByteStream, IgnoresBytesAfterTheBody) {
  Memory in(header(3) + "abcdef");
  const clap_istream_t input{&in, read};
  EXPECT_EQ(read_framed(&input), "abc");
}

}  // namespace
}  // namespace fw
