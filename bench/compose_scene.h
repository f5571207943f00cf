#pragma once
// The real game headless for the composition benches: the form with the
// built-in pictures and the overlay's face, started as a player starts it.
#include <memory>

#include "5_shell/main_form.h"
#include "5_shell/sdl/embedded_font.h"
#include "5_shell/sdl/ttf_text_writer.h"

class RealGame {
 public:
  // `rebuilds` frames with the rebuild key held (steps and rebuilds, no
  // drawing), then one ordinary frame.
  explicit RealGame(int rebuilds = 0);
  ~RealGame();
  RealGame(const RealGame&) = delete;
  RealGame& operator=(const RealGame&) = delete;

  TForm1& Form() { return *form_; }
  TSpriteEngine& Engine() { return form_->DXSpriteEngine1; }
  Surface16& Surface() { return form_->DXDraw1.Surface; }
  TtfTextWriter& Text() { return text_; }
  void Compose() { form_->ComposeFrame(); }

 private:
  TtfLibrary ttf_;
  TtfTextWriter text_;
  std::unique_ptr<TForm1> form_;
};
