/*
 * Checks that the static preference calls act on whichever store is bound, and on one lasting
 * fallback store while none is.
 */
#include "engine/settings/PlayerPrefs.h"

#include <gtest/gtest.h>

#include "engine/settings/SettingsStore.h"

namespace engine {
namespace {

TEST(PlayerPrefsTest, ServesTheBoundStoreOrAProcessWideFallback) {
  PlayerPrefs::bind(nullptr);
  SettingsStore* fallback = PlayerPrefs::store();
  ASSERT_NE(fallback, nullptr);
  PlayerPrefs::SetInt("seen_by_fallback", 1);

  auto bound = SettingsStore::inMemory();
  PlayerPrefs::bind(bound.get());
  EXPECT_EQ(PlayerPrefs::store(), bound.get());
  EXPECT_FALSE(PlayerPrefs::HasKey("seen_by_fallback"));
  PlayerPrefs::SetString("name", "x");
  EXPECT_EQ(bound->getString("name"), "x");
  PlayerPrefs::DeleteAll();
  EXPECT_FALSE(bound->hasKey("name"));

  PlayerPrefs::bind(nullptr);
  EXPECT_EQ(PlayerPrefs::store(), fallback);
  EXPECT_EQ(PlayerPrefs::GetInt("seen_by_fallback"), 1);
  // The fallback is shared by the whole process, so the key is removed rather than left for other
  // tests.
  PlayerPrefs::DeleteKey("seen_by_fallback");
}

}  // namespace
}  // namespace engine
