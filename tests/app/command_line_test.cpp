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

// How the words are read: "--flag value" only, the value being the next word whatever it looks like,
// the first mistake on the line the one reported, and a repeated flag keeping its last value.
TEST(CommandLineTest, WordsAreReadInOrderAndTheFirstMistakeIsReported) {
  struct Case {
    std::vector<const char*> args;
    std::string error;
  };
  const Case cases[] = {
      {{"--seed"}, "--seed needs a value"},
      {{"--headless", "--data-dir"}, "--data-dir needs a value"},
      {{"--bogus"}, "unknown option: --bogus"},
      {{"level", "--seed", "x"}, "unknown option: level"},
      {{"--seed", "x", "--bogus"}, "--seed is not a number: x"},
      {{"--bogus", "--seed"}, "unknown option: --bogus"},
      {{"--seed=5"}, "unknown option: --seed=5"},
      {{"--headless=1"}, "unknown option: --headless=1"},
      {{"--window", "100x100", "--seed="}, "unknown option: --seed="},
      {{"-hh"}, "unknown option: -hh"},
      {{"--", "--headless"}, "unknown option: --"},
      {{"-"}, "unknown option: -"},
      {{"--autoplay", "100001"}, "--autoplay needs a level count: 100001"},
      {{"--window", "63x64"}, "--window needs WIDTHxHEIGHT, each 64 to 8192: 63x64"},
      {{"--seconds", "nan"}, "--seconds needs a duration: nan"},
      {{"--screenshot-after", "-1"}, "--screenshot-after needs a duration: -1"},
      {{"--ads", "sometimes"}, "ads policy must be complete, fail, unavailable or backup: sometimes"},
  };
  for (const Case& c : cases) EXPECT_EQ(errorOf(c.args), c.error) << c.args[0];

  std::vector<const char*> args{"plonko-gurbit", "--clock", "--headless", "--seed", "1", "--seed", "2",
                                "--font", "-x", "-h", "--window", "640x480"};
  std::string error;
  const AppSettings s = AppSettings::parse(static_cast<int>(args.size()), const_cast<char**>(args.data()), error);
  EXPECT_EQ(error, "");
  EXPECT_EQ(s.clock, "--headless");  // the value of --clock, not the flag
  EXPECT_FALSE(s.headless);
  EXPECT_EQ(s.seed, 2u);
  EXPECT_EQ(s.font, "-x");
  EXPECT_TRUE(s.help);
  EXPECT_EQ(s.windowW, 640);
  EXPECT_EQ(s.windowH, 480);

  // Help asked for before a mistake is still help; after it, the mistake stops the reading.
  args = {"plonko-gurbit", "-h", "--seed", "x"};
  EXPECT_TRUE(AppSettings::parse(4, const_cast<char**>(args.data()), error).help);
  EXPECT_EQ(error, "--seed is not a number: x");
  args = {"plonko-gurbit", "--bogus", "--help"};
  EXPECT_FALSE(AppSettings::parse(3, const_cast<char**>(args.data()), error).help);
  EXPECT_EQ(error, "unknown option: --bogus");
}

}  // namespace
