// Tessork.clap exports clap_entry and nothing else: any other symbol (a static library's
// globals, an inline function of a header shared with the host) could bind to the host's own.
#include <gtest/gtest.h>

#include <cstdio>
#include <sstream>
#include <string>
#include <vector>

namespace {

TEST(Exports, OnlyClapEntryIsInTheDynamicSymbolTable) {
  const std::string command = std::string("nm -D --defined-only '") + TESSORK_CLAP_PATH + "' 2>&1";
  FILE* pipe = popen(command.c_str(), "r");
  ASSERT_NE(pipe, nullptr);
  std::string listing;
  char buffer[256];
  while (fgets(buffer, sizeof(buffer), pipe) != nullptr) listing += buffer;
  ASSERT_EQ(pclose(pipe), 0) << listing;

  std::vector<std::string> names;
  std::istringstream lines(listing);
  for (std::string line; std::getline(lines, line);) {
    std::istringstream fields(line);
    std::string name;
    for (std::string field; fields >> field;) name = field;  // the last field names the symbol
    if (!name.empty()) names.push_back(name);
  }
  EXPECT_EQ(names, std::vector<std::string>{"clap_entry"}) << listing;
}

}  // namespace
