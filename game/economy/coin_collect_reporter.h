// ICoinCollectReporter: told when the coins it paid out have been collected.
#pragma once

namespace bistro {

class ICoinCollectReporter {
 public:
  virtual ~ICoinCollectReporter() = default;
  virtual void ReportCoinCollected() = 0;
};

}  // namespace bistro
