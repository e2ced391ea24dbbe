#pragma once
// The services that live for the whole run, added to a scene by its builder.
namespace scenes {

// Adds the rewarded-ad facade (object "Services" with child "AdsAdapter"; the root survives scene
// loads). Does nothing when a facade is already alive, so every scene builder may call it.
void buildServices();

}  // namespace scenes
