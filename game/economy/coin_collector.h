// ICoinCollector: a coin sink (unlock areas, station upgrade pads, player
// upgrade pads). The main character stands on it and coins pour in from the
// wallet at an accelerating rate until the sink is paid off.
#pragma once

namespace bistro {

class ICoinCollector {
 public:
  virtual ~ICoinCollector() = default;
  // Receives `amt` coins; true when the sink is now paid off (buying stops).
  // useCoins: they came out of the wallet (false: a rewarded video paid).
  virtual bool AddCoins(int amt, bool useCoins) = 0;
  virtual void EnterArea() = 0;
  virtual void LeaveArea() = 0;
  virtual bool CanTrigger() = 0;  // whether it accepts the main character now
  virtual int GetAmountLeft() = 0;
  virtual bool HasVideoUnlock() = 0;  // may a rewarded video pay it off
};

}  // namespace bistro
