/*
 * Drives a periodic event from a platform timer: the setters store their value, and UpdateTimer
 * alone starts or stops the native timer from the stored state, doing nothing before Loaded so
 * that a description may list its properties in any order.
 */
#include "Timer.h"

#include "Application.h"
#include "Exceptions.h"

TTimer::TTimer(TComponent* Owner)
    : TComponent(Owner), native_(NativePlatform().CreateTimer([this] {
        Application->Guard([this] {
          if (OnTimer) OnTimer(this);
        });
      })) {}

void TTimer::SetEnabled(bool on) {
  if (on == enabled_) return;
  enabled_ = on;
  UpdateTimer();
}

void TTimer::SetInterval(int milliseconds) {
  if (milliseconds == interval_) return;
  interval_ = milliseconds;
  UpdateTimer();
}

void TTimer::Loaded() {
  loading_ = false;
  UpdateTimer();
}

void TTimer::UpdateTimer() {
  if (loading_) return;
  native_->Stop();
  if (!enabled_ || interval_ == 0 || !OnTimer) return;
  if (!native_->Start(interval_))
    throw EOutOfResources("Not enough timers available");
}

void TTimer::SetProperty(const std::string& name, const TPropertyValue& value,
                         const TLoadContext& context) {
  // Storing the handler does not call UpdateTimer; Loaded does that once the description is
  // applied.
  if (name == "Enabled") SetEnabled(AsBool(value, name));
  else if (name == "Interval") SetInterval(AsInt(value, name));
  else if (name == "OnTimer") OnTimer = context.Handler(AsString(value, name));
  else TComponent::SetProperty(name, value, context);
}
