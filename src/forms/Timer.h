#pragma once

#include "Component.h"
#include "Native.h"

#include <memory>

// A periodic timer whose events arrive through the event loop. It needs no
// window: its events keep coming whatever happens to the form that owns it.
//
// Enabled and Interval are stored first; then any running system timer is
// stopped and, when Enabled (with a non-zero Interval and an OnTimer), a new
// one is started, so every start begins a fresh period. Assigning the value
// a property already has does nothing. When no system timer can be had the
// assignment raises EOutOfResources and Enabled stays true.
class TTimer : public TComponent {
public:
  explicit TTimer(TComponent* Owner);
  const char* ClassName() const override { return "TTimer"; }

  bool Enabled() const { return enabled_; }
  void SetEnabled(bool on);
  void SetInterval(int milliseconds);
  TNotifyEvent OnTimer;

  void SetProperty(const std::string& name, const TPropertyValue& value,
                   const TLoadContext& context) override;
  // The description has been applied: from now on the settings take effect.
  void Loaded() override;

  TNativeTimer& Native() const { return *native_; }

private:
  void UpdateTimer();

  bool loading_ = true;
  bool enabled_ = true;
  int interval_ = 1000;
  std::unique_ptr<TNativeTimer> native_;
};
