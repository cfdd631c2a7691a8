#pragma once

#include "Object.h"
#include "PropertyValue.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

// What a component needs while its form description is applied: the way to
// turn a handler's name into the form's handler.
struct TLoadContext {
  std::function<TNotifyEvent(const std::string& handler)> Handler;
};

// A named object that owns others and frees them, the last created first.
// Properties from a form description arrive through SetProperty; a name a
// class does not know is an error, never silently ignored.
class TComponent : public TObject {
public:
  explicit TComponent(TComponent* Owner);
  ~TComponent() override;
  TComponent(const TComponent&) = delete;
  TComponent& operator=(const TComponent&) = delete;

  std::string Name;
  TComponent* Owner() const { return owner_; }
  const std::vector<TComponent*>& Components() const { return components_; }

  virtual const char* ClassName() const = 0;
  // Applies one setting of the description; throws EFormDescriptionError for
  // a property this class does not have.
  virtual void SetProperty(const std::string& name, const TPropertyValue& value,
                           const TLoadContext& context);

  // Called once the whole description has been applied.
  virtual void Loaded() {}

  // Takes ownership of a component created for this one.
  template <typename T>
  T* Own(std::unique_ptr<T> component) {
    T* raw = component.release();
    components_.push_back(raw);
    return raw;
  }

protected:
  // Frees the owned components, the last created first.
  void DestroyComponents();
  [[noreturn]] static void UnknownProperty(const std::string& name);

private:
  TComponent* owner_;
  std::vector<TComponent*> components_;
};
