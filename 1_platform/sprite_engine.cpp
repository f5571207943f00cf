#include "1_platform/sprite_engine.h"

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <utility>

#include "1_platform/image_catalogue.h"
#include "1_platform/rounding.h"

// ---- TSprite ---------------------------------------------------------------

TSprite::TSprite(TSprite* parent) : parent_(parent) {
  // The cache line sprite_engine.h promises (the pool starts every sprite
  // on a line): all that judging a sprite reads in the first. offsetof on
  // a class with a vtable is conditionally supported; GCC and Clang give
  // the plain layout.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Winvalid-offsetof"
  static_assert(offsetof(TSprite, hasDrawList_) + sizeof(hasDrawList_) <= 64);
  static_assert(offsetof(TSprite, Tiled) + sizeof(Tiled) <= 64);
  static_assert(offsetof(TSprite, FrameStart) + sizeof(FrameStart) <= 64);
  static_assert(offsetof(TBackgroundSprite, opaqueFor_) / 64 == 1);
  static_assert((offsetof(TBackgroundSprite, opaqueFor_) + sizeof(void*) - 1) / 64 == 1);
#pragma GCC diagnostic pop
  if (parent_) {
    engine_ = parent_->engine_;
    parent_->children_.push_back(this);
    parent_->InsertIntoDrawList(this);
    if (engine_) ++engine_->spriteCount_;
  }
}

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
  drawList_.insert(it, child);
  hasDrawList_ = true;
}

void TSprite::RemoveFromDrawList(TSprite* child) {
  auto it = std::find(drawList_.begin(), drawList_.end(), child);
  if (it != drawList_.end()) drawList_.erase(it);
  hasDrawList_ = !drawList_.empty();
}

void TSprite::SetZ(int32_t z) {
  if (z == z_) return;
  if (parent_) parent_->RemoveFromDrawList(this);
  z_ = z;
  if (parent_) parent_->InsertIntoDrawList(this);
}

void TSprite::Kill() {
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
  for (size_t i = 0; i < count && i < children_.size(); ++i) children_[i]->Move(stepCount);
}

void TSprite::Footprint(int64_t, int64_t, DrawFootprint& out) const { out = {}; }

// ---- TImageSprite ------------------------------------------------------------

void TImageSprite::DoStep(int32_t stepCount) {
  FramePos = FramePos + FrameSpeed * stepCount;
  if (LoopFrames) {
    if (FrameCount > 0) {
      FramePos = FramePos - static_cast<double>(Trunc(FramePos / FrameCount)) * FrameCount;
      if (FramePos < 0) FramePos = FramePos + FrameCount;
    } else {
      FramePos = 0;
    }
  } else {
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

namespace {
// What a picture sprite draws with its centre at (screenX, screenY):
// `frame` of `image` with its top-left corner at (x, y), unless it draws
// nothing.
struct PictureDraw {
  int32_t frame;
  int64_t x, y;
};
inline bool PictureFootprint(const PictureItem* image, int64_t frame, const Surface16* surface,
                             int64_t screenX, int64_t screenY, PictureDraw& out) {
  if (!image || !surface || !image->Ready()) return false;
  if (frame < 0 || frame >= image->FrameCount()) return false;
  const int w = image->FrameWidth(), h = image->FrameHeight();
  const int64_t x = screenX + (0 - w) / 2, y = screenY + (0 - h) / 2;
  if (x >= surface->Width() || y >= surface->Height() || x + w <= 0 || y + h <= 0) return false;
  out = PictureDraw{static_cast<int32_t>(frame), x, y};
  return true;
}
}  // namespace

void TImageSprite::Footprint(int64_t screenX, int64_t screenY, DrawFootprint& out) const {
  out = {};
  out.kind = DrawFootprint::Kind::Nothing;
  PictureDraw d;
  if (!PictureFootprint(Image, FrameDrawn(), Engine() ? Engine()->Surface() : nullptr, screenX,
                        screenY, d))
    return;
  out.kind = DrawFootprint::Kind::Frame;
  out.picture = Image;
  out.frame = d.frame;
  out.x = d.x;
  out.y = d.y;
}

void TImageSprite::DrawSelf() {
  DrawFootprint f;
  Footprint(Trunc(WorldX()), Trunc(WorldY()), f);
  if (f.kind == DrawFootprint::Kind::Frame)
    Image->DrawFrame(*Engine()->Surface(), f.frame, f.x, f.y);
}

// ---- TBackgroundSprite -------------------------------------------------------

void TBackgroundSprite::ResizeMap(int32_t columns, int32_t rows) {
  if (columns == mapCols_ && rows == mapRows_) return;
  if (columns <= 0 || rows <= 0) columns = rows = 0;
  mapCols_ = columns;
  mapRows_ = rows;
  cells_.assign(static_cast<size_t>(columns) * rows, 0);
  mapShape_.known = false;
  opaqueFor_ = nullptr;
}

namespace {
// The smallest p dividing n for which same(i, (i + p) % n) holds for all i.
template <typename Same>
int32_t SmallestPeriod(int32_t n, Same same) {
  for (int32_t p = 1; p < n; ++p) {
    if (n % p != 0) continue;
    bool repeats = true;
    for (int32_t i = 0; i < n && repeats; ++i) repeats = same(i, (i + p) % n);
    if (repeats) return p;
  }
  return n;
}

int64_t FloorDiv(int64_t a, int64_t b) { return a / b - (a % b != 0 && (a < 0) != (b < 0)); }
int64_t Wrap(int64_t v, int64_t n) { return ((v % n) + n) % n; }

// Where the ground's tile grid sits for a view offset: the first whole tile
// column and row the offset passes, and the remainder that shifts the grid
// (it keeps the offset's sign, as the grid moves with the view). Screen tile
// (i, j) then shows map cell (i - col, j - row), wrapped.
struct TileGrid {
  TileGrid(int64_t bx, int64_t by, int64_t w, int64_t h)
      : ox(bx % w), oy(by % h), col(bx / w), row(by / h) {}
  int64_t ox, oy, col, row;
};
}  // namespace

const TBackgroundSprite::MapShape& TBackgroundSprite::Shape() const {
  MapShape& m = mapShape_;
  const bool ready = Image && Image->Ready();
  if (m.known && m.image == Image && m.imageReady == ready) return m;
  m = MapShape{true, Image, ready, false, mapCols_, mapRows_};
  opaqueFor_ = nullptr;
  if (!ready || cells_.empty()) return m;
  m.opaque = std::all_of(cells_.begin(), cells_.end(),
                         [this](int32_t f) { return Image->FrameOpaque(f); });
  if (m.opaque) opaqueFor_ = Image;
  m.colPeriod = SmallestPeriod(mapCols_, [this](int32_t a, int32_t b) {
    for (int32_t r = 0; r < mapRows_; ++r)
      if (Cell(a, r) != Cell(b, r)) return false;
    return true;
  });
  m.rowPeriod = SmallestPeriod(mapRows_, [this](int32_t a, int32_t b) {
    for (int32_t c = 0; c < mapCols_; ++c)
      if (Cell(c, a) != Cell(c, b)) return false;
    return true;
  });
  return m;
}

inline bool TBackgroundSprite::KnownOpaque() const {
  return Image && opaqueFor_ == Image && Image->Ready();
}

void TBackgroundSprite::Footprint(int64_t, int64_t, DrawFootprint& out) const {
  out = {};
  const Surface16* surface = Engine() ? Engine()->Surface() : nullptr;
  if (!surface || !Image || mapCols_ <= 0 || mapRows_ <= 0 || !Tiled) {
    out.kind = DrawFootprint::Kind::Nothing;
    return;
  }
  // The tiles reach a little past the game's surface on every side, so an
  // opaque map hides everything on a surface of at most that size.
  const bool covers = surface->Width() <= kSurfaceWidth && surface->Height() <= kSurfaceHeight;
  out.kind = covers && Shape().opaque ? DrawFootprint::Kind::Opaque : DrawFootprint::Kind::Pixels;
}

// The opaque tiled ground, pixel for pixel what drawing tile after tile
// gives: the pixel at (x, y) comes from tile column Floor((x - ox) / w)
// and row Floor((y - oy) / h), so the picture repeats every colPeriod
// tiles across and rowPeriod tiles down. One period of each row is copied
// from the tiles, the rest of the row and then whole rows are copied from
// what is already on the surface, in ever larger pieces.
void TBackgroundSprite::DrawRepeating(int64_t bx, int64_t by) const {
  Surface16& surface = *Engine()->Surface();
  const MapShape& m = Shape();
  const int64_t w = Image->FrameWidth(), h = Image->FrameHeight();
  const int64_t width = surface.Width(), height = surface.Height();
  const TileGrid grid(bx, by, w, h);
  const int64_t ox = grid.ox, oy = grid.oy;
  const int64_t periodX = std::min(width, m.colPeriod * w);
  const int64_t periodY = std::min(height, m.rowPeriod * h);
  for (int64_t y = 0; y < periodY; ++y) {
    uint16_t* row = surface.Row(static_cast<int>(y));
    const int64_t j = FloorDiv(y - oy, h);
    const int32_t mapRow = static_cast<int32_t>(Wrap(j - grid.row, mapRows_));
    const int frameY = static_cast<int>(y - oy - j * h);
    for (int64_t x = 0; x < periodX;) {
      const int64_t i = FloorDiv(x - ox, w);
      const int64_t frameX = x - ox - i * w;
      const int64_t n = std::min(w - frameX, periodX - x);
      const int32_t frame = Cell(static_cast<int32_t>(Wrap(i - grid.col, mapCols_)), mapRow);
      std::memcpy(row + x, Image->FrameRow(frame, frameY) + frameX, n * sizeof(uint16_t));
      x += n;
    }
    for (int64_t done = periodX; done < width;) {
      const int64_t n = std::min(done, width - done);
      std::memcpy(row + done, row, n * sizeof(uint16_t));
      done += n;
    }
  }
  // Rows lie one after another, so whole periods of rows copy as one block.
  for (int64_t done = periodY; done < height;) {
    const int64_t n = std::min(done, height - done);
    std::memcpy(surface.Row(static_cast<int>(done)), surface.Row(0),
                static_cast<size_t>(n * width) * sizeof(uint16_t));
    done += n;
  }
}

void TBackgroundSprite::DrawSelf() {
  const int64_t bx = Trunc(WorldX()), by = Trunc(WorldY());
  DrawFootprint f;
  Footprint(bx, by, f);
  const DrawFootprint::Kind kind = f.kind;
  if (kind == DrawFootprint::Kind::Nothing) return;
  if (kind == DrawFootprint::Kind::Opaque) {
    DrawRepeating(bx, by);
    return;
  }
  Surface16& surface = *Engine()->Surface();
  const int64_t w = Image->FrameWidth(), h = Image->FrameHeight();
  const int64_t cols = (kSurfaceWidth + w) / w + 1, rows = (kSurfaceHeight + h) / h + 1;
  const TileGrid grid(bx, by, w, h);
  for (int64_t j = -1; j <= rows; ++j) {
    for (int64_t i = -1; i <= cols; ++i) {
      const int64_t col = Wrap(i - grid.col, mapCols_), row = Wrap(j - grid.row, mapRows_);
      const int32_t frame = cells_[row * mapCols_ + col];
      if (frame >= 0) Image->DrawFrame(surface, frame, i * w + grid.ox, j * h + grid.oy);
    }
  }
}

// ---- Planning a frame ---------------------------------------------------------

namespace {
constexpr size_t kPrefetchAhead = 8;

// A sprite has no size here: its bounds are the single point
// (Trunc(sx), Trunc(sy)), which must lie strictly inside the surface. On
// the unrounded sums that is 1 <= sx < width, and NaN is never inside.
inline bool PointInside(double sx, double sy) {
  return sx >= 1.0 && sx < kSurfaceWidth && sy >= 1.0 && sy < kSurfaceHeight;
}

bool SamePictureDraw(const TImageSprite& a, const TImageSprite& b) {
  return a.X == b.X && a.Y == b.Y && a.Image == b.Image && a.FrameStart == b.FrameStart &&
         a.FramePos == b.FramePos;
}
}  // namespace

void TSprite::PlanDraws() {
  // A sprite of the root is at its own X plus the view offset (the same
  // sum WorldX gives, without walking up the tree).
  if (this == engine_)
    PlanDrawsOf([ox = X, oy = Y](const TSprite& s) { return std::pair{s.X + ox, s.Y + oy}; });
  else
    PlanDrawsOf([](const TSprite& s) { return std::pair{s.WorldX(), s.WorldY()}; });
}

template <typename Place>
void TSprite::PlanDrawsOf(Place place) {
  TSpriteEngine& engine = *engine_;
  const Surface16* surface = engine.surface_;
  // An opaque ground's tiles cover every pixel of this surface.
  const bool surfaceInView =
      surface && surface->Width() <= kSurfaceWidth && surface->Height() <= kSurfaceHeight;
  const size_t count = drawList_.size();
  // Counted here and handed over before anything else may look.
  int32_t drawn = 0;
  // The picture sprite judged inside the view just before, when nothing
  // was planned since: a copy of it (the same picture, frame and place)
  // has the same draw, so it only counts.
  const TImageSprite* last = nullptr;
  for (size_t i = 0; i < count && i < drawList_.size(); ++i) {
    TSprite* s = drawList_[i];
    // Thousands of sprites do not stay in the nearest cache: ask for the
    // one a few places ahead while this one is judged.
    if (i + kPrefetchAhead < count) __builtin_prefetch(drawList_[i + kPrefetchAhead]);
    const auto [sx, sy] = place(*s);
    const bool inside = PointInside(sx, sy);
    // The common case first, written out here: thousands of pictures a
    // frame, many of them copies drawn over each other, most of them
    // outside the view after many rebuilds (so the place is read first).
    if (s->look_ == Look::Picture) {
      drawn += inside;
      const auto* picture = static_cast<const TImageSprite*>(s);
      if (inside && (!last || !SamePictureDraw(*picture, *last))) {
        PictureDraw d;
        if (PictureFootprint(picture->Image, picture->FrameDrawn(), surface,
                             static_cast<int64_t>(sx), static_cast<int64_t>(sy), d))
          engine.PlanFrame(s, picture->Image, d.frame, d.x, d.y);
        last = picture;
      }
    } else {
      engine.drawnCount_ += drawn;
      drawn = 0;
      if (inside || (s->look_ == Look::Ground ? static_cast<const TBackgroundSprite*>(s)->Tiled
                                              : s->CoversWholeSurface())) {
        ++engine.drawnCount_;
        const int64_t bx = Trunc(sx), by = Trunc(sy);
        DrawFootprint f;
        if (s->look_ == Look::Ground) {
          const auto* ground = static_cast<const TBackgroundSprite*>(s);
          // What Footprint would find, without reading the map.
          if (ground->Tiled && surfaceInView && ground->KnownOpaque())
            f.kind = DrawFootprint::Kind::Opaque;
          else
            ground->TBackgroundSprite::Footprint(bx, by, f);
        } else {
          s->Footprint(bx, by, f);
        }
        engine.AddToPlan(s, f);
        last = nullptr;
      }
    }
    if (s->hasDrawList_) {
      engine.drawnCount_ += drawn;
      drawn = 0;
      s->PlanDraws();
      last = nullptr;
    }
  }
  engine.drawnCount_ += drawn;
}

// ---- TSpriteEngine -----------------------------------------------------------

TSpriteEngine::TSpriteEngine() : TSprite(this, nullptr) {}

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
  Plan();
  RunPlan();
}

void TSpriteEngine::ClearAndDrawAll(uint16_t colour) {
  if (!surface_) return;
  if (!Plan()) surface_->Fill(colour);
  RunPlan();
}

bool TSpriteEngine::Plan() {
  PlanOnce(false);
  // A draw the engine cannot see into (it might read the surface or do
  // more than draw) keeps every draw, the fill included, in its place.
  if (planHasUnknown_) {
    if (planDropped_) PlanOnce(true);
    return false;
  }
  return LeaveOutHiddenDraws();
}

void TSpriteEngine::PlanOnce(bool keepEveryDraw) {
  plan_.clear();
  drawnCount_ = 0;
  keepEveryDraw_ = keepEveryDraw;
  planHasOpaque_ = planHasUnknown_ = planDropped_ = false;
  PlanDraws();
}

namespace {
bool SameFrameDraw(const DrawFootprint& a, const DrawFootprint& b) {
  return a.picture == b.picture && a.frame == b.frame && a.x == b.x && a.y == b.y;
}
}  // namespace

void TSpriteEngine::PlanFrame(TSprite* sprite, const PictureItem* picture, int32_t frame, int64_t x,
                              int64_t y) {
  // The same frame at the same place right after itself (copies of one
  // piece share their draw order) puts back the pixels it just wrote.
  if (!plan_.empty()) {
    const DrawFootprint& last = plan_.back().footprint;
    if (last.kind == DrawFootprint::Kind::Frame && last.picture == picture && last.frame == frame &&
        last.x == x && last.y == y)
      return;
  }
  PlannedDraw& d = plan_.emplace_back();
  d.sprite = sprite;
  d.footprint.kind = DrawFootprint::Kind::Frame;
  d.footprint.frame = frame;
  d.footprint.picture = picture;
  d.footprint.x = x;
  d.footprint.y = y;
}

void TSpriteEngine::AddToPlan(TSprite* sprite, const DrawFootprint& f) {
  using Kind = DrawFootprint::Kind;
  switch (f.kind) {
    case Kind::Nothing:
      return;
    case Kind::Frame:
      PlanFrame(sprite, f.picture, f.frame, f.x, f.y);
      return;
    case Kind::Opaque:
      // Everything planned so far lies under it.
      planHasOpaque_ = true;
      if (!keepEveryDraw_ && !plan_.empty()) {
        plan_.clear();
        planDropped_ = true;
      }
      break;
    case Kind::Unknown:
      planHasUnknown_ = true;
      break;
    case Kind::Pixels:
      break;
  }
  plan_.push_back(PlannedDraw{sprite, f});
}

namespace {
uint64_t FrameHash(const PictureItem* picture, int32_t frame, int64_t x, int64_t y) {
  uint64_t k = reinterpret_cast<uintptr_t>(picture);
  k ^= static_cast<uint64_t>(static_cast<uint32_t>(frame)) * 0xFF51AFD7ED558CCDull;
  k ^= static_cast<uint64_t>(x) * 0xC4CEB9FE1A85EC53ull;
  k ^= static_cast<uint64_t>(y) * 0x9E3779B97F4A7C15ull;
  k ^= k >> 31;
  k *= 0xBF58476D1CE4E5B9ull;
  return k ^ (k >> 29);
}
}  // namespace

// Whatever an opaque ground covers is overwritten by it, and a frame drawn
// again later at the same place is overwritten by the same pixels: such
// draws are left out (they still count as drawn). Returns whether an
// opaque ground covers everything.
bool TSpriteEngine::LeaveOutHiddenDraws() {
  using Kind = DrawFootprint::Kind;
  const bool covered = planHasOpaque_;
  if (plan_.size() < 2) return covered;
  size_t size = 16;
  while (size < 2 * plan_.size()) size *= 2;
  if (seenFrames_.size() < size || ++seenPass_ == 0) {
    seenFrames_.assign(std::max(size, seenFrames_.size()), SeenFrame{0, 0});
    seenPass_ = 1;
  }
  const size_t mask = seenFrames_.size() - 1;
  const DrawFootprint* next = nullptr;  // the next frame draw after this one
  for (size_t i = plan_.size(); i-- > 0;) {
    DrawFootprint& f = plan_[i].footprint;
    if (f.kind != Kind::Frame) continue;
    // Copies of one piece share their draw order and so come in a row.
    if (next && SameFrameDraw(*next, f)) {
      f.kind = Kind::Nothing;
      continue;
    }
    next = &f;
    for (size_t slot = FrameHash(f.picture, f.frame, f.x, f.y) & mask;; slot = (slot + 1) & mask) {
      SeenFrame& seen = seenFrames_[slot];
      if (seen.pass != seenPass_) {
        seen = SeenFrame{seenPass_, static_cast<uint32_t>(i)};
        break;
      }
      if (SameFrameDraw(plan_[seen.draw].footprint, f)) {
        f.kind = Kind::Nothing;
        break;
      }
    }
  }
  return covered;
}

void TSpriteEngine::RunPlan() {
  for (const PlannedDraw& d : plan_) {
    switch (d.footprint.kind) {
      case DrawFootprint::Kind::Nothing:
        break;
      case DrawFootprint::Kind::Frame:
        d.footprint.picture->DrawFrame(*surface_, d.footprint.frame, d.footprint.x, d.footprint.y);
        break;
      default:
        d.sprite->DrawSelf();
    }
  }
}
