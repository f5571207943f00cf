#pragma once
// The sprite engine: a tree of sprites whose root is the engine itself. The
// root's X and Y are the view offset. It steps sprites in creation order,
// draws them in draw order (Z), and removes killed sprites only when asked,
// so a killed sprite stays valid until the frame's RemoveDead.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "1_platform/sprite_pool.h"
#include "1_platform/surface.h"

class PictureItem;
class TSpriteEngine;

// What a sprite's DrawSelf puts on the surface, told before it draws, so
// the engine can leave out a draw that later ones overwrite completely.
// Every draw is a plain copy of pixels, so the last write to a pixel is
// all that shows.
struct DrawFootprint {
  enum class Kind : uint8_t {
    Unknown,  // anything at all: always run, in its place
    Nothing,  // draws nothing
    Pixels,   // writes pixels of the surface and does nothing else
    Frame,    // writes frame `frame` of `picture` at (x, y) and nothing else
    Opaque,   // writes every pixel of the surface and nothing else
  };
  Kind kind = Kind::Unknown;
  int32_t frame = 0;
  const PictureItem* picture = nullptr;
  int64_t x = 0, y = 0;
};

class TSprite {
 public:
  // A sprite created with a parent is owned by it (the engine owns all).
  explicit TSprite(TSprite* parent);
  virtual ~TSprite();
  TSprite(const TSprite&) = delete;
  TSprite& operator=(const TSprite&) = delete;

  // Sprites made with new lie side by side in memory (sprite_pool.h).
  static void* operator new(size_t size) { return AllocateSprite(size); }
  static void operator delete(void* p, size_t size) { FreeSprite(p, size); }

  double X = 0.0, Y = 0.0;

 protected:
  // What a picture sprite shows, kept here beside X and Y so that judging
  // any sprite of a frame reads one cache line; TImageSprite makes them
  // public, TBackgroundSprite its Image and Tiled.
  PictureItem* Image = nullptr;
  double FramePos = 0.0;
  int32_t FrameStart = 0;

 public:
  int32_t Z() const { return z_; }
  void SetZ(int32_t z);

  void Kill();
  bool Killed() const { return killed_; }

  TSprite* Parent() const { return parent_; }
  TSpriteEngine* Engine() const { return engine_; }
  const std::vector<TSprite*>& Children() const { return children_; }
  const std::vector<TSprite*>& DrawList() const { return drawList_; }

  virtual void DoStep(int32_t stepCount);
  virtual void DrawSelf();

  // Always drawn whatever its position (a tiled background).
  virtual bool CoversWholeSurface() const { return false; }

  // Writes what DrawSelf would draw now with the sprite at surface point
  // (screenX, screenY), the truncated sum of its position and its
  // ancestors'. A class that overrides DrawSelf overrides this too. (Written
  // in place: the engine asks thousands of sprites a frame.)
  virtual void Footprint(int64_t screenX, int64_t screenY, DrawFootprint& out) const;

  // Sum of X (Y) over this sprite and all its ancestors, root included.
  double WorldX() const;
  double WorldY() const;

 protected:
  explicit TSprite(TSpriteEngine* engineRoot, std::nullptr_t);  // the root only

 private:
  friend class TSpriteEngine;
  void InsertIntoDrawList(TSprite* child);
  void RemoveFromDrawList(TSprite* child);
  void Move(int32_t stepCount);
  void PlanDraws();
  // The same, with `place` giving a child's point (sx, sy) on the surface.
  template <typename Place>
  void PlanDrawsOf(Place place);

  // What the engine reads of every sprite every frame comes first, so that
  // with the fields above it fills the sprite's first 64 bytes.
  int32_t z_ = 0;

 protected:
  // Which of the engine's own footprints the sprite has, so that planning
  // a frame of thousands of sprites needs no call through the vtable. The
  // classes that set it make their Footprint final.
  enum class Look : uint8_t { Own, Picture, Ground };
  Look look_ = Look::Own;
  bool Tiled = false;  // a ground's, public in TBackgroundSprite

 private:
  bool killed_ = false;
  bool hasDrawList_ = false;  // !drawList_.empty(), without reading the list
  TSprite* parent_ = nullptr;
  std::vector<TSprite*> drawList_;  // sorted by Z
  TSpriteEngine* engine_ = nullptr;
  std::vector<TSprite*> children_;  // creation order
};

class TImageSprite : public TSprite {
 public:
  explicit TImageSprite(TSprite* parent) : TSprite(parent) { look_ = Look::Picture; }

  using TSprite::FramePos;
  using TSprite::FrameStart;
  using TSprite::Image;
  int32_t FrameCount = 0;
  bool LoopFrames = false;
  double FrameSpeed = 0.0;

  void DoStep(int32_t stepCount) override;  // the animation step
  void DrawSelf() final;                    // frame FrameStart + Trunc(FramePos), centred
  void Footprint(int64_t screenX, int64_t screenY, DrawFootprint& out) const final;
  bool CoversWholeSurface() const final { return false; }
  int64_t FrameDrawn() const;
};

class TBackgroundSprite : public TSprite {
 public:
  explicit TBackgroundSprite(TSprite* parent) : TSprite(parent) { look_ = Look::Ground; }

  using TSprite::Image;
  using TSprite::Tiled;

  int32_t MapCols() const { return mapCols_; }
  int32_t MapRows() const { return mapRows_; }
  void ResizeMap(int32_t columns, int32_t rows);
  int32_t Cell(int32_t col, int32_t row) const { return cells_[row * mapCols_ + col]; }
  void SetCell(int32_t col, int32_t row, int32_t frame) {
    cells_[row * mapCols_ + col] = frame;
    mapShape_.known = false;
    opaqueFor_ = nullptr;
  }

  void DrawSelf() final;
  void Footprint(int64_t screenX, int64_t screenY, DrawFootprint& out) const final;
  bool CoversWholeSurface() const final { return Tiled; }

 private:
  friend class TSprite;
  // Whether the map was last found to be opaque frames of the picture it
  // still has, read in the second cache line with nothing else: the ground
  // every rebuild adds is judged from it each frame.
  bool KnownOpaque() const;
  mutable const PictureItem* opaqueFor_ = nullptr;  // the picture that made Shape() opaque

  // What the map's cells allow, worked out again when a cell, the picture
  // or its readiness changes.
  struct MapShape {
    bool known = false;
    const PictureItem* image = nullptr;
    bool imageReady = false;
    bool opaque = false;                   // every cell an opaque frame of the picture
    int32_t colPeriod = 0, rowPeriod = 0;  // the ground repeats after this many cells
  };
  const MapShape& Shape() const;
  void DrawRepeating(int64_t bx, int64_t by) const;

  int32_t mapCols_ = 0, mapRows_ = 0;
  std::vector<int32_t> cells_;
  mutable MapShape mapShape_;
};

class TSpriteEngine : public TSprite {
 public:
  TSpriteEngine();
  ~TSpriteEngine() override;

  int32_t SpriteCount() const { return spriteCount_; }
  int32_t DrawnCount() const { return drawnCount_; }
  // Puts the count back as it was before a picture drawn between frames,
  // which the game's rules must not see.
  void RestoreDrawnCount(int32_t count) { drawnCount_ = count; }

  // The drawing surface arrives when the display initialises; before that
  // DrawAll does nothing.
  void SetSurface(Surface16* surface) { surface_ = surface; }
  Surface16* Surface() const { return surface_; }

  void MoveAll(int32_t stepCount);
  void RemoveDead();
  // The frame's draws are listed (and counted) before the first one runs,
  // so a DrawSelf must only draw: make, destroy or move no sprite.
  void DrawAll();
  // Fills the surface with `colour`, then DrawAll; the fill is left out
  // when an opaque ground will cover every pixel anyway.
  void ClearAndDrawAll(uint16_t colour);

  // Destroys every sprite (last child first), as when the form goes.
  void Clear();

  size_t KillQueueSize() const { return deadList_.size(); }

 private:
  friend class TSprite;
  struct PlannedDraw {
    TSprite* sprite;
    DrawFootprint footprint;
  };
  // Lists this frame's draws in order and counts them; returns whether an
  // opaque ground among them covers the whole surface.
  bool Plan();
  void PlanOnce(bool keepEveryDraw);
  // Takes a visible sprite's draw into the plan, leaving out what it
  // shows to be overwritten already.
  void AddToPlan(TSprite* sprite, const DrawFootprint& footprint);
  void PlanFrame(TSprite* sprite, const PictureItem* picture, int32_t frame, int64_t x, int64_t y);
  bool LeaveOutHiddenDraws();
  void RunPlan();

  Surface16* surface_ = nullptr;
  int32_t spriteCount_ = 0;
  int32_t drawnCount_ = 0;
  std::vector<TSprite*> deadList_;
  struct SeenFrame {
    uint32_t pass;  // the LeaveOutHiddenDraws pass that filled the slot
    uint32_t draw;  // its index in plan_
  };
  std::vector<PlannedDraw> plan_;
  bool keepEveryDraw_ = false;  // this pass drops nothing an opaque ground hides
  bool planHasOpaque_ = false;
  bool planHasUnknown_ = false;
  bool planDropped_ = false;           // an opaque ground hid draws planned before it
  std::vector<SeenFrame> seenFrames_;  // open addressing, a power of two long
  uint32_t seenPass_ = 0;
};
