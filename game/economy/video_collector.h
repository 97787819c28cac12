// IVideoCollector: a pad that only a rewarded video pays (the tips pad).
#pragma once

namespace bistro {

class IVideoCollector {
 public:
  virtual ~IVideoCollector() = default;
  virtual void EnterArea() = 0;
  virtual void LeaveArea() = 0;
  virtual bool CanTrigger() = 0;
  virtual void ShowUI() = 0;
  virtual void HideUI() = 0;
};

}  // namespace bistro
