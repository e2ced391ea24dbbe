/*
 * Passes engine callbacks on to the held behaviour; each one does nothing when the component holds
 * a null behaviour.
 */
#include "analytics/host/OrvexEngineComponent.h"

#include "engine/scene/GameObject.h"

namespace orvex_host {

OrvexEngineComponent::OrvexEngineComponent(std::unique_ptr<orvex::OrvexBehaviour> behaviour)
    : behaviour_(std::move(behaviour)) {}

OrvexEngineComponent::~OrvexEngineComponent() = default;

void OrvexEngineComponent::Awake() {
  if (!behaviour_) return;
  // The object id is bound first, so the behaviour already has it when its own Awake runs.
  behaviour_->BindToObject(static_cast<orvex::HostObjectId>(gameObject()->instanceId()));
  behaviour_->Awake();
}

void OrvexEngineComponent::Update() {
  if (behaviour_) behaviour_->Update();
}

void OrvexEngineComponent::OnApplicationFocus(bool hasFocus) {
  if (behaviour_) behaviour_->OnApplicationFocus(hasFocus);
}

void OrvexEngineComponent::OnApplicationPause(bool paused) {
  if (behaviour_) behaviour_->OnApplicationPause(paused);
}

void OrvexEngineComponent::OnApplicationQuit() {
  if (behaviour_) behaviour_->OnApplicationQuit();
}

void OrvexEngineComponent::OnDestroy() {
  if (behaviour_ && !destroyed_) {
    // Set before the call, so a repeated or nested OnDestroy does not reach the behaviour twice.
    destroyed_ = true;
    behaviour_->OnDestroy();
  }
}

}  // namespace orvex_host
