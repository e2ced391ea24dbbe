#pragma once
// The services that live for the whole run, added to a scene by its builder.
#include "engine/scene/Template.h"

namespace scenes {

// Adds the run's services under one root "Services" that survives scene loads: the rewarded-ad
// facade "AdsAdapter" (with the consent canvas as its template), the analytics start-up check
// "AnalyticsRemote" and the two notifiers. Does nothing when a facade is already alive, so every
// scene builder may call it.
void buildServices();

// The consent popup's canvas "GDPRCanvas": the panel "PopupGDPR/main" with "btn_yes" and "btn_no",
// and the thank-you note "notify" beside it.
engine::TemplatePtr consentCanvasTemplate();

}  // namespace scenes
