/*
 * Frees owned components and ends the SetProperty chain, where a name no derived class took is
 * refused.
 */
#include "Component.h"

#include "Exceptions.h"

TComponent::TComponent(TComponent* Owner) : owner_(Owner) {}

TComponent::~TComponent() { DestroyComponents(); }

void TComponent::DestroyComponents() {
  while (!components_.empty()) {
    TComponent* last = components_.back();
    // Removed before the delete, so Components() never lists a component already being destroyed.
    components_.pop_back();
    delete last;
  }
}

void TComponent::SetProperty(const std::string& name, const TPropertyValue&, const TLoadContext&) {
  UnknownProperty(name);
}

void TComponent::UnknownProperty(const std::string& name) {
  throw EFormDescriptionError("unknown property \"" + name + "\"");
}
