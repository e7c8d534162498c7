// The batch form of the command line: many inputs with --out-dir, -j, --overwrite, --plots.

#include <gtest/gtest.h>

#include <array>
#include <string_view>
#include <vector>

#include "args.h"

namespace render {
namespace {

Result<Options> parse(std::vector<std::string_view> args) {
  return parse_args(args);
}

TEST(BatchArgs, ReadsInputsOutputFolderJobsAndFlags) {
  // A jobs value of 0 is what a line without -j yields; a user cannot ask for it, because -j 0 is
  // rejected.
  struct Case {
    const char* name;
    std::vector<std::string_view> args;
    size_t inputs;
    uint32_t jobs;
    bool overwrite, plots;
  };
  // The spellings -j 3, -j4, -j=3 and --jobs=2 must all fill the same field. "010" has to give 10;
  // read as octal it would give 8. Inputs may stand on either side of --out-dir, as c.wav does in
  // the second row.
  const std::array kCases{
      Case{"one input, defaults", {"a.wav", "--out-dir", "out"}, 1, 0, false, false},
      Case{"three inputs, -j 3",
           {"a.wav", "b.wav", "--out-dir=out", "c.wav", "-j", "3"},
           3,
           3,
           false,
           false},
      Case{"-j4 as make writes it",
           {"a.wav", "b.wav", "-j4", "--out-dir", "out"},
           2,
           4,
           false,
           false},
      Case{"--jobs=2 and both flags",
           {"--overwrite", "a.wav", "--jobs=2", "--plots", "--out-dir", "o"},
           1,
           2,
           true,
           true},
      Case{"-j=3 as -j 3", {"a.wav", "-j=3", "--out-dir", "o"}, 1, 3, false, false},
      Case{"-j 010 in decimal", {"a.wav", "-j", "010", "--out-dir", "o"}, 1, 10, false, false},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    const auto o = parse(c.args);
    // The checks below read through the result, so a line that failed to parse must end the test
    // here.
    ASSERT_TRUE(o.ok()) << o.error();
    EXPECT_TRUE(o->batch());
    // Even a batch of one input is not a single render: --out-dir alone decides which of the two
    // forms applies.
    EXPECT_FALSE(o->renders());
    EXPECT_EQ(o->inputs.size(), c.inputs);
    EXPECT_EQ(o->jobs, c.jobs);
    EXPECT_EQ(o->overwrite, c.overwrite);
    EXPECT_EQ(o->plots, c.plots);
  }
}

TEST(BatchArgs, KeepsTheInputsInTheirOrder) {
  // Sorting by file name would put y/a.flac first, so the check can tell command-line order from
  // that. The option between the two inputs must not end the list.
  const auto o = parse({"x/b.wav", "--out-dir", "out", "y/a.flac", "--set", "depth=80"});
  ASSERT_TRUE(o.ok()) << o.error();
  EXPECT_EQ(o->inputs, (std::vector<std::string>{"x/b.wav", "y/a.flac"}));
  EXPECT_EQ(o->out_dir, "out");
  ASSERT_EQ(o->assignments.size(), 1u);
}

TEST(BatchArgs, RejectsBadBatchCommandLinesWithOneClearReason) {
  struct Case {
    std::vector<std::string_view> args;
    std::string_view error;
  };
  // The job counts 0 and 257 lie just outside the range, and the message says -j even when --jobs
  // was typed. The last two rows are name clashes: x/a.wav and y/a.wav both map to a.wav in the
  // output folder, while a.wav and a.flac keep different audio names and meet only in the picture
  // a.png, which is why that row needs --plots.
  const std::array kCases{
      Case{{"--out-dir", "out"}, "missing INPUT before --out-dir (see --help)"},
      Case{{"a", "b", "-j", "2"}, "-j, --overwrite and --plots need --out-dir"},
      Case{{"a", "b", "--overwrite"}, "-j, --overwrite and --plots need --out-dir"},
      Case{{"a", "b", "--plots"}, "-j, --overwrite and --plots need --out-dir"},
      Case{{"a", "--out-dir", "o", "-j", "0"}, "-j needs a whole number from 1 to 256, not '0'"},
      Case{{"a", "--out-dir", "o", "-j257"}, "-j needs a whole number from 1 to 256, not '257'"},
      Case{{"a", "--out-dir", "o", "--jobs", "two"},
           "-j needs a whole number from 1 to 256, not 'two'"},
      Case{{"a", "--out-dir", "o", "--plots=yes"}, "--plots takes no value"},
      Case{{"a", "--out-dir", "o", "-jx=4"}, "unknown option '-jx' (see --help)"},
      Case{{"a", "--out-dir", "o", "--plot", "p.png"},
           "--plot FILE draws a single render; with --out-dir, --plots draws each"},
      Case{{"a", "--out-dir", "o", "--save-state", "s"},
           "--list-params and --save-state need a single INPUT and OUTPUT"},
      Case{{"a", "--out-dir", "o", "--list-params"},
           "--list-params and --save-state need a single INPUT and OUTPUT"},
      Case{{"x/a.wav", "y/a.wav", "--out-dir", "o"},
           "'x/a.wav' and 'y/a.wav' would both write a.wav in o"},
      Case{{"a.wav", "a.flac", "--plots", "--out-dir", "o"},
           "'a.wav' and 'a.flac' would both write a.png in o"},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(std::string(c.error));
    const auto o = parse(c.args);
    // error() is read next, so a row that parses by mistake must stop the test before that.
    ASSERT_FALSE(o.ok());
    EXPECT_EQ(o.error(), c.error);
  }
}

}  // namespace
}  // namespace render
