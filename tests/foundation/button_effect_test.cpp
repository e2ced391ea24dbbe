/*
 * Presses and releases a UI button through queued pointer input and checks the callbacks it
 * raises, its change of scale and its click sound. The fixture builds a sound control with two
 * audio sources and a button scaled to 2, and records the callbacks in one list so that their
 * order can be compared. Input takes effect when a frame runs, which is why press and release each
 * advance one.
 */
#include "../engine/EngineFixture.h"
#include "engine/audio/Audio.h"
#include "engine/input/Input.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/UiFactory.h"
#include "foundation/ButtonEffectLogic.h"
#include "foundation/Utils.h"
#include "game/PrefData.h"
#include "game/SoundControl.h"

using namespace engine;

class ButtonEffectTest : public EngineTest {
 protected:
  ButtonEffectTest() {
    GameObject* s = GameObject::create("Sound");
    auto* a = s->addComponent<AudioSource>();
    auto* b = s->addComponent<AudioSource>();
    {
      Engine::BuildScope scope;
      sound = s->addComponent<SoundControl>();
      sound->sound_sources = {a, b};
      sound->click = std::make_shared<AudioClip>(AudioClip{"click", 0.1});
    }
    canvas = createCanvas("Canvas", {540, 960});
    GameObject* go = createUiObject("btn", &canvas->transform(), {0, 0}, {200, 100});
    go->addComponent<Image>();
    {
      Engine::BuildScope scope;
      btn = go->addComponent<ButtonEffectLogic>();
      // Set while the build scope is still open. The tests expect the button to return to 2, so
      // its effect has to start from this scale and not from 1.
      go->transform().setLocalScale({2, 2, 2});
    }
    btn->onDown.add([this] { events.push_back("down"); });
    btn->onUp.add([this] { events.push_back("up"); });
    btn->onClick.add([this] { events.push_back("click"); });
  }
  void press(Vec2 p) { eng().input().queueDown(p); frames(1); }
  void release(Vec2 p) { eng().input().queueUp(p); frames(1); }

  SoundControl* sound;
  GameObject* canvas;
  ButtonEffectLogic* btn;
  std::vector<std::string> events;
};

TEST_F(ButtonEffectTest, PressSqueezesAndClicksReleaseBouncesBack) {
  Vec2 center{270, 480};
  press(center);
  EXPECT_TRUE(Utils::IsPointerOverUIElement());
  EXPECT_EQ(events, (std::vector<std::string>{"down"}));
  // Checked before the release: the sound belongs to the press, not to the click.
  ASSERT_EQ(eng().audio().history().size(), 1u);
  EXPECT_EQ(eng().audio().history()[0].clip, "click");
  advance(0.1);
  // Squeezed to nine tenths of its own scale: 2 * 0.9 = 1.8, reached within 0.1 s.
  EXPECT_NEAR(btn->transform().localScale().x, 1.8f, 1e-4f);
  release(center);
  EXPECT_EQ(events, (std::vector<std::string>{"down", "up", "click"}));
  advance(0.1);
  EXPECT_NEAR(btn->transform().localScale().x, 2.0f, 1e-4f);
}

TEST_F(ButtonEffectTest, NoEffectStillSoundsAndRaisesAndSoundSettingMutes) {
  btn->hasEffect = false;
  Vec2 center{270, 480};
  press(center);
  release(center);
  EXPECT_EQ(events, (std::vector<std::string>{"down", "up", "click"}));
  EXPECT_FLOAT_EQ(btn->transform().localScale().x, 2.0f);
  // One sound for the whole press and release, although three callbacks were raised.
  EXPECT_EQ(eng().audio().history().size(), 1u);

  PrefData::set_sound(0);
  // Applies the changed setting to the audio sources. The count then stays at 1 through another
  // press: a muted click leaves no entry in the history.
  sound->ChangeSoundVolume();
  press(center);
  release(center);
  EXPECT_EQ(eng().audio().history().size(), 1u);
  PrefData::set_sound(1);
  sound->ChangeSoundVolume();
  EXPECT_FALSE(sound->sound_sources[0]->mute);
}

TEST_F(ButtonEffectTest, PointerOffTheUiAndReleaseElsewhere) {
  press({10, 10});
  EXPECT_FALSE(Utils::IsPointerOverUIElement());
  release({10, 10});
  press({270, 480});
  release({10, 10});  // released away from the button: no click
  // The press off the UI adds nothing to the list; the second one still gets its "up", but no
  // click.
  EXPECT_EQ(events, (std::vector<std::string>{"down", "up"}));
}

// The first source is still playing when the second shot comes, so that shot goes to the next
// source and sets the volume there.
TEST_F(ButtonEffectTest, TwoEffectsInOneFrameUseTwoSources) {
  sound->PlayShot(sound->click, 1);
  sound->PlayShot(sound->click, 0.5f);
  EXPECT_TRUE(sound->sound_sources[0]->isPlaying());
  EXPECT_TRUE(sound->sound_sources[1]->isPlaying());
  EXPECT_FLOAT_EQ(sound->sound_sources[1]->volume, 0.5f);
}
