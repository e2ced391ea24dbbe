#include "meta/OfflineEarningPopup.h"

#include "meta/UIController.h"

void OfflineEarningPopup::Hide() {
  if (UIController::instace) UIController::instace->waiting_for_show_offline_earning = false;
  Popup::Hide();
}
