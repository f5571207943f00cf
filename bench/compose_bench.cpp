// Composing the frame of the real game headless, as the frame handler does
// between input and presenting: fill, DrawAll, overlay. Each figure is
// printed beside its reference and the ratio, all from this one run:
//   - the start view against the memory bound (the bytes the picture's
//     layers write, done with memcpy/memset) and against SDL's best
//     software path on the same scene, with and without its black fill;
//   - the cost of one more sprite at 10, 100, 1,000 and 10,000 sprites;
//   - a frame after 1,000 rebuilds against a frame at the start, the
//     same picture from only the sprites whose draws show, and that plus
//     reading what the game may have changed in every sprite (the floor).
// Times are medians over interleaved batches, in microseconds of the
// thread's CPU time.
#include <time.h>

#include <algorithm>
#include <bit>
#include <cstdio>
#include <cstring>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "1_platform/image_catalogue.h"
#include "1_platform/rounding.h"
#include "2_world/build_world.h"
#include "2_world/game_state.h"
#include "4_units/unit.h"
#include "bench/compose_scene.h"
#include "bench/sdl_compose_reference.h"

namespace {
// The CPU time of this thread: on a shared machine the time another
// program holds the core is not the composition's.
double ThreadCpuUs() {
  timespec t{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) * 1e6 + static_cast<double>(t.tv_nsec) / 1e3;
}

// One batch: enough calls to last about 5 ms, timed as a whole.
double BatchUs(const std::function<void()>& f, int calls) {
  const double t0 = ThreadCpuUs();
  for (int i = 0; i < calls; ++i) f();
  return (ThreadCpuUs() - t0) / calls;
}

int CallsPerBatch(const std::function<void()>& f) {
  int calls = 1;
  while (BatchUs(f, calls) * calls < 5000 && calls < (1 << 20)) calls *= 2;
  return calls;
}

// Median time of one call of each function, the batches of all taken in
// turn so that drift of the machine touches every figure alike.
std::vector<double> MeasureTogether(const std::vector<std::function<void()>>& fs, int rounds = 21) {
  std::vector<int> calls;
  for (const auto& f : fs) calls.push_back(CallsPerBatch(f));
  std::vector<std::vector<double>> samples(fs.size());
  for (int r = 0; r < rounds; ++r)
    for (size_t i = 0; i < fs.size(); ++i) samples[i].push_back(BatchUs(fs[i], calls[i]));
  std::vector<double> medians;
  for (auto& s : samples) {
    std::sort(s.begin(), s.end());
    medians.push_back(s[s.size() / 2]);
  }
  return medians;
}

std::vector<OverlayLine> OverlayOf(TForm1& form) {
  const TSpriteEngine& e = form.DXSpriteEngine1;
  return {
      {0, 0, "FPS: " + std::to_string(form.DXTimer1.MeasuredFps())},
      {0, 24, "Sprite: " + std::to_string(e.SpriteCount())},
      {0, 48, "Draw: " + std::to_string(e.DrawnCount())},
      {500, 0, "frags: " + std::to_string(Hero ? Hero->Life : 0) + " " + std::to_string(HeroFrags)},
      {500, 24,
       "frags: " + std::to_string(Enemy ? Enemy->Life : 0) + " " + std::to_string(EnemyFrags)},
      {0, 72, "Time mode: Real time"},
  };
}

// Pixels a draw writes: those it changes on a surface of one colour or on
// one of another.
int64_t PixelsWritten(const std::function<void(Surface16&)>& draw) {
  Surface16 a, b;
  a.Fill(0x0001);
  b.Fill(0xFFFE);
  draw(a);
  draw(b);
  int64_t n = 0;
  for (size_t i = 0; i < static_cast<size_t>(kSurfaceWidth) * kSurfaceHeight; ++i)
    n += a.Data()[i] != 0x0001 || b.Data()[i] != 0xFFFE;
  return n;
}

// The bytes the start view's layers write, each done the fastest way there
// is: the ground as one copy of the whole surface, each sprite as one copy
// of its shown pixels, the overlay as one fill of its glyph pixels. The
// black fill under the ground is left out: it does not show.
struct MemoryBound {
  std::vector<int64_t> spritePixels;
  int64_t overlayPixels = 0;
  std::vector<uint16_t> source = std::vector<uint16_t>(size_t{kSurfaceWidth} * kSurfaceHeight, 7);

  int64_t Bytes() const {
    int64_t n = int64_t{kSurfaceWidth} * kSurfaceHeight + overlayPixels;
    for (int64_t p : spritePixels) n += p;
    return n * 2;
  }
  void Run(Surface16& s) const {
    const size_t total = size_t{kSurfaceWidth} * kSurfaceHeight;
    std::memcpy(s.Data(), source.data(), total * 2);
    size_t at = 0;
    for (int64_t p : spritePixels) {
      if (at + p > total) at = 0;
      std::memcpy(s.Data() + at, source.data() + at, p * 2);
      at += p;
    }
    std::memset(s.Data(), 0xFF, overlayPixels * 2);
  }
};

void CollectSprites(const TSprite& parent, std::vector<const TImageSprite*>& out) {
  for (const TSprite* s : parent.DrawList()) {
    const int64_t bx = Trunc(s->WorldX()), by = Trunc(s->WorldY());
    const auto* image = dynamic_cast<const TImageSprite*>(s);
    if (image && image->Image && 0 < bx && bx < kSurfaceWidth && 0 < by && by < kSurfaceHeight)
      out.push_back(image);
    CollectSprites(*s, out);
  }
}

MemoryBound BoundOf(RealGame& game) {
  MemoryBound bound;
  std::vector<const TImageSprite*> sprites;
  CollectSprites(game.Engine(), sprites);
  for (const TImageSprite* s : sprites) {
    const PictureItem& item = *s->Image;
    const int64_t x = Trunc(s->WorldX()) + (0 - item.FrameWidth()) / 2;
    const int64_t y = Trunc(s->WorldY()) + (0 - item.FrameHeight()) / 2;
    const int frame = static_cast<int>(s->FrameDrawn());
    bound.spritePixels.push_back(
        PixelsWritten([&](Surface16& t) { item.DrawFrame(t, frame, x, y); }));
  }
  const auto lines = OverlayOf(game.Form());
  bound.overlayPixels = PixelsWritten([&](Surface16& t) {
    for (const OverlayLine& l : lines) game.Text().TextOut(t, l.x, l.y, l.text);
  });
  return bound;
}

void Row(const char* what, double us, const char* reference, double refUs, const char* goal) {
  std::printf("  %-34s %9.2f us   %-30s %9.2f us   ratio %6.2f   (%s)\n", what, us, reference,
              refUs, us / refUs, goal);
}

void StartView() {
  RealGame game;
  SdlComposeReference sdl;
  const auto lines = OverlayOf(game.Form());
  const MemoryBound bound = BoundOf(game);
  Surface16 scratch;

  // The same picture below the overlay (the two blend text differently).
  game.Surface().Fill(0);
  game.Engine().DrawAll();
  sdl.Compose(game.Engine(), lines, false);
  int64_t differing = 0;
  for (int y = 0; y < kSurfaceHeight; ++y)
    for (int x = 0; x < kSurfaceWidth; ++x) differing += game.Surface().At(x, y) != sdl.Row(y)[x];

  TSprite* ground = nullptr;
  for (TSprite* s : game.Engine().DrawList())
    if (dynamic_cast<TBackgroundSprite*>(s)) ground = s;
  const auto t = MeasureTogether({[&] { game.Compose(); }, [&] { bound.Run(scratch); },
                                  [&] { sdl.Compose(game.Engine(), lines); },
                                  [&] { sdl.Compose(game.Engine(), lines, true, false); },
                                  [&] { game.Engine().ClearAndDrawAll(0); },
                                  [&] { game.Form().DrawOverlay(); }, [&] { ground->DrawSelf(); },
                                  [&] {
                                    std::memcpy(scratch.Data(), bound.source.data(),
                                                size_t{kSurfaceWidth} * kSurfaceHeight * 2);
                                  }});
  std::printf("Start view (%d sprites, %d drawn; %lld bytes written; SDL picture %s)\n",
              game.Engine().SpriteCount(), game.Engine().DrawnCount(),
              static_cast<long long>(bound.Bytes()),
              differing == 0 ? "identical below the overlay" : "DIFFERS");
  if (differing)
    std::printf("  %lld pixels differ from SDL's\n", static_cast<long long>(differing));
  Row("composition", t[0], "memory bound", t[1], "goal <= 2");
  Row("SDL software blits", t[2], "composition", t[0], "goal >= 6");
  // The game leaves its fill out under the opaque ground; SDL may too.
  Row("SDL without its black fill", t[3], "composition", t[0], "the fair comparison");
  std::printf(
      "  of the composition: ground %.2f us (one copy of the surface %.2f us), the other sprites "
      "%.2f us, overlay %.2f us (%lld glyph pixels)\n",
      t[6], t[7], t[4] - t[6], t[5], static_cast<long long>(bound.overlayPixels));
}

// The median of each column over the rounds.
std::vector<double> Medians(std::vector<std::vector<double>> rounds) {
  std::vector<double> out;
  for (size_t c = 0; c < rounds.front().size(); ++c) {
    std::vector<double> column;
    for (const auto& r : rounds) column.push_back(r[c]);
    std::sort(column.begin(), column.end());
    out.push_back(column[column.size() / 2]);
  }
  return out;
}

// The cost of one more unit figure at n figures: the frame with them
// against the frame without them, measured one after the other, the median
// of 5 rounds. `dx` moves every figure that far from the view.
double PerAddedSprite(RealGame& game, int n, double dx, double& frameUs) {
  TSpriteEngine& engine = game.Engine();
  PictureItem* unit = game.Form().DXImageList1.Find("unit0");
  std::vector<std::vector<double>> rounds;
  for (int round = 0; round < 5; ++round) {
    // The same figures in the same places every round.
    std::mt19937 random(7);
    std::vector<TSprite*> added;
    for (int i = 0; i < n; ++i) {
      auto* s = new TImageSprite(&engine);
      s->Image = unit;
      s->FrameStart = static_cast<int32_t>(random() % 24);
      s->X = 1 + random() % 639 - engine.X + dx;
      s->Y = 1 + random() % 479 - engine.Y;
      s->SetZ(static_cast<int32_t>(random() % 1000));
      added.push_back(s);
    }
    const double with = MeasureTogether({[&] { game.Compose(); }}, 7)[0];
    for (TSprite* s : added) s->Kill();
    engine.RemoveDead();
    const double without = MeasureTogether({[&] { game.Compose(); }}, 7)[0];
    rounds.push_back({with, (with - without) / n * 1000});
  }
  const auto m = Medians(rounds);
  frameUs = m[0];
  return m[1];
}

void SpriteScaling() {
  RealGame game;
  std::printf(
      "Per-sprite cost (one more unit figure anywhere on the start view, and one outside "
      "it that is only judged)\n");
  double inViewAt100 = 0, outsideAt100 = 0;
  for (int n : {10, 100, 1000, 10000}) {
    double frame = 0, frameOutside = 0;
    const double inView = PerAddedSprite(game, n, 0, frame);
    const double outside = PerAddedSprite(game, n, 2000, frameOutside);
    if (n == 100) inViewAt100 = inView, outsideAt100 = outside;
    char what[64];
    std::snprintf(what, sizeof what, "%5d sprites: frame %.1f us, each", n, frame);
    std::printf("  %-40s %7.1f ns", what, inView);
    if (n > 100) std::printf(" (%4.2f x at 100)", inView / inViewAt100);
    std::printf("   outside the view: frame %7.1f us, each %5.2f ns", frameOutside, outside);
    if (n > 100) std::printf(" (%4.2f x at 100)", outside / outsideAt100);
    std::printf("\n");
  }
  std::printf("  (flat: about 1 x)\n");
}

// Kills every sprite of the root whose draw does not show: those under the
// last opaque ground, those outside the view and every copy of a frame
// that is drawn again later at the same place. The units stay, whatever
// they show, since the game refers to them. The picture stays the same.
void KeepOnlyWhatShows(TSpriteEngine& engine) {
  const std::vector<TSprite*> list = engine.DrawList();
  std::vector<DrawFootprint> draws(list.size());
  size_t lastOpaque = 0;
  for (size_t i = 0; i < list.size(); ++i) {
    const int64_t bx = Trunc(list[i]->WorldX()), by = Trunc(list[i]->WorldY());
    const bool visible = list[i]->CoversWholeSurface() ||
                         (0 < bx && bx < kSurfaceWidth && 0 < by && by < kSurfaceHeight);
    draws[i].kind = DrawFootprint::Kind::Nothing;
    if (visible) list[i]->Footprint(bx, by, draws[i]);
    if (draws[i].kind == DrawFootprint::Kind::Opaque) lastOpaque = i;
  }
  auto same = [](const DrawFootprint& a, const DrawFootprint& b) {
    return a.kind == DrawFootprint::Kind::Frame && b.kind == DrawFootprint::Kind::Frame &&
           a.picture == b.picture && a.frame == b.frame && a.x == b.x && a.y == b.y;
  };
  for (size_t i = 0; i < list.size(); ++i) {
    if (list[i] == Hero || list[i] == Enemy || !list[i]->Children().empty()) continue;
    bool hidden = i < lastOpaque || draws[i].kind == DrawFootprint::Kind::Nothing;
    for (size_t j = i + 1; j < list.size() && !hidden; ++j) hidden = same(draws[i], draws[j]);
    if (hidden) list[i]->Kill();
  }
  engine.RemoveDead();
}

// The least any judging of the sprites must do each frame: the game writes
// X, Y, FramePos, FrameStart and Image directly, so each may have changed
// since the last frame, and each is read once, in draw order.
class ReadingFloor {
 public:
  explicit ReadingFloor(const TSprite& root) { Collect(root); }
  void Run() {
    // The bits are summed as integers: a chain of floating additions
    // would cost more than the reads.
    uint64_t positions = 0, pictures = 0;
    for (const Entry& e : sprites_) {
      positions += std::bit_cast<uint64_t>(e.sprite->X) ^ std::bit_cast<uint64_t>(e.sprite->Y);
      if (e.picture)
        pictures += (std::bit_cast<uint64_t>(e.picture->FramePos) ^
                     reinterpret_cast<uintptr_t>(e.picture->Image)) +
                    static_cast<uint32_t>(e.picture->FrameStart);
    }
    sink_ = sink_ + (positions ^ pictures);
  }
  size_t Size() const { return sprites_.size(); }

 private:
  struct Entry {
    const TSprite* sprite;
    const TImageSprite* picture;  // the same sprite when it is one
  };
  void Collect(const TSprite& parent) {
    for (const TSprite* s : parent.DrawList()) {
      sprites_.push_back({s, dynamic_cast<const TImageSprite*>(s)});
      Collect(*s);
    }
  }
  std::vector<Entry> sprites_;
  volatile uint64_t sink_ = 0;
};

std::vector<uint16_t> PictureBelowTheOverlay(RealGame& game) {
  game.Surface().Fill(0);
  game.Engine().DrawAll();
  const uint16_t* p = game.Surface().Data();
  return {p, p + size_t{kSurfaceWidth} * kSurfaceHeight};
}

void Rebuilds() {
  // The game at the start and the game after 1,000 rebuilds cannot be held
  // at once, so each round makes both anew and measures them one after the
  // other: drift of a shared machine touches both sides of each ratio.
  std::vector<std::vector<double>> rounds;
  int startSprites = 0, afterSprites = 0, drawn = 0, shownSprites = 0, shownDrawn = 0;
  size_t read = 0;
  bool samePicture = true;
  for (int round = 0; round < 5; ++round) {
    std::vector<double> r;
    {
      RealGame game;
      // The whole headless frame too: input, steps, removal, composition
      // (no window, so no present).
      const auto t =
          MeasureTogether({[&] { game.Compose(); }, [&] { game.Form().DXTimer1Timer(10); }}, 7);
      r.insert(r.end(), t.begin(), t.end());
      startSprites = game.Engine().SpriteCount();
    }
    // The same game with the rebuild key held for 1,000 frames.
    RealGame game(1000);
    afterSprites = game.Engine().SpriteCount();
    drawn = game.Engine().DrawnCount();
    // Alone, the sprites stay in the nearest caches from one reading to
    // the next; in a frame the picture's writes (a whole surface at least,
    // the ground) push them out. So the floor is the reading after such
    // writes.
    ReadingFloor floor(game.Engine());
    read = floor.Size();
    Surface16 scratch;
    const std::vector<uint16_t> ground(size_t{kSurfaceWidth} * kSurfaceHeight, 7);
    auto writeSurface = [&] { std::memcpy(scratch.Data(), ground.data(), ground.size() * 2); };
    const auto t = MeasureTogether({[&] { game.Compose(); }, [&] { game.Form().DXTimer1Timer(10); },
                                    [&] { floor.Run(); }, writeSurface,
                                    [&] {
                                      writeSurface();
                                      floor.Run();
                                    }},
                                   7);
    r.insert(r.end(), t.begin(), t.end());
    // What the picture itself costs: the same picture from only the
    // sprites whose draws show. The rest of the difference is judging the
    // others.
    const std::vector<uint16_t> picture = PictureBelowTheOverlay(game);
    KeepOnlyWhatShows(game.Engine());
    samePicture = samePicture && PictureBelowTheOverlay(game) == picture;
    shownSprites = game.Engine().SpriteCount();
    shownDrawn = game.Engine().DrawnCount();
    r.push_back(MeasureTogether({[&] { game.Compose(); }}, 7)[0]);
    rounds.push_back(r);
  }
  const auto m = Medians(rounds);
  const double start = m[0], startFrame = m[1], after = m[2], afterFrame = m[3], alone = m[4];
  const double floorUs = m[6] - m[5], shown = m[7];
  std::printf(
      "Rebuilds (%d sprites at the start, %d after 1,000 rebuilds, %d drawn; medians of %zu "
      "rounds)\n",
      startSprites, afterSprites, drawn, rounds.size());
  Row("composition after 1,000 rebuilds", after, "composition at the start", start, "goal <= 2");
  Row("headless frame after 1,000", afterFrame, "headless frame at the start", startFrame,
      "for comparison");
  std::printf(
      "  the same picture from only the %d sprites that show (%s; %d of the %d drawn left out)\n",
      shownSprites, samePicture ? "identical" : "DIFFERS", drawn - shownDrawn, drawn);
  Row("composition of what shows", shown, "composition at the start", start,
      "what the picture costs");
  std::printf(
      "  reading the fields the game writes, of all %zu sprites in draw order: %.2f us in a "
      "frame (%.2f us alone)\n",
      read, floorUs, alone);
  Row("what shows + reading them all", shown + floorUs, "composition at the start", start,
      "the floor");
}
}  // namespace

int main(int argc, char** argv) {
  const std::string only = argc > 1 ? argv[1] : "";
  if (only.empty() || only == "start") StartView();
  if (only.empty() || only == "sprites") SpriteScaling();
  if (only.empty() || only == "rebuilds") Rebuilds();
  return 0;
}
