/*
 * Steps and draws a tree of sprites in which each parent owns its children. A sprite sits in two
 * lists of its parent, children_ for ownership and step order and drawList_ for drawing by Z, and
 * both must hold the same pointers. MoveAll and DrawAll recurse from the engine, which is the
 * root. Kill only queues a sprite, and RemoveDead later deletes what is queued. The destructor
 * takes the sprite out of each list it is in, so deleting one directly is also allowed.
 */
#include "shell/platform/sprite_engine.h"

#include <algorithm>

#include "assets/image_catalogue.h"
#include "shell/platform/rounding.h"

// ---- TSprite ---------------------------------------------------------------

TSprite::TSprite(TSprite* parent) : parent_(parent) {
  if (parent_) {
    engine_ = parent_->engine_;
    parent_->children_.push_back(this);
    parent_->InsertIntoDrawList(this);
    if (engine_) ++engine_->spriteCount_;
  }
}

// The root is its own engine and has no parent, so it is in no list and is not counted in
// spriteCount_.
TSprite::TSprite(TSpriteEngine* engineRoot, std::nullptr_t) : engine_(engineRoot) {}

TSprite::~TSprite() {
  // Children first, last child first.
  while (!children_.empty()) delete children_.back();
  if (parent_) {
    auto& c = parent_->children_;
    c.erase(std::find(c.begin(), c.end(), this));
    parent_->RemoveFromDrawList(this);
    if (engine_) --engine_->spriteCount_;
  }
  // A killed sprite may be deleted by its parent or by Clear before RemoveDead gets to it; left in
  // the queue, it would be deleted twice.
  if (engine_ && killed_) {
    auto& q = engine_->deadList_;
    auto it = std::find(q.begin(), q.end(), this);
    if (it != q.end()) q.erase(it);
  }
}

void TSprite::InsertIntoDrawList(TSprite* child) {
  // First position whose Z is >= the child's: among equal Z the newest
  // arrival goes underneath.
  auto it = std::lower_bound(drawList_.begin(), drawList_.end(), child->z_,
                             [](const TSprite* s, int32_t z) { return s->z_ < z; });
  // With Z values 1, 2, 2, 5 a new sprite of Z 2 goes in at index 1, so it is drawn before the
  // other two.
  drawList_.insert(it, child);
}

void TSprite::RemoveFromDrawList(TSprite* child) {
  auto it = std::find(drawList_.begin(), drawList_.end(), child);
  if (it != drawList_.end()) drawList_.erase(it);
}

void TSprite::SetZ(int32_t z) {
  if (z == z_) return;
  // The sprite must leave the list before z_ changes, because the binary search in
  // InsertIntoDrawList needs the list sorted. It comes back underneath the sprites already at its
  // new Z.
  if (parent_) parent_->RemoveFromDrawList(this);
  z_ = z;
  if (parent_) parent_->InsertIntoDrawList(this);
}

void TSprite::Kill() {
  // The killed_ test keeps a sprite from being queued twice, and the root can't be queued at all.
  // Children are not marked; they go when their parent is deleted.
  if (killed_ || !engine_ || this == engine_) return;
  killed_ = true;
  engine_->deadList_.push_back(this);
}

void TSprite::DoStep(int32_t) {}
void TSprite::DrawSelf() {}

double TSprite::WorldX() const {
  double sum = 0;
  for (const TSprite* s = this; s; s = s->parent_) sum += s->X;
  return sum;
}

double TSprite::WorldY() const {
  double sum = 0;
  for (const TSprite* s = this; s; s = s->parent_) sum += s->Y;
  return sum;
}

void TSprite::Move(int32_t stepCount) {
  DoStep(stepCount);
  // Sprites created during the pass wait for the next one.
  const size_t count = children_.size();
  // The second bound keeps the index valid if a step shortens the list during the pass.
  for (size_t i = 0; i < count && i < children_.size(); ++i) children_[i]->Move(stepCount);
}

void TSprite::Draw() {
  const size_t count = drawList_.size();
  for (size_t i = 0; i < count && i < drawList_.size(); ++i) {
    TSprite* s = drawList_[i];
    bool visible = s->CoversWholeSurface();
    if (!visible) {
      // A sprite has no size here: its bounds are the single point
      // (Trunc(sx), Trunc(sy)), which must lie strictly inside the surface.
      const int64_t bx = Trunc(s->WorldX()), by = Trunc(s->WorldY());
      // A world X of 0.9 truncates to 0 and fails the test, as does any point on the left or top
      // edge.
      visible = 0 < bx && bx < kSurfaceWidth && 0 < by && by < kSurfaceHeight;
    }
    if (visible) {
      s->DrawSelf();
      ++engine_->drawnCount_;
    }
    // Children are visited even when their parent was not visible, since their own positions
    // decide.
    s->Draw();
  }
}

// ---- TImageSprite ------------------------------------------------------------

void TImageSprite::DoStep(int32_t stepCount) {
  FramePos = FramePos + FrameSpeed * stepCount;
  if (LoopFrames) {
    if (FrameCount > 0) {
      // Takes off whole cycles: with 4 frames, 9.5 becomes 9.5 - 2 * 4 = 1.5. A backward run to
      // -1.5 loses no cycle here and the next line lifts it to 2.5.
      FramePos = FramePos - static_cast<double>(Trunc(FramePos / FrameCount)) * FrameCount;
      if (FramePos < 0) FramePos = FramePos + FrameCount;
    } else {
      FramePos = 0;
    }
  } else {
    // A run past the end stops on the last frame. With FrameCount 0 this gives -1, which the test
    // below turns into 0, so the order of the two tests matters.
    if (!(FrameCount > FramePos)) {
      FramePos = FrameCount - 1;
      FrameSpeed = 0;
    }
    if (FramePos < 0) {
      FramePos = 0;
      FrameSpeed = 0;
    }
  }
}

int64_t TImageSprite::FrameDrawn() const { return int64_t{FrameStart} + Trunc(FramePos); }

void TImageSprite::DrawSelf() {
  Surface16* surface = Engine() ? Engine()->Surface() : nullptr;
  if (!Image || !surface) return;
  const int64_t frame = FrameDrawn();
  if (frame < 0 || frame >= Image->FrameCount()) return;
  const int w = Image->FrameWidth(), h = Image->FrameHeight();
  // The division drops the half: a width of 5 starts the image 2 pixels left of the sprite's
  // point.
  const int64_t x = Trunc(WorldX()) + (0 - w) / 2;
  const int64_t y = Trunc(WorldY()) + (0 - h) / 2;
  Image->DrawFrame(*surface, static_cast<int>(frame), x, y);
}

// ---- TBackgroundSprite -------------------------------------------------------

void TBackgroundSprite::ResizeMap(int32_t columns, int32_t rows) {
  // An unchanged size keeps the cells; any other size resets them all to 0 instead of carrying
  // them over.
  if (columns == mapCols_ && rows == mapRows_) return;
  if (columns <= 0 || rows <= 0) columns = rows = 0;
  mapCols_ = columns;
  mapRows_ = rows;
  cells_.assign(static_cast<size_t>(columns) * rows, 0);
}

void TBackgroundSprite::DrawSelf() {
  Surface16* surface = Engine() ? Engine()->Surface() : nullptr;
  if (!surface || !Image || mapCols_ <= 0 || mapRows_ <= 0 || !Tiled) return;
  const int64_t w = Image->FrameWidth(), h = Image->FrameHeight();
  if (w <= 0 || h <= 0) return;
  // The offsets ox and oy lie strictly between minus and plus one tile, so the loops start at -1
  // and run past the far edge to leave no uncovered strip.
  const int64_t cols = (kSurfaceWidth + w) / w + 1, rows = (kSurfaceHeight + h) / h + 1;
  const int64_t bx = Trunc(WorldX()), by = Trunc(WorldY());
  const int64_t ox = bx % w, oy = by % h;  // keeps the sign, as the grid shifts with the view
  int64_t cx = bx / w, cy = by / h, fx = 0, fy = 0;
  // Either way the column comes out as i minus bx / w. With w 128 and bx -300, ox is -44 and tile
  // 0 shows map column 2, whose left edge is 256 - 300 = -44.
  if (cx < 0) {
    fx = -cx;
    cx = 0;
  }
  if (cy < 0) {
    fy = -cy;
    cy = 0;
  }
  // The % operator keeps the sign, so n is added to bring -1 in a map of 10 to 9.
  auto wrap = [](int64_t v, int64_t n) { return ((v % n) + n) % n; };
  for (int64_t j = -1; j <= rows; ++j) {
    for (int64_t i = -1; i <= cols; ++i) {
      const int64_t col = wrap(i - cx + fx, mapCols_), row = wrap(j - cy + fy, mapRows_);
      const int32_t frame = cells_[row * mapCols_ + col];
      // A negative cell leaves a gap.
      if (frame >= 0) Image->DrawFrame(*surface, frame, i * w + ox, j * h + oy);
    }
  }
}

// ---- TSpriteEngine -----------------------------------------------------------

TSpriteEngine::TSpriteEngine() : TSprite(this, nullptr) {}

// The children must go while the engine's members still exist, since their destructors use
// deadList_ and spriteCount_; the base destructor would run too late.
TSpriteEngine::~TSpriteEngine() { Clear(); }

void TSpriteEngine::Clear() {
  while (!Children().empty()) delete Children().back();
  deadList_.clear();
}

void TSpriteEngine::MoveAll(int32_t stepCount) { Move(stepCount); }

void TSpriteEngine::RemoveDead() {
  while (!deadList_.empty()) delete deadList_.back();  // the destructor unqueues it
}

void TSpriteEngine::DrawAll() {
  if (!surface_) return;
  drawnCount_ = 0;
  Draw();
}
