// The wallet panels' count and fly-in effect, and the toast.
#include "MetaFixture.h"
#include "engine/core/Time.h"

using namespace engine;

namespace {
// Counts the effect's copies among the direct children by name. Inactive ones are included unless
// activeOnly is set, which tells copies that were made from copies that are in flight.
int copies(const WalletPanel& p, bool activeOnly) {
  int n = 0;
  for (int i = 0; i < p.transform().childCount(); ++i) {
    GameObject* o = p.transform().getChild(i)->gameObject();
    n += o->name() == "fly_copy" && (!activeOnly || o->activeSelf());
  }
  return n;
}
}  // namespace

TEST_F(MetaTest, CountTweensTheLabelOverOneSecondBothWays) {
  PrefData::set_long_coin(9000);
  PrefData::set_level_unlock(3);
  PrefData::set_current_team(team({{0, 0, 2}}));
  startGame();
  // Lets the count at the start finish, so the label is settled before a new one begins.
  advance(1.2);
  PanelMoney& m = *ui().panelMoney;
  EXPECT_EQ(m.txtCoin->text, "9K");
  m.CountCoin(1000);  // a purchase counts down
  advance(0.5);
  // Only asks for a value strictly between the two ends, so the check does not depend on the
  // easing.
  EXPECT_LT(m.pre_coin, 9000);
  EXPECT_GT(m.pre_coin, 1000);
  // 0.5 + 0.55 = 1.05 s, just past the one-second count.
  advance(0.55);
  EXPECT_EQ(m.pre_coin, 1000);
  EXPECT_EQ(m.txtCoin->text, "1000");
  m.CountCoin(1000);
  advance(1.1);
  EXPECT_EQ(m.txtCoin->text, "1000") << "counting to the shown total changes nothing";

  // A star panel keeps its scene text at start but still counts.
  PanelMoney& star = *ui().panelMoney->gameObject()->addComponent<PanelMoney>();
  // The currency is set before any frame runs on the new component. It borrows the gem panel's
  // label to have a text of its own.
  star.currency = ::currency::star;
  star.txtCoin = ui().panelGem->txtCoin;
  star.txtCoin->text = "scene";
  frames(3);
  EXPECT_EQ(star.txtCoin->text, "scene");
  star.CountCoin(7000000);
  advance(1.1);
  EXPECT_EQ(star.txtCoin->text, "7M");
}

TEST_F(MetaTest, FlyInRunsOnRealTimeAndLeavesItsCopiesInactive) {
  startGame();
  PanelGem& g = *ui().panelGem;
  g.maxClone = 0;
  g.Animated({540, 900, 0});
  advance(0.5);
  EXPECT_EQ(copies(g, false), 0) << "no copies, no effect";

  g.maxClone = 4;
  Time::setTimeScale(0);  // the effect ignores the time scale
  g.AnimatedFrom(ui().winPopup->btn_next);
  // The copies exist at once but stay inactive until the launch.
  EXPECT_EQ(copies(g, false), 4);
  EXPECT_EQ(copies(g, true), 0);
  advance(0.3);
  EXPECT_EQ(copies(g, true), 4) << "launched 0.2 s after the call";
  // Covers the longest flight plus 0.8 s: the fixed delays, 0.05 s for each of the four copies and
  // a small margin.
  advance(g.maxDuration + 0.3 + 0.2 + 4 * 0.05 + 0.1);
  EXPECT_EQ(copies(g, true), 0);
  EXPECT_EQ(copies(g, false), 4);
  g.Animated({100, 100, 0});
  frames(2);
  // Four and not eight, so the old copies are removed rather than added to.
  EXPECT_EQ(copies(g, false), 4) << "the spent set gives way to the new one";
  // The time scale is global and has to be restored for whatever runs next.
  Time::setTimeScale(1);
}

TEST_F(MetaTest, ANewToastReplacesTheShownOne) {
  startGame();
  NotiPopup& t = *ui().NotiPopup;
  t.ShowNoti("first", true);
  advance(1.0);
  t.ShowNoti("Change your outfit", false);
  EXPECT_EQ(t.txtNoti->text, "Change your character") << "this build is not the Android one";
  EXPECT_EQ(t.txtNoti->color, t.failColor);
  // Two seconds after the first toast but only one after the second, so a timer left over from the
  // first would already have hidden it.
  advance(1.0);
  EXPECT_TRUE(t.visible()) << "1.5 s count from the second toast";
  advance(0.6);
  EXPECT_FALSE(t.visible());
  t.ShowAdsNotAvailable();
  EXPECT_EQ(toast(), "Load failed! Please try again");
}
