/*
 * Checks that FolderLock::acquire() gives a folder to one holder at a time, and that a folder in
 * use is told apart from one that cannot be locked. The lock lasts as long as the returned object.
 */
#include "engine/settings/FolderLock.h"

#include <unistd.h>

#include <gtest/gtest.h>

#include "engine/TempDir.h"

namespace engine {
namespace {

TEST(FolderLockTest, OneHolderAtATimeAndFreeAgainWhenReleased) {
  testing_support::TempDir dir;
  FolderLock::Outcome outcome{};
  std::string message;
  auto first = FolderLock::acquire(dir.path(), outcome, message);
  ASSERT_TRUE(first);
  EXPECT_EQ(outcome, FolderLock::Outcome::Held);

  // A second open of the file is a second holder, even in the same process.
  EXPECT_FALSE(FolderLock::acquire(dir.path(), outcome, message));
  EXPECT_EQ(outcome, FolderLock::Outcome::Busy);
  // The holder is this very process, so the message must carry its own process id.
  EXPECT_EQ(message, "the data folder " + dir.path().string() + " is in use by another running game (process " +
                         std::to_string(getpid()) + "); close that one or choose another folder with --data-dir");

  first.reset();
  EXPECT_TRUE(FolderLock::acquire(dir.path(), outcome, message));
  EXPECT_EQ(outcome, FolderLock::Outcome::Held);
}

TEST(FolderLockTest, MissingFolderIsUnavailableNotBusy) {
  testing_support::TempDir dir;
  FolderLock::Outcome outcome{};
  std::string message;
  // The parent folder exists, so this also shows that acquire() does not create a missing folder.
  EXPECT_FALSE(FolderLock::acquire(dir / "no-such-folder", outcome, message));
  EXPECT_EQ(outcome, FolderLock::Outcome::Unavailable);
  EXPECT_NE(message.find("no-such-folder"), std::string::npos) << message;
}

}  // namespace
}  // namespace engine
