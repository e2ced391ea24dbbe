// The summon and collection pages read as cards on a 540x960 screen: no shown text under 18 px,
// nothing drawn over a number; and the home screen's popups show the language in use.
#include "MetaFixture.h"
#include "engine/text/Texts.h"
#include "engine/ui/RectTransform.h"
#include "meta/DictionaryPopup.h"
#include "meta/SettingPopup.h"
#include "meta/SummonPopup.h"

using namespace engine;

namespace {

class UnitCardsTest : public MetaTest {
 protected:
  // The language is static state that outlives the test. The destructor runs even when an ASSERT
  // has ended the body early, so the next test starts in "zh" again.
  ~UnitCardsTest() override { Texts::setLanguage("zh"); }
  static Rect screenOf(GameObject* o) { return o->getComponent<RectTransform>()->screenRect(); }
  // The comparisons are strict, so rectangles that only touch do not overlap: one from x 0 to 10
  // and one from x 10 to 20 give 10 < 10, which is false.
  static bool overlaps(const Rect& a, const Rect& b) {
    return a.x < b.x + b.w && b.x < a.x + a.w && a.y < b.y + b.h && b.y < a.y + a.h;
  }
  static bool shown(GameObject* o) { return o->activeInHierarchy(); }
  // Takes text with at least one digit and nothing but digits, point, K, M, B, % and +. "1.5K" and
  // "+20%" pass; "e3" fails on its letter and "KB" for want of a digit.
  static bool isNumber(const std::string& s) {
    return !s.empty() && s.find_first_of("0123456789") != std::string::npos && s.find_first_not_of("0123456789.KMB%+") == std::string::npos;
  }
};

TEST_F(UnitCardsTest, CardTextsAreAtLeast18PxAndNothingCoversANumber) {
  // The 18 px limit below is meant for this screen size, so another size stops the test here.
  ASSERT_EQ(engine_->screenWidth(), 540);
  ASSERT_EQ(engine_->screenHeight(), 960);
  PrefData::set_animal_level(15);
  PrefData::set_human_level(9);
  startGame();
  for (Popup* popup : std::initializer_list<Popup*>{ui().summonPopup, ui().dictionaryPopup}) {
    SCOPED_TRACE(popup->gameObject()->name());
    for (bool human : {false, true}) {
      popup->Show({});
      // The cast is unchecked: a popup added to the list above must derive from UnitPagesPopup.
      auto* pages = static_cast<UnitPagesPopup*>(popup);
      human ? pages->ShowHuman() : pages->ShowAnimal();
      advance(0.5);
      int texts = 0, numbers = 0;
      // Filled completely before the overlays are looked at, so each overlay is compared with the
      // numbers of all cards and not just its own.
      std::vector<std::pair<Rect, std::string>> numberRects;
      for (Text* t : popup->gameObject()->getComponentsInChildren<Text>()) {
        if (!shown(t->gameObject()) || t->text.empty()) continue;
        RectTransform* rt = t->gameObject()->getComponent<RectTransform>();
        // Font size is in the rectangle's local units, and drawn height over local height gives
        // the scale. A size of 24 in a box 40 high that is drawn 30 px high comes to 24 * 30 / 40
        // = 18 px.
        const float px = static_cast<float>(t->fontSize) * screenOf(t->gameObject()).h / rt->sizeDelta.y;
        EXPECT_GE(px, 17.99f) << t->gameObject()->name() << " \"" << t->text << "\"";
        ++texts;
        // The "tier" text has had its size checked above but is left out of the covering check.
        if (isNumber(t->text) && t->gameObject()->name() != "tier") {
          numberRects.push_back({screenOf(t->gameObject()), t->text});
          ++numbers;
        }
      }
      // Without these floors the test would also pass on a page where no text was found.
      EXPECT_GT(texts, 30);
      EXPECT_GT(numbers, 10);
      // What stands on a card after its numbers (the new-tier badge, the lock plate) covers none.
      for (Transform* page : {popup->main->find("animal"), popup->main->find("human")}) {
        if (!shown(page->gameObject())) continue;
        for (Transform* card : page->children()) {
          if (!shown(card->gameObject())) continue;
          for (const char* over : {"summon", "lock"}) {
            Transform* o = card->find(over);
            if (!o || !shown(o->gameObject())) continue;
            // An overlay with children is tested part by part, and its own rectangle is then not
            // used; one without children is tested itself.
            for (Transform* part : o->children().empty() ? std::vector<Transform*>{o} : o->children())
              for (const auto& [r, text] : numberRects)
                EXPECT_FALSE(overlaps(screenOf(part->gameObject()), r))
                    << card->gameObject()->name() << "/" << over << " covers \"" << text << "\"";
          }
        }
      }
      popup->gameObject()->setActive(false);
    }
  }
}

TEST_F(UnitCardsTest, SettingsAndSummonShowTheLanguageInUse) {
  const struct {
    const char* language;
    const char* title;
    const char* sound;
    const char* on;
    const char* firstTier;
    const char* level;
  } cases[] = {{"zh", "设置", "音效", "开", "小鸡", "关卡 6"}, {"en", "Settings", "Sound", "ON", "Chick", "Level 6"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.language);
    ASSERT_TRUE(Texts::setLanguage(c.language));
    // level_unlock counts from 0, so 5 is shown as level 6.
    PrefData::set_level_unlock(5);
    startGame();
    EXPECT_EQ(lc().txt_level->text, c.level);
    SettingPopup& s = *ui().settingPopup;
    s.Show();
    advance(0.5);
    EXPECT_EQ(s.main->find("title")->gameObject()->getComponent<Text>()->text, c.title);
    EXPECT_EQ(s.main->find("sound_label")->gameObject()->getComponent<Text>()->text, c.sound);
    // The switch's label is reached through its first child, so the order of children matters
    // here.
    EXPECT_EQ(s.sound->transform().getChild(0)->find("text")->gameObject()->getComponent<Text>()->text, c.on);
    s.Hide();
    advance(0.5);
    ui().summonPopup->Show({});
    advance(0.5);
    Transform* chick = ui().summonPopup->main->find("animal")->find("animal_e1");
    // The unit's name is found by position: it must stay the card's third child.
    EXPECT_EQ(chick->getChild(2)->gameObject()->getComponent<Text>()->text, c.firstTier);
    ui().summonPopup->gameObject()->setActive(false);
  }
}

}  // namespace
