// Command-line values that look plausible but cannot be meant: each is refused with a message
// that says what is wrong, before anything runs.
#include <gtest/gtest.h>

#include <filesystem>
#include <vector>

#include "app/AppSettings.h"

namespace {

std::string errorOf(std::vector<const char*> args) {
  args.insert(args.begin(), "plonko-gurbit");
  std::string error;
  AppSettings::parse(static_cast<int>(args.size()), const_cast<char**>(args.data()), error);
  return error;
}

TEST(CommandLineTest, ImplausibleValuesAreRefusedWithTheReason) {
  const std::string folder = std::filesystem::temp_directory_path().string();
  struct Case {
    std::vector<const char*> args;
    std::string error;  // "" accepted
  };
  const Case cases[] = {
      {{"--seed", "-5"}, "--seed must be 0 or more: -5"},
      {{"--seed", "five"}, "--seed is not a number: five"},
      {{"--seed", "18446744073709551616"}, "--seed is larger than 18446744073709551615: 18446744073709551616"},
      {{"--seed", "18446744073709551615"}, ""},
      {{"--seed", "0"}, ""},
      {{"--data-dir", ""}, "--data-dir needs a folder name, not an empty text"},
      {{"--script", ""}, "--script needs a file name, not an empty text"},
      {{"--script", folder.c_str()}, "--script names a folder, not a script file: " + folder},
      {{"--script", "-", "--autoplay", "2"}, ""},  // the script's commands, then the bot
      {{"--script", "no-such-file.txt"}, ""},      // reported when it is read, with the status 1
  };
  for (const Case& c : cases) EXPECT_EQ(errorOf(c.args), c.error) << c.args[0] << " " << c.args[1];
}

}  // namespace
