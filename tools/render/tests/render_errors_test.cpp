// Every failure of tessork-render: one line on stderr, a non-zero exit, and no output file or
// temporary left behind.

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>
#include <csignal>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "render_test_support.h"

namespace render_test {
namespace {

const std::string kFixture = FIXTURE_PLUGIN;

// One failing command line. The setup is a function because it needs the folder, which is created
// anew for each case when the test runs.
struct ErrorCase {
  const char* name;
  // Creates what the case needs in `dir` and returns the arguments.
  std::function<std::vector<std::string>(const TempDir& dir)> setup;
  const char* expected;  // part of the error line
};

// Builds a command line that would succeed by itself, as the test writes in.wav beforehand. A case
// then spoils one thing, through `extra` or another file name, so the error can be traced to it.
std::vector<std::string> render_args(const TempDir& dir, std::vector<std::string> extra,
                                     const std::string& input = "in.wav",
                                     const std::string& output = "out.wav") {
  std::vector<std::string> args{dir.file(input), dir.file(output), "--plugin", kFixture};
  args.insert(args.end(), extra.begin(), extra.end());
  return args;
}

// Writes the characters as they are, with no line end or terminator added.
void write_text(const std::string& path, const std::string& text) {
  write_bytes(path, std::vector<uint8_t>(text.begin(), text.end()));
}

std::vector<ErrorCase> error_cases() {
  std::vector<ErrorCase> cases{
      {"missing input", [](const TempDir& d) { return render_args(d, {}, "nothing.wav"); },
       "nothing.wav: No such file or directory"},
      {"input is a folder",
       [](const TempDir& d) {
         // The path exists and is found, so this reaches a different check than the missing input
         // above.
         std::filesystem::create_directory(d.file("folder.wav"));
         return render_args(d, {}, "folder.wav");
       },
       "not a regular file"},
      {"input is not audio",
       [](const TempDir& d) {
         write_text(d.file("text.wav"), "just some words, no RIFF header here\n");
         return render_args(d, {}, "text.wav");
       },
       "unsupported audio format"},
      {"input has no frames",
       [](const TempDir& d) {
         // A valid stereo header with zero frames, so the file opens without trouble and fails
         // only for having no content.
         write_wav(d.file("empty.wav"), Audio{48000, 2, {}});
         return render_args(d, {}, "empty.wav");
       },
       "holds no audio"},
      {"three channels",
       [](const TempDir& d) {
         write_wav(d.file("three.wav"), test_signal(48000, 3, 0.1));
         return render_args(d, {}, "three.wav");
       },
       "it has 3 channels; only mono and stereo files are supported"},
      {"output folder missing",
       [](const TempDir& d) { return render_args(d, {}, "in.wav", "no/out.wav"); }, "cannot write"},
      {"output is a folder",
       [](const TempDir& d) {
         // The folder is created before the test takes its listing, so it counts as already there
         // and must survive the failed render.
         std::filesystem::create_directory(d.file("taken.wav"));
         return render_args(d, {}, "in.wav", "taken.wav");
       },
       "it is a directory"},
      {"output format unknown",
       [](const TempDir& d) { return render_args(d, {}, "in.wav", "out.mp3"); }, "unknown format"},
      {"unknown parameter id",
       [](const TempDir& d) {
         return render_args(d, {"--set", "loudness=3"});
       },
       "unknown parameter 'loudness'"},
      {"text the parameter rejects",
       [](const TempDir& d) {
         // The id is known here, unlike in the case before; only the text after the equals sign is
         // wrong.
         return render_args(d, {"--set", "gain=loud"});
       },
       "parameter 'gain' rejects the text 'loud'"},
      {"corrupt state",
       [](const TempDir& d) {
         write_text(d.file("bad.state"), "RFX1 but then nonsense of the wrong length");
         return render_args(d, {"--state", d.file("bad.state")});
       },
       "rejected the state in"},
      {"missing state file",
       [](const TempDir& d) {
         return render_args(d, {"--state", d.file("none.state")});
       },
       "cannot read state file"},
      {"state written to a missing folder",
       [](const TempDir& d) {
         return render_args(d, {"--save-state", d.file("no/s.state")});
       },
       "cannot write"},
      {"plot written to a missing folder",
       [](const TempDir& d) {
         return render_args(d, {"--plot", d.file("no/p.png")});
       },
       "cannot write"},
      {"not a MIDI file",
       [](const TempDir& d) {
         write_text(d.file("song.mid"), "MTrk first is wrong");
         return render_args(d, {"--midi", d.file("song.mid")});
       },
       "not a Standard MIDI File"},
      {"MIDI chunk longer than the file",
       [](const TempDir& d) {
         // The header chunk is complete, then the track chunk announces 0x7fffffff bytes while
         // only two follow. A reader has to compare the length with what is left before using it.
         write_bytes(d.file("cut.mid"),
                     {'M', 'T',  'h', 'd', 0,   0,   0,    6,    0,    0,    0,    1,
                      1,   0xe0, 'M', 'T', 'r', 'k', 0x7f, 0xff, 0xff, 0xff, 0x00, 0x90});
         return render_args(d, {"--midi", d.file("cut.mid")});
       },
       "chunk runs past the end of the file"},
      {"plug-in missing",
       [](const TempDir& d) {
         // Written out in full because render_args always names the fixture plug-in, which this
         // case has to replace.
         return std::vector<std::string>{d.file("in.wav"), d.file("out.wav"), "--plugin",
                                         d.file("none.clap")};
       },
       "plug-in not found"},
      {"plug-in is not a library",
       [](const TempDir& d) {
         // The file exists, so the search for the plug-in succeeds and the failure comes from
         // loading it.
         write_text(d.file("fake.clap"), "not an ELF file");
         return std::vector<std::string>{d.file("in.wav"), d.file("out.wav"), "--plugin",
                                         d.file("fake.clap")};
       },
       "cannot load plug-in"},
      {"bad option value",
       [](const TempDir& d) {
         // Zero sits just below the lowest accepted value.
         return render_args(d, {"--block", "0"});
       },
       "--block needs a whole number from 1 to 65536, not '0'"},
  };
  if (geteuid() != 0) {  // root reads any file, so the case only holds for other users
    cases.push_back({"unreadable input",
                     [](const TempDir& d) {
                       write_wav(d.file("locked.wav"), test_signal(48000, 2, 0.1));
                       // Removes all permissions from the file. The folder can still be deleted
                       // afterwards, since removing an entry needs rights on the folder and not on
                       // the file.
                       chmod(d.file("locked.wav").c_str(), 0);
                       return render_args(d, {}, "locked.wav");
                     },
                     "Permission denied"});
  }
  return cases;
}

// Runs each case in its own folder, so files from one case cannot hide or cause a failure in the
// next.
TEST(RenderErrors, EachFailsWithOneLineAndLeavesNoFileBehind) {
  for (const ErrorCase& c : error_cases()) {
    SCOPED_TRACE(c.name);
    TempDir dir;
    write_wav(dir.file("in.wav"), test_signal(48000, 2, 0.1));
    const std::vector<std::string> args = c.setup(dir);
    // Taken after the setup, which may add files of its own; a listing made earlier would count
    // those as left behind.
    const std::vector<std::string> before = dir.entries();
    const RunResult run = run_render(args);
    EXPECT_NE(run.exit_code, 0);
    // rfind with position 0 can match only at the start, so this tests for the prefix.
    EXPECT_EQ(run.err.rfind("tessork-render: ", 0), 0u) << run.err;
    // Counts line ends, so a message that lacks its final newline fails as well as one that
    // spreads over two lines.
    EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 1) << run.err;
    EXPECT_NE(run.err.find(c.expected), std::string::npos) << run.err;
    // The listing is sorted and compared as a whole: it catches an added file and also an input
    // the program removed.
    EXPECT_EQ(dir.entries(), before);
  }
}

TEST(RenderErrors, AnInterruptedRenderRemovesItsTemporaryOutput) {
  TempDir dir;
  // 20 s at 48 kHz are 960000 frames, which makes 120000 blocks of 8.
  write_wav(dir.file("in.wav"), silence(48000, 2, 20));
  // Blocks of 8 frames make the render take far longer than the signal takes to arrive.
  const StartedRender started =
      start_render({dir.file("in.wav"), dir.file("out.wav"), "--plugin", kFixture, "--block", "8"});
  // Must stop the test here: kill() with -1 would signal every process this user may signal.
  ASSERT_GT(started.pid, 0);
  // The temporary output appears once the signal handlers are in place.
  const auto has_partial = [&] {
    const std::vector<std::string> names = dir.entries();
    return std::any_of(names.begin(), names.end(),
                       [](const std::string& n) { return n.rfind("out.wav.partial-", 0) == 0; });
  };
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  bool seen = false;
  // Looks before it checks the clock, so `seen` holds the latest result when the loop ends. The
  // deadline keeps a render that never writes from hanging the test.
  while (!(seen = has_partial()) && std::chrono::steady_clock::now() < deadline) {
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  // Sent even if no temporary was seen, so that finish_render does not wait for the full render.
  // `seen` is asserted only after the process has been collected, as an early return would leave
  // it running.
  kill(started.pid, SIGINT);
  const RunResult run = finish_render(started);
  ASSERT_TRUE(seen) << "no temporary output appeared: " << run.err;
  // A process killed by the signal itself would show as 128 + 2 = 130, so 1 proves that the
  // program caught it and ended in its own way.
  EXPECT_EQ(run.exit_code, 1);
  EXPECT_EQ(run.err, "tessork-render: interrupted\n");
  EXPECT_EQ(dir.entries(), std::vector<std::string>{"in.wav"});
}

}  // namespace
}  // namespace render_test
