#include "units/Tutorial.h"

void Tutorial::SetBtns(engine::GameObject* bh, engine::GameObject* nbh, engine::GameObject* ba, engine::GameObject* nba) {
  buy_human = bh;
  notbuy_human = nbh;
  buy_animal = ba;
  notbuy_animal = nba;
}

void Tutorial::LoadLevel(int) { complete_ = true; }
