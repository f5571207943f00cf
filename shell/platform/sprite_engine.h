#pragma once
// The sprite engine: a tree of sprites whose root is the engine itself. The
// root's X and Y are the view offset. It steps sprites in creation order,
// draws them in draw order (Z), and removes killed sprites only when asked,
// so a killed sprite stays valid until the frame's RemoveDead.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "shell/platform/surface.h"

class PictureItem;
class TSpriteEngine;

class TSprite {
 public:
  // A sprite created with a parent is owned by it (the engine owns all).
  explicit TSprite(TSprite* parent);
  virtual ~TSprite();
  TSprite(const TSprite&) = delete;
  TSprite& operator=(const TSprite&) = delete;

  double X = 0.0, Y = 0.0;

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
  void Draw();

  TSprite* parent_ = nullptr;
  TSpriteEngine* engine_ = nullptr;
  std::vector<TSprite*> children_;  // creation order
  std::vector<TSprite*> drawList_;  // sorted by Z
  bool killed_ = false;
  int32_t z_ = 0;
};

class TImageSprite : public TSprite {
 public:
  using TSprite::TSprite;

  PictureItem* Image = nullptr;
  int32_t FrameCount = 0;
  bool LoopFrames = false;
  double FramePos = 0.0;
  double FrameSpeed = 0.0;
  int32_t FrameStart = 0;

  void DoStep(int32_t stepCount) override;  // the animation step
  void DrawSelf() override;                 // frame FrameStart + Trunc(FramePos), centred
  int64_t FrameDrawn() const;
};

class TBackgroundSprite : public TSprite {
 public:
  using TSprite::TSprite;

  PictureItem* Image = nullptr;
  bool Tiled = false;

  int32_t MapCols() const { return mapCols_; }
  int32_t MapRows() const { return mapRows_; }
  void ResizeMap(int32_t columns, int32_t rows);
  int32_t Cell(int32_t col, int32_t row) const { return cells_[row * mapCols_ + col]; }
  void SetCell(int32_t col, int32_t row, int32_t frame) { cells_[row * mapCols_ + col] = frame; }

  void DrawSelf() override;
  bool CoversWholeSurface() const override { return Tiled; }

 private:
  int32_t mapCols_ = 0, mapRows_ = 0;
  std::vector<int32_t> cells_;
};

class TSpriteEngine : public TSprite {
 public:
  TSpriteEngine();
  ~TSpriteEngine() override;

  int32_t SpriteCount() const { return spriteCount_; }
  int32_t DrawnCount() const { return drawnCount_; }

  // The drawing surface arrives when the display initialises; before that
  // DrawAll does nothing.
  void SetSurface(Surface16* surface) { surface_ = surface; }
  Surface16* Surface() const { return surface_; }

  void MoveAll(int32_t stepCount);
  void RemoveDead();
  void DrawAll();

  // Destroys every sprite (last child first), as when the form goes.
  void Clear();

  size_t KillQueueSize() const { return deadList_.size(); }

 private:
  friend class TSprite;
  Surface16* surface_ = nullptr;
  int32_t spriteCount_ = 0;
  int32_t drawnCount_ = 0;
  std::vector<TSprite*> deadList_;
};
