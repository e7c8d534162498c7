/*
 * Passes literal command lines to parse_args through a small helper and checks the Options or the
 * error text that comes back. Accepted lines are checked field by field, rejected ones against a
 * table of exact messages. The tests share no state, so they can run in any order.
 */
#include "args.h"

#include <gtest/gtest.h>

#include <array>
#include <string_view>
#include <vector>

namespace render {
namespace {

// Lets a test write its arguments as a braced list. The views point at string literals, so they
// stay valid after the vector is gone.
Result<Options> parse(std::vector<std::string_view> args) {
  return parse_args(args);
}

TEST(Args, ReadsEveryOption) {
  // Covers both ways to give a value: "--set note=F1" takes the next argument, while
  // "--set=depth=80" is cut at its first equals sign, and the rest, depth=80, is cut again into ID
  // and text.
  const auto o =
      parse({"in.wav", "out.wav", "--plugin", "x.clap", "--set", "note=F1", "--set=depth=80",
             "--midi", "m.mid", "--state", "a.state", "--save-state", "b.state", "--block=256",
             "--no-latency-compensation", "--plot", "p.png", "--list-params"});
  ASSERT_TRUE(o.ok()) << o.error();
  EXPECT_EQ(o->input, "in.wav");
  EXPECT_EQ(o->output, "out.wav");
  EXPECT_EQ(o->plugin_path, "x.clap");
  // An ASSERT, because the lines below index the vector and would read past its end if an
  // assignment were lost.
  ASSERT_EQ(o->assignments.size(), 2u);
  EXPECT_EQ(o->assignments[0].id, "note");
  EXPECT_EQ(o->assignments[0].text, "F1");
  EXPECT_EQ(o->assignments[1].id, "depth");
  EXPECT_EQ(o->assignments[1].text, "80");
  EXPECT_EQ(o->midi_path, "m.mid");
  EXPECT_EQ(o->state_path, "a.state");
  EXPECT_EQ(o->save_state_path, "b.state");
  EXPECT_EQ(o->block_size, 256u);
  EXPECT_FALSE(o->latency_compensation);
  EXPECT_EQ(o->plot_path, "p.png");
  EXPECT_TRUE(o->list_params);
}

TEST(Args, DefaultsCompensateLatencyWithBlocksOf512) {
  const auto o = parse({"in.wav", "out.wav"});
  ASSERT_TRUE(o.ok());
  EXPECT_TRUE(o->latency_compensation);
  EXPECT_EQ(o->block_size, 512u);
  EXPECT_TRUE(o->plugin_path.empty());
}

TEST(Args, SetKeepsEverythingAfterTheFirstEqualsSign) {
  // An empty text, as in "y=", is valid; an empty ID or a missing equals sign is not, as the table
  // of errors below shows.
  const auto o =
      parse({"in.wav", "out.wav", "--set", "Band 1 gain=-3 dB", "--set", "x=a=b", "--set", "y="});
  ASSERT_TRUE(o.ok()) << o.error();
  EXPECT_EQ(o->assignments[0].id, "Band 1 gain");
  EXPECT_EQ(o->assignments[0].text, "-3 dB");
  EXPECT_EQ(o->assignments[1].text, "a=b");
  EXPECT_EQ(o->assignments[2].text, "");
}

TEST(Args, NeedsNoFilesToListParametersOrSaveAState) {
  EXPECT_TRUE(parse({"--list-params"}).ok());
  EXPECT_TRUE(parse({"--save-state", "s.bin", "--set", "depth=80"}).ok());
  EXPECT_FALSE(parse({"--list-params"})->renders());
}

TEST(Args, HelpStopsReadingTheOptionsAfterIt) {
  EXPECT_FALSE(parse({"--bogus", "--help"}).ok());
  const auto help = parse({"-h", "--bogus"});
  ASSERT_TRUE(help.ok());
  EXPECT_TRUE(help->help);
}

TEST(Args, RejectsBadCommandLinesWithOneClearReason) {
  struct Case {
    std::vector<std::string_view> args;
    std::string_view error;
  };
  // The block sizes 0 and 65537 lie just outside the range. Where a line holds two mistakes,
  // --frobnicate and then --block 0, the first one read is reported. "-5" counts as an option, not
  // as a file name.
  const std::array kCases{
      Case{{}, "missing INPUT and OUTPUT (see --help)"},
      Case{{"in.wav"}, "missing OUTPUT after INPUT (see --help)"},
      Case{{"a", "b", "c"}, "unexpected argument 'c' (see --help)"},
      Case{{"a", "b", "--frobnicate"}, "unknown option '--frobnicate' (see --help)"},
      Case{{"a", "b", "--plugin"}, "--plugin needs a value"},
      Case{{"a", "b", "--block", "0"}, "--block needs a whole number from 1 to 65536, not '0'"},
      Case{{"a", "b", "--block", "65537"},
           "--block needs a whole number from 1 to 65536, not '65537'"},
      Case{{"a", "b", "--block", "12x"}, "--block needs a whole number from 1 to 65536, not '12x'"},
      Case{{"a", "b", "--block", "-1"}, "--block needs a whole number from 1 to 65536, not '-1'"},
      Case{{"a", "b", "--set", "depth"}, "--set needs ID=TEXT, not 'depth'"},
      Case{{"a", "b", "--set", "=80"}, "--set needs ID=TEXT, not '=80'"},
      Case{{"a", "b", "--list-params=yes"}, "--list-params takes no value"},
      Case{{"--list-params", "--plot", "p.png"}, "--midi and --plot need INPUT and OUTPUT"},
      Case{{"a", "b", "--frobnicate", "--block", "0"},
           "unknown option '--frobnicate' (see --help)"},
      Case{{"a", "b", "--block", "+5"}, "--block needs a whole number from 1 to 65536, not '+5'"},
      Case{{"a", "b", "--list-params="}, "--list-params takes no value"},
      Case{{"-hx"}, "unknown option '-hx' (see --help)"},
      Case{{"a", "b", "--"}, "unknown option '--' (see --help)"},
      Case{{"-5", "b"}, "unknown option '-5' (see --help)"},
  };
  for (const Case& c : kCases) {
    const auto o = parse(c.args);
    SCOPED_TRACE(std::string(c.error));
    // Stops the whole test at the first row that parses, since the next line needs an error to
    // read.
    ASSERT_FALSE(o.ok());
    EXPECT_EQ(o.error(), c.error);
  }
}

}  // namespace
}  // namespace render
