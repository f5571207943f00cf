/*
 * Joins the components into a running game and takes them apart again. The constructor wires
 * services and menu, FormCreate starts the round and builds the world, and Show makes the display
 * drawable; until then the frame handler returns at once. Each frame reads the input, steps and
 * clears the sprites, then composes and presents the picture. The destructor stops the threads
 * before the sprites go.
 */
#include "5_shell/main_form.h"

#include <cstdio>
#include <exception>

#include "1_platform/application.h"
#include "2_world/build_world.h"
#include "2_world/game_state.h"
#include "3_sound/sound_thread.h"
#include "4_units/ai_thread.h"
#include "4_units/start_round.h"
#include "4_units/unit.h"

TForm1* Form1 = nullptr;

// With no presenter the display still counts as drawable, so frames run and are composed while
// Flip shows nothing.
bool TDXDraw::CanDraw() {
  if (!initialized_) return false;
  return presenter == nullptr || presenter->RestoreIfLost();
}

void TDXDraw::Flip() {
  if (!initialized_ || !presenter) return;
  if (presenter->RestoreIfLost()) presenter->Present(Surface);
}

TForm1::TForm1(const FormServices& services) : services_(services) {
  // A new form serves hand-overs again (tests make many forms in one process).
  Application.HandOver.Reopen();
  // Components with their stored settings.
  DXDraw1.presenter = services_.presenter;
  if (services_.decoder)
    LoadCatalogue(DXImageList1, services_.decoder, CatalogueUse::Play);
  else
    LoadBlankCatalogue(DXImageList1);
  DXInput1.keyboard = services_.keyboard;
  DXInput1.joystick = services_.joystick;
  DXInput1.focus = services_.events;
  DXSound1.Initialize(services_.audio);  // no usable device: silent, no message

  // The items are members filled in place, so the addresses taken here stay valid, and so does the
  // reference to N3's caption that Parts holds.
  File1 = {"File1", "File", nullptr, {&exit1}};
  exit1 = {"exit1", "exit", [this] { exit1Click(); }, {}};
  game1 = {"game1", "game", nullptr, {&N1, &N2}};
  N1 = {"N1", "Двигать фон", [this] { N1Click(); }, {}};
  N2 = {"N2", "Передвигать юнита", [this] { N2Click(); }, {}};
  N3 = {"N3", "!!!", nullptr, {}};
  save1 = {"save1", "save", [this] { save1Click(); }, {}};
  MainMenu1.Items = {&File1, &game1, &N3, &save1};
}

TForm1::~TForm1() {
  // Does nothing if the host has already called it, thanks to destroyed_.
  FormDestroy();
  // No enemy turn may run on sprites that are about to go, and no sound
  // thread may still be playing when the sound output goes.
  Application.HandOver.Close();
  StopAIThread();
  tsound::JoinAll();
  DXSpriteEngine1.Clear();
  // Another form may have become the global one, so only its own pointer is cleared.
  if (Form1 == this) Form1 = nullptr;
}

void TForm1::FormCreate() {
  EnemyStepPhase = false;
  HeroStepPhase = false;
  MoveBackground = true;
  DXImageList1.RebuildColorTable();
  DXDraw1.ColorTable = DXImageList1.ColorTable;
  DXDraw1.DefColorTable = DXImageList1.ColorTable;
  DXDraw1.UpdatePalette();
  if (services_.loadSounds) LoadSounds();
  // The units are made before the AI thread starts, because a turn does nothing while either is
  // missing.
  StartRound(Parts);
  if (services_.startAIThread) StartAIThread(services_.enemyTurn);
  BuildWorld(Parts);
}

void TForm1::LoadSounds() {
  try {
    DXWaveList1.LoadFromFile(FindDataFile("sound.dxg", services_.soundPlaces));
  } catch (const std::exception& e) {
    // The player is told why there is no sound, and the game goes on
    // silently. The message box sink also prints to standard error.
    if (services_.messages)
      services_.messages->ShowError(Caption, e.what());
    else
      std::fprintf(stderr, "%s: %s\n", Caption.c_str(), e.what());
  }
}

void TForm1::FormDestroy() {
  if (destroyed_) return;
  destroyed_ = true;
  delete SoundThread;  // waits for its sound to end
  SoundThread = nullptr;
}

void TForm1::Show() {
  if (DXDraw1.Initialized()) return;
  DXImageList1.PrepareAll();
  DXSpriteEngine1.SetSurface(&DXDraw1.Surface);
  DXDraw1.MarkInitialized();
}

void TForm1::Close() { Application.Terminate(); }

void TForm1::N1Click() { MoveBackground = true; }
void TForm1::N2Click() { MoveBackground = false; }
void TForm1::exit1Click() { Close(); }
void TForm1::save1Click() {}

void TForm1::DXTimer1Timer(int32_t lagCount) {
  // A lost screen skips the whole frame, including input and hero movement, not just the drawing.
  if (!DXDraw1.CanDraw()) return;
  DXInput1.Update();
  if (DXInput1.State(InputRebuild)) BuildWorld(Parts);
  // The rest of this frame still runs after the request to close.
  if (DXInput1.State(InputQuit)) Close();
  DXSpriteEngine1.MoveAll(lagCount);
  // Comes after the move because a unit killed during its own step must stay valid until that step
  // ends.
  DXSpriteEngine1.RemoveDead();
  ComposeFrame();
  DXDraw1.Flip();
}

void TForm1::ComposeFrame() {
  DXSpriteEngine1.ClearAndDrawAll(0);
  DrawOverlay();
}

void TForm1::PresentStill(Presenter& presenter) {
  if (!DXDraw1.Initialized() || !presenter.RestoreIfLost()) return;
  // A full copy of the pixels, put back below together with the drawn count, since ComposeFrame
  // changes both.
  const Surface16 kept = DXDraw1.Surface;
  const int32_t drawn = DXSpriteEngine1.DrawnCount();
  ComposeFrame();
  presenter.Present(DXDraw1.Surface);
  DXDraw1.Surface = kept;
  DXSpriteEngine1.RestoreDrawnCount(drawn);
}

void TForm1::DrawOverlay() {
  TextWriter* text = services_.text;
  if (!text) return;
  Surface16& s = DXDraw1.Surface;
  // Either unit may be missing, and its life then shows as 0.
  const int heroLife = Hero ? Hero->Life : 0;
  const int enemyLife = Enemy ? Enemy->Life : 0;
  text->TextOut(s, 0, 0, "FPS: " + std::to_string(DXTimer1.MeasuredFps()));
  text->TextOut(s, 0, 24, "Sprite: " + std::to_string(DXSpriteEngine1.SpriteCount()));
  text->TextOut(s, 0, 48, "Draw: " + std::to_string(DXSpriteEngine1.DrawnCount()));
  // Life comes first, then the frags: 15 life and 2 frags read "frags: 15 2".
  text->TextOut(s, 500, 0, "frags: " + std::to_string(heroLife) + " " + std::to_string(HeroFrags));
  text->TextOut(s, 500, 24,
                "frags: " + std::to_string(enemyLife) + " " + std::to_string(EnemyFrags));
  text->TextOut(s, 0, 72, "Time mode: Real time");
}
