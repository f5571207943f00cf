#include "tools/sim/sim_runner.h"

#include <exception>
#include <memory>

#include "shell/main_form.h"
#include "shell/platform/application.h"
#include "sound/sound_thread.h"
#include "tools/sim/game_parts.h"
#include "tools/sim/key_names.h"
#include "tools/sim/printable_text.h"
#include "tools/sim/sdl/png_writer.h"
#include "tools/sim/state_json.h"
#include "world/random.h"

namespace {
// A sound thread draws its wave from the shared generator. Waiting for it
// right after the frame or turn that started it puts that draw at the same
// place in every run; without a device its play returns at once.
void SettleSoundThreads() { tsound::JoinAll(); }

int32_t KeyForState(const TForm1& form, int32_t state) {
  for (int i = 0; i < 3; ++i) {
    const int32_t code = form.DXInput1.Assigns[3 * state + i];
    if (code >= 1 && code <= 255) return code;
  }
  return FallbackKeyForState(state);
}
}  // namespace

uint32_t SimRunner::NextReseedValue() {
  if (reseeds_.empty()) return clock_.now;  // as the tick-count fallback would
  const uint32_t v = reseeds_.front();
  reseeds_.pop_front();
  return v;
}

int SimRunner::Run() {
  Application.Title = "reveriscape";
  SetReseedSource([this] { return NextReseedValue(); });
  std::unique_ptr<TextWriter> overlay = SimOverlayWriter();

  FormServices services;
  services.clock = &clock_;
  services.events = &events_;
  services.presenter = nullptr;  // the back surface stays in memory
  services.text = overlay.get();
  services.keyboard = &keyboard_;
  services.joystick = &joystick_;
  services.audio = nullptr;  // no usable device: every play returns at once
  services.messages = &messages_;
  services.decoder = SimPictureDecoder();
  services.startAIThread = false;  // turns run where the scenario says

  int status = 0;
  std::unique_ptr<TForm1> form;
  try {
    form = std::make_unique<TForm1>(services);
    Form1 = form.get();
    form->FormCreate();
  } catch (const std::exception& e) {
    messages_.ShowError(Application.Title, e.what());
    form.reset();
    SetReseedSource(nullptr);
    return 1;
  }

  try {
    form->Show();
    // The window is in front from the start: the timer is armed now, so
    // the first frame's LagCount is the scenario's first lag.
    form->DXTimer1.Activate(clock_.now);
    for (const Command& c : scenario_.commands) {
      if (Application.Terminated()) break;
      Execute(*form, c);
    }
  } catch (...) {
    form.reset();
    SetReseedSource(nullptr);
    throw;
  }
  out_.flush();
  form.reset();
  SetReseedSource(nullptr);
  return status;
}

void SimRunner::Execute(TForm1& form, const Command& c) {
  switch (c.kind) {
    case CommandKind::Frames:
      RunFrames(form, c);
      break;
    case CommandKind::Hold:
      SetKeys(form, c, true);
      break;
    case CommandKind::Release:
      SetKeys(form, c, false);
      break;
    case CommandKind::ReleaseAll:
      for (uint8_t& k : keyboard_.keys) k = 0;
      break;
    case CommandKind::JoyAxis: {
      joystick_.present = true;
      const int32_t raw = c.value + SimJoystick::kRawMax / 2;
      (c.axis == 'x'   ? joystick_.reading.x
       : c.axis == 'y' ? joystick_.reading.y
                       : joystick_.reading.z) = raw;
      break;
    }
    case CommandKind::JoyButton: {
      joystick_.present = true;
      const uint32_t bit = uint32_t{1} << (c.value - 1);
      if (c.down)
        joystick_.reading.buttons |= bit;
      else
        joystick_.reading.buttons &= ~bit;
      break;
    }
    case CommandKind::JoyNone:
      joystick_.present = false;
      joystick_.reading = SimJoystick::Centred();
      break;
    case CommandKind::Turns:
      RunTurns(c.count);
      break;
    case CommandKind::TurnsPerFrame:
      turnsPerFrame_ = c.count;
      break;
    case CommandKind::Reseed:
      reseeds_.push_back(c.seed);
      break;
    case CommandKind::FocusLose:
      events_.focused = false;
      break;
    case CommandKind::FocusGain:
      // Activation re-arms the timer: the next LagCount counts from now.
      if (!events_.focused) form.DXTimer1.Activate(clock_.now);
      events_.focused = true;
      break;
    case CommandKind::Menu:
      if (c.text == "exit") form.exit1.Click();
      if (c.text == "N1") form.N1.Click();
      if (c.text == "N2") form.N2.Click();
      if (c.text == "save") form.save1.Click();
      break;
    case CommandKind::Png: {
      const std::string reason = WriteSurfacePng(form.DXDraw1.Surface, c.text);
      if (!reason.empty())
        throw ScenarioError(PrintableText(scenario_.name + ":" + std::to_string(c.line) +
                                          ": cannot write '" + c.text + "': " + reason));
      break;
    }
    case CommandKind::Print:
      Print(form);
      break;
    case CommandKind::PrintEvery:
      printEvery_ = c.count;
      break;
    case CommandKind::PrintOff:
      printEvery_ = 0;
      break;
  }
}

void SimRunner::SetKeys(TForm1& form, const Command& c, bool down) {
  for (const KeyRef& k : c.keys) {
    const int32_t code = k.isState ? KeyForState(form, k.code) : k.code;
    if (code >= 1 && code <= 255) keyboard_.keys[code] = down ? 0x80 : 0;
  }
}

void SimRunner::RunTurns(int64_t count) {
  for (int64_t i = 0; i < count && !Application.Terminated(); ++i) {
    SimRunEnemyTurn();
    SettleSoundThreads();
  }
}

// One pass of the message loop per frame: time goes by, the waiting enemy
// turns are served, and a frame runs while the window is in front.
void SimRunner::RunFrames(TForm1& form, const Command& c) {
  for (int64_t i = 0; i < c.count; ++i) {
    clock_.now += static_cast<uint32_t>(c.lags[static_cast<size_t>(i) % c.lags.size()]);
    RunTurns(turnsPerFrame_);
    if (Application.Terminated()) return;
    if (!events_.focused) continue;  // no frames while another window is in front
    lastLag_ = form.DXTimer1.Tick(clock_.now);
    form.DXTimer1Timer(lastLag_);
    SettleSoundThreads();
    ++frame_;
    if (printEvery_ > 0 && frame_ % printEvery_ == 0) Print(form);
    if (Application.Terminated()) return;
  }
}

void SimRunner::Print(TForm1& form) { out_ << StateLine(form, frame_, lastLag_) << '\n'; }
