// The roles of a KivoCanvas.
#pragma once

namespace bistro {

enum class KivoCanvasType : int {
  other = 0,  // the main canvas
  feedbackBtn = 1,
  feedbackWin = 2,
  oppoCenter = 3,
  tips = 4,
  exit = 5,
  privacy = 6,
  userAgreement = 7,
  miniVideo = 8,
  loading = 9,
};

}  // namespace bistro
