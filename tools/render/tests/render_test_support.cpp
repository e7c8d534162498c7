/*
 * Generates audio, runs the tessork-render executable as a child process and reads back what it
 * wrote. A test makes a TempDir, writes its input there, calls run_render and checks the exit
 * code, the captured text and the files. run_render is start_render followed by finish_render; the
 * two can be called apart, but a started process has to be finished, because that step waits for
 * it and deletes the capture files. Folder and capture names contain the process id and a counter,
 * so tests running side by side do not collide.
 */
#include "render_test_support.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sndfile.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <limits>
#include <numbers>
#include <random>
#include <regex>
#include <sstream>

// POSIX leaves this declaration to the program. It is passed on so the child gets the same
// environment as the test.
extern char** environ;

namespace render_test {
namespace {

// A file that cannot be opened gives an empty string, not an error.
std::string read_text(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

std::string trim(const std::string& s) {
  const size_t first = s.find_first_not_of(' ');
  if (first == std::string::npos) return "";
  // The last search cannot fail, as a non-blank character was found above.
  return s.substr(first, s.find_last_not_of(' ') - first + 1);
}

}  // namespace

TempDir::TempDir() {
  static std::atomic<int> counter{0};
  const char* root = std::getenv("TESSORK_TEST_OUTPUT");
  const auto* test = ::testing::UnitTest::GetInstance()->current_test_info();
  // Test name, process id and counter, for example "SomeTest-4711-0". The counter separates
  // several folders made by one test, as in a loop over cases.
  const std::string name = std::string(test != nullptr ? test->name() : "render") + "-" +
                           std::to_string(getpid()) + "-" + std::to_string(counter++);
  path_ = std::filesystem::path(root != nullptr ? root : "/tmp") / "render" / name;
  // A process id can come round again, so a folder left by an earlier crashed run is emptied
  // before use.
  std::filesystem::remove_all(path_);
  std::filesystem::create_directories(path_);
}

TempDir::~TempDir() {
  std::error_code ignored;
  // The overload with an error code reports a failed removal instead of throwing, which would end
  // the program from inside a destructor.
  std::filesystem::remove_all(path_, ignored);
}

std::vector<std::string> TempDir::entries() const {
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(path_)) {
    names.push_back(entry.path().filename().string());
  }
  // The directory iterator promises no order, and callers compare the result with fixed lists.
  std::sort(names.begin(), names.end());
  return names;
}

Audio test_signal(int sample_rate, int channels, double seconds, uint32_t seed) {
  Audio audio{sample_rate, channels, {}};
  // Cuts to whole frames: 0.25 s at 44100 Hz gives 11025.
  const auto frames = static_cast<size_t>(seconds * sample_rate);
  std::mt19937 random(seed);
  std::uniform_real_distribution<float> noise(-0.2f, 0.2f);
  for (size_t f = 0; f < frames; ++f) {
    for (int c = 0; c < channels; ++c) {
      const double sine =
          0.5 * std::sin(2 * std::numbers::pi * (110.0 + 55.0 * c) * f / sample_rate);
      audio.samples.push_back(static_cast<float>(sine) + noise(random));
    }
  }
  return audio;
}

Audio silence(int sample_rate, int channels, double seconds) {
  return Audio{sample_rate, channels,
               std::vector<float>(static_cast<size_t>(seconds * sample_rate) * channels, 0.0f)};
}

void write_audio(const std::string& path, const Audio& audio, int format) {
  SF_INFO info{};
  info.samplerate = audio.sample_rate;
  info.channels = audio.channels;
  info.format = format;
  SNDFILE* file = sf_open(path.c_str(), SFM_WRITE, &info);
  // A failed ASSERT leaves only this function; the calling test is marked as failed but runs on.
  ASSERT_NE(file, nullptr) << path << ": " << sf_strerror(nullptr);
  sf_writef_float(file, audio.samples.data(), static_cast<sf_count_t>(audio.frames()));
  sf_close(file);
}

void write_wav(const std::string& path, const Audio& audio) {
  // Float samples are stored without rounding to integers, which the tight tolerances in the tests
  // depend on.
  write_audio(path, audio, SF_FORMAT_WAV | SF_FORMAT_FLOAT);
}

Audio read_audio(const std::string& path) {
  SF_INFO info{};
  SNDFILE* file = sf_open(path.c_str(), SFM_READ, &info);
  if (file == nullptr) {
    // ASSERT macros need a function that returns void, so this records the failure and hands back
    // an empty Audio with zero channels.
    ADD_FAILURE() << "cannot read " << path;
    return {};
  }
  Audio audio{info.samplerate, info.channels,
              std::vector<float>(static_cast<size_t>(info.frames) * info.channels)};
  // Counts frames, not single samples; the buffer holds frames times channels.
  sf_readf_float(file, audio.samples.data(), info.frames);
  sf_close(file);
  return audio;
}

void write_bytes(const std::string& path, const std::vector<uint8_t>& bytes) {
  std::ofstream out(path, std::ios::binary);
  out.write(reinterpret_cast<const char*>(bytes.data()),
            static_cast<std::streamsize>(bytes.size()));
}

render::GainMap gain_map_of(const Audio& input, const Audio& output) {
  render::BandSpectrum in(static_cast<uint32_t>(input.channels), input.sample_rate);
  render::BandSpectrum out(static_cast<uint32_t>(output.channels), output.sample_rate);
  in.add(input.samples.data(), input.frames());
  out.add(output.samples.data(), output.frames());
  in.finish();
  out.finish();
  return render::compare_spectra(in, out);
}

double max_difference(const Audio& a, const Audio& b) {
  // Checked first so the loop can index both vectors by the size of one.
  if (a.sample_rate != b.sample_rate || a.channels != b.channels ||
      a.samples.size() != b.samples.size()) {
    return std::numeric_limits<double>::infinity();
  }
  double worst = 0;
  for (size_t i = 0; i < a.samples.size(); ++i) {
    worst = std::max(worst, std::abs(static_cast<double>(a.samples[i]) - b.samples[i]));
  }
  return worst;
}

// Starts the program without waiting. Output goes to files and not pipes, so the child cannot
// block on a full pipe while nobody reads.
StartedRender start_render(const std::vector<std::string>& args) {
  static std::atomic<int> counter{0};
  const std::string capture =
      (std::filesystem::temp_directory_path() /
       ("render-capture-" + std::to_string(getpid()) + "-" + std::to_string(counter++)))
          .string();
  StartedRender started{-1, capture + ".out", capture + ".err"};

  std::vector<std::string> argv_strings{TESSORK_RENDER_EXE};
  argv_strings.insert(argv_strings.end(), args.begin(), args.end());
  std::vector<char*> argv;
  // These pointers refer to the strings in argv_strings, so they are taken only after the last
  // string is in place, since growing the vector would move them.
  for (std::string& s : argv_strings) argv.push_back(s.data());
  // The argument list must end in a null pointer.
  argv.push_back(nullptr);

  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, started.out_path.c_str(),
                                   O_WRONLY | O_CREAT | O_TRUNC, 0600);
  posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, started.err_path.c_str(),
                                   O_WRONLY | O_CREAT | O_TRUNC, 0600);
  pid_t pid = -1;
  // posix_spawn returns the error itself, and after a failure the value of `pid` is not specified,
  // so it is set back to -1 for the caller to test.
  if (posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ) != 0) pid = -1;
  posix_spawn_file_actions_destroy(&actions);
  started.pid = pid;
  return started;
}

RunResult finish_render(const StartedRender& started) {
  RunResult result;
  // Without a process, exit_code keeps its default of -1, which no real exit gives.
  if (started.pid > 0) {
    int status = 0;
    // Has to come before the files are read, or the text could still be incomplete.
    waitpid(started.pid, &status, 0);
    // Follows the shell's habit for a process ended by a signal: signal 11 gives 139.
    result.exit_code = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  }
  result.out = read_text(started.out_path);
  result.err = read_text(started.err_path);
  std::filesystem::remove(started.out_path);
  std::filesystem::remove(started.err_path);
  return result;
}

RunResult run_render(const std::vector<std::string>& args) {
  return finish_render(start_render(args));
}

long reported_latency(const std::string& summary) {
  std::smatch match;
  // Takes the first match: "latency   480 samples" gives 480.
  if (!std::regex_search(summary, match, std::regex(R"(latency +(\d+) samples)"))) return -1;
  return std::stol(match[1]);
}

// Finds the header line, notes where each label starts and cuts the later lines at those
// positions. Splitting at blanks would not do, because names and ranges may contain them.
std::vector<ParamRow> parse_param_list(const std::string& listing) {
  std::istringstream lines(listing);
  std::string line;
  std::vector<size_t> starts;
  std::vector<ParamRow> rows;
  while (std::getline(lines, line)) {
    if (starts.empty()) {
      const size_t id = line.find(" id ");
      if (id == std::string::npos) continue;
      // The added 1 steps over the blank in front of the label. " current" has no blank after it
      // because it may end the line.
      for (const char* header : {" id ", " name ", " range ", " default ", " current"}) {
        starts.push_back(line.find(header) + 1);
      }
      continue;
    }
    const auto column = [&](size_t i) {
      // A line may stop before its last columns; substr would throw for a start beyond the end.
      if (starts[i] >= line.size()) return std::string();
      const size_t end = i + 1 < starts.size() ? starts[i + 1] : std::string::npos;
      return trim(line.substr(starts[i], end == std::string::npos ? end : end - starts[i]));
    };
    const std::string id = column(0);
    // Keeps only lines whose first column is purely digits, so blank lines and other text are
    // passed over.
    if (id.empty() || id.find_first_not_of("0123456789") != std::string::npos) continue;
    rows.push_back({id, column(1), column(2), column(3), column(4)});
  }
  return rows;
}

}  // namespace render_test
