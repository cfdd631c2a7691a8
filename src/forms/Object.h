#pragma once

#include <functional>

// The root of every object that raises events. A handler receives the object
// that raised the event (the "Sender"); none of this program's handlers look
// at it, but the signature keeps the event shape uniform.
class TObject {
public:
  virtual ~TObject() = default;
};

using TNotifyEvent = std::function<void(TObject* Sender)>;
