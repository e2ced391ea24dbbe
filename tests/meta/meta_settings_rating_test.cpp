/*
 * Checks how a rating ends and how the settings switches behave. Each test starts the game with an
 * empty list of opened addresses and a test store address. The rating cases choose stars, call
 * RateUs and compare the toast, the opened addresses and the stored rated flag. The settings case
 * flips switches and compares their pictures with the stored values and the audio sources.
 */
#include "MetaFixture.h"
#include "game/SoundControl.h"
#include "meta/RatingPopup.h"
#include "meta/SettingPopup.h"

using namespace engine;

namespace {

class SettingsRatingTest : public MetaTest {
 protected:
  void SetUp() override {
    startGame();
    Application::clearOpenedURLs();
    RatingPopup::store_url = "https://store.test/app?id=";
  }
  // The address is static and would otherwise carry over into the next test.
  void TearDown() override { RatingPopup::store_url.clear(); }
  // Child 0 is the on picture and child 1 the off picture. A switch showing both or neither does
  // not count as on.
  static bool on(GameObject* s) { return s->transform().getChild(0)->gameObject()->activeSelf() && !s->transform().getChild(1)->gameObject()->activeSelf(); }
};

TEST_F(SettingsRatingTest, RatingOutcomeByStarCount) {
  // Four stars is the threshold for opening the store. Fewer, even none, gives thanks instead, and
  // every case ends as rated.
  const struct { int stars; bool opens; } cases[] = {{0, false}, {1, false}, {3, false}, {4, true}, {5, true}};
  for (const auto& c : cases) {
    Application::clearOpenedURLs();
    PrefData::set_rated(false);
    RatingPopup& r = *ui().ratingPopup;
    // All cases share one popup object, so the stars of the previous case are cleared first.
    r.count = 0;
    r.Show();
    frames(1);
    EXPECT_EQ(r.txt_title->text, "Enjoying Plonko Gurbit?");
    if (c.stars > 0) r.SelectStar(c.stars);
    for (size_t k = 0; k < r.stars.size(); ++k) EXPECT_EQ(r.stars[k]->activeSelf(), static_cast<int>(k) < c.stars);
    r.RateUs();
    EXPECT_TRUE(PrefData::rated()) << c.stars;
    EXPECT_EQ(toast(), c.opens ? "" : "Thank you!") << c.stars;
    EXPECT_EQ(Application::openedURLs(),
              c.opens ? std::vector<std::string>{"https://store.test/app?id=" + Application::identifier()} : std::vector<std::string>{})
        << c.stars;
    // Also lets the thanks toast run out, since the four-star case expects an empty one.
    advance(2.0);
    EXPECT_FALSE(r.isOpen());
  }
}

TEST_F(SettingsRatingTest, TheStorePageGoesToTheApplicationsOpenerWhenOneIsSet) {
  std::vector<std::string> handed;
  Application::setURLOpener([&](const std::string& url) { handed.push_back(url); });
  ui().ratingPopup->Show();
  ui().ratingPopup->SelectStar(5);
  ui().ratingPopup->RateUs();
  // The opener holds a reference to the local list, so it is removed before the list goes out of
  // scope.
  Application::setURLOpener(nullptr);
  EXPECT_EQ(handed, std::vector<std::string>{"https://store.test/app?id=" + Application::identifier()});
  // Without an address nothing is opened, and the rating still counts as done.
  RatingPopup::store_url.clear();
  Application::clearOpenedURLs();
  PrefData::set_rated(false);
  ui().ratingPopup->Show();
  ui().ratingPopup->RateUs();
  EXPECT_TRUE(Application::openedURLs().empty());
  EXPECT_TRUE(PrefData::rated());
}

TEST_F(SettingsRatingTest, SwitchesApplyAtOnceAndAreKept) {
  SettingPopup& s = *ui().settingPopup;
  s.Show();
  frames(1);
  EXPECT_TRUE(on(s.sound) && on(s.music) && on(s.vibrate));
  s.Sound();
  EXPECT_EQ(PrefData::sound(), 0);
  EXPECT_FALSE(on(s.sound));
  for (AudioSource* a : SoundControl::instance->sound_sources) EXPECT_TRUE(a->mute);
  s.Music();
  s.Vibrate();
  EXPECT_EQ(PrefData::music(), 0);
  // Unlike the other two, this switch is expected to stay on after its call.
  EXPECT_TRUE(on(s.vibrate));
  s.Hide();
  advance(0.3);
  // Reopening shows that the switches are drawn from the stored values and not just left as they
  // were.
  s.Show();
  frames(1);
  EXPECT_FALSE(on(s.sound) || on(s.music));
  s.Sound();
  EXPECT_EQ(PrefData::sound(), 1);
  for (AudioSource* a : SoundControl::instance->sound_sources) EXPECT_FALSE(a->mute);
}

}  // namespace
