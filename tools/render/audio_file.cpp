/*
 * Moves interleaved float samples between libsndfile and the rest of the renderer. A reader is
 * handed out only after its file has opened, has one or two channels and holds frames, so later
 * reads need no format checks. A writer settles its format from the path, creates a temporary file
 * and lets libsndfile write into it. Commit must come last: it closes the sound file first and
 * only then asks the temporary file to take the final path.
 */
#include "audio_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstring>
#include <optional>

namespace render {
namespace {

// libsndfile's messages may span lines or end in a period; errors here are one line.
std::string one_line(std::string text) {
  std::replace(text.begin(), text.end(), '\n', ' ');
  while (!text.empty() && (text.back() == ' ' || text.back() == '.')) text.pop_back();
  return text;
}

// Searching for a dot or a slash together keeps a dot in a folder name from counting: "out.d/take"
// stops at the slash and yields nothing, while "out.d/take.WAV" yields "wav".
std::optional<int> format_for(const std::string& path) {
  const size_t dot = path.find_last_of("./");
  if (dot == std::string::npos || path[dot] != '.') return std::nullopt;
  std::string extension = path.substr(dot + 1);
  for (char& c : extension) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  if (extension == "wav") return SF_FORMAT_WAV | SF_FORMAT_FLOAT;
  if (extension == "aif" || extension == "aiff") return SF_FORMAT_AIFF | SF_FORMAT_FLOAT;
  if (extension == "flac") return SF_FORMAT_FLAC | SF_FORMAT_PCM_24;
  return std::nullopt;
}

}  // namespace

Result<AudioReader> AudioReader::open(const std::string& path) {
  const auto failure = [&](const std::string& reason) {
    return Failure{"cannot read " + path + ": " + reason};
  };
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return failure(std::strerror(errno));
  struct stat info {};
  // Opening a folder read-only can succeed, so the type is checked on the descriptor itself, which
  // is the very file that will be read.
  if (fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
    close(fd);
    return failure("not a regular file");
  }
  SF_INFO sf{};
  AudioReader reader;
  // SF_TRUE hands the descriptor to libsndfile, so from here on sf_close closes it and this
  // function must not.
  reader.file_.reset(sf_open_fd(fd, SFM_READ, &sf, SF_TRUE));
  if (!reader.file_)
    return failure("unsupported audio format (" + one_line(sf_strerror(nullptr)) + ")");
  if (sf.channels < 1 || sf.channels > 2) {
    return failure("it has " + std::to_string(sf.channels) +
                   " channels; only mono and stereo files are supported");
  }
  if (sf.frames <= 0 || sf.samplerate <= 0) return failure("it holds no audio");
  reader.format_ = {sf.samplerate, static_cast<uint32_t>(sf.channels),
                    static_cast<uint64_t>(sf.frames)};
  return reader;
}

size_t AudioReader::read(float* interleaved, size_t frames) {
  const sf_count_t got = sf_readf_float(file_.get(), interleaved, static_cast<sf_count_t>(frames));
  // A negative count is reported as 0, which callers see as the end of the file.
  return got > 0 ? static_cast<size_t>(got) : 0;
}

Result<AudioWriter> AudioWriter::create(const std::string& path, int sample_rate, uint32_t channels,
                                        Existing existing) {
  const std::optional<int> format = format_for(path);
  if (!format)
    return Failure{"cannot write " + path + ": unknown format (use .wav, .flac or .aiff)"};
  SF_INFO sf{};
  sf.samplerate = sample_rate;
  sf.channels = static_cast<int>(channels);
  sf.format = *format;
  // Checked before the temporary file exists, so an unsupported rate or channel count leaves
  // nothing behind.
  if (!sf_format_check(&sf)) {
    return Failure{"cannot write " + path + ": its format cannot hold " +
                   std::to_string(sample_rate) + " Hz audio"};
  }
  auto temp = TempFile::create(path, existing);
  if (!temp.ok()) return Failure{temp.error()};
  // SF_FALSE leaves the descriptor with the TempFile, which still needs it after libsndfile has
  // closed its side.
  SNDFILE* file = sf_open_fd(temp->fd(), SFM_WRITE, &sf, SF_FALSE);
  if (file == nullptr)
    return Failure{"cannot write " + path + ": " + one_line(sf_strerror(nullptr))};
  // Integer formats must clip, not wrap, samples beyond full scale.
  sf_command(file, SFC_SET_CLIPPING, nullptr, SF_TRUE);
  return AudioWriter(std::move(*temp), file);
}

Status AudioWriter::write(const float* interleaved, size_t frames) {
  const sf_count_t done =
      sf_writef_float(file_.get(), interleaved, static_cast<sf_count_t>(frames));
  if (done != static_cast<sf_count_t>(frames)) {
    return Failure{"cannot write " + temp_.final_path() + ": " +
                   one_line(sf_strerror(file_.get()))};
  }
  return {};
}

Status AudioWriter::commit() {
  // Closing lets libsndfile complete the header, so it has to precede the rename. Releasing the
  // pointer first keeps the deleter from closing it again, and leaves no file to write to
  // afterwards.
  if (sf_close(file_.release()) != 0) {
    return Failure{"cannot write " + temp_.final_path() + ": the file could not be finished"};
  }
  return temp_.commit();
}

}  // namespace render
