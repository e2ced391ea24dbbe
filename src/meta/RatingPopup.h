#pragma once
// The five-star rate-us dialog. Below four stars it thanks the player; four or five open the
// application's store page (the store-page base address followed by the application identifier).
// Either way the rating is recorded as done and the popup closes.
#include <string>
#include <vector>

#include "foundation/Popup.h"

namespace engine {
class Text;
}

class RatingPopup : public Popup {
 public:
  std::vector<engine::GameObject*> stars;  // the five star pictures
  int count = 0;                           // stars chosen
  engine::GameObject* hand = nullptr;      // the hint
  engine::Text* txt_title = nullptr;
  // The store-page base address (a setting); empty: no page is opened, with a log line.
  static std::string store_url;

  void OnEnable() override;
  void SelectStar(int n);
  void RateUs();
};
