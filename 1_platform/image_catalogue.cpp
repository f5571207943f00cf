/*
 * Turns decoded pictures into 16-bit frames that draw quickly, and keeps them in a list searched
 * by name. MakeDrawable does the slow work once: it converts the pixels, finds the opaque runs of
 * each frame row and packs just those pixels into one array. DrawFrame then walks the runs and the
 * packed pixels side by side, so both must keep the same order. Prepare permits drawing, while
 * DropDecodedPixels builds the same form but leaves the picture undrawable until Prepare.
 */
#include "1_platform/image_catalogue.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cstring>

#include "1_platform/game_error.h"
#include "1_platform/same_name.h"

namespace {
// Most opaque runs of a frame row are short: copied in pieces of constant
// size, the last piece overlapping the one before, they cost less than a
// call into memcpy. Picture and surface never overlap.
inline void CopyRun(uint16_t* dst, const uint16_t* src, size_t n) {
  if (n >= 64) {
    std::memcpy(dst, src, n * sizeof(uint16_t));
  } else if (n >= 8) {
    // Stops before the last piece, which the next line copies from the end: for n = 13 this copies
    // 0..7 and the last piece 5..12.
    for (size_t i = 0; i + 8 < n; i += 8) std::memcpy(dst + i, src + i, 16);
    std::memcpy(dst + n - 8, src + n - 8, 16);
  } else if (n >= 4) {
    std::memcpy(dst, src, 8);
    std::memcpy(dst + n - 4, src + n - 4, 8);
  } else if (n >= 2) {
    std::memcpy(dst, src, 4);
    std::memcpy(dst + n - 2, src + n - 2, 4);
  } else if (n == 1) {
    *dst = *src;
  }
}
}  // namespace

uint32_t DecodedPicture::PixelRgb(int x, int y) const {
  // No bounds check: x and y must lie in the picture, and its decoded pixels must not have been
  // dropped.
  size_t i = static_cast<size_t>(y) * width + x;
  if (bitCount <= 8) {
    const PaletteEntry& p = palette[indices[i]];
    return (uint32_t{p.red} << 16) | (uint32_t{p.green} << 8) | p.blue;
  }
  return rgb[i];
}

PictureItem::PictureItem(std::string name, DecodedPicture picture, int patternWidth,
                         int patternHeight, bool transparent, TColor transparentColor)
    : name_(std::move(name)),
      picture_(std::move(picture)),
      patternWidth_(patternWidth),
      patternHeight_(patternHeight),
      transparent_(transparent),
      transparentColor_(transparentColor) {
  size_t n = static_cast<size_t>(picture_.width) * picture_.height;
  // The width limit lets a run's start and length fit in 16 bits. The 256 palette entries below
  // make every index byte valid without a check.
  bool ok = picture_.width > 0 && picture_.height > 0 && picture_.width <= 65535;
  if (picture_.bitCount <= 8)
    ok = ok && picture_.indices.size() == n && picture_.palette.size() == 256;
  else
    ok = ok && picture_.rgb.size() == n;
  if (!ok) throw GameError("Picture '" + name_ + "' has inconsistent pixel data");
  // Whole frames only: a width of 100 with frames 32 wide gives 3 columns, and the last 4 pixel
  // columns belong to no frame. A pattern larger than the picture gives no frames at all.
  columns_ = picture_.width / FrameWidth();
  rows_ = picture_.height / FrameHeight();
}

void PictureItem::Prepare() {
  MakeDrawable();
  ready_ = true;
}

void PictureItem::DropDecodedPixels() {
  MakeDrawable();
  // Swapping with an empty vector releases the memory, where clear() would keep the capacity.
  std::vector<uint8_t>().swap(picture_.indices);
  std::vector<uint32_t>().swap(picture_.rgb);
}

void PictureItem::MakeDrawable() {
  // Also what lets Prepare follow DropDecodedPixels: by then there are no decoded pixels left to
  // convert.
  if (drawable_) return;
  const int w = picture_.width, h = picture_.height;
  std::vector<uint16_t> whole(static_cast<size_t>(w) * h);
  std::vector<uint8_t> opaque(static_cast<size_t>(w) * h);
  // The key is compared in full 24-bit colour, before the reduction to 16 bits, so a colour that
  // merely rounds to the same 565 value stays visible.
  const uint32_t key = ColorToRgb(transparentColor_);
  const size_t n = whole.size();
  if (picture_.bitCount <= 8) {
    // Each palette entry converted once: the pixels only look theirs up.
    std::array<uint16_t, 256> colour{};
    std::array<uint8_t, 256> shows{};
    for (int c = 0; c < 256; ++c) {
      const PaletteEntry& e = picture_.palette[c];
      colour[c] = Rgb565(e.red, e.green, e.blue);
      shows[c] =
          !(transparent_ && ((uint32_t{e.red} << 16) | (uint32_t{e.green} << 8) | e.blue) == key);
    }
    for (size_t i = 0; i < n; ++i) {
      whole[i] = colour[picture_.indices[i]];
      opaque[i] = shows[picture_.indices[i]];
    }
  } else {
    for (size_t i = 0; i < n; ++i) {
      const uint32_t rgb = picture_.rgb[i];
      whole[i] = Rgb565((rgb >> 16) & 0xFF, (rgb >> 8) & 0xFF, rgb & 0xFF);
      opaque[i] = !(transparent_ && rgb == key);
    }
  }
  // Opaque runs of every row of every frame, so a blit copies runs and
  // never tests pixels one by one.
  const int fw = FrameWidth(), fh = FrameHeight(), cols = Columns();
  const int frames = FrameCount();
  frameRuns_.assign(frames, {});
  frameRowStart_.assign(frames, {});
  frameRowPixel_.assign(frames, {});
  frameOpaque_.assign(frames, 0);
  size_t shown = 0;
  for (int f = 0; f < frames; ++f) {
    const int left = (f % cols) * fw, top = (f / cols) * fh;
    auto& runs = frameRuns_[f];
    auto& starts = frameRowStart_[f];
    starts.reserve(fh + 1);
    for (int y = 0; y < fh; ++y) {
      starts.push_back(static_cast<uint32_t>(runs.size()));
      const uint8_t* row = opaque.data() + static_cast<size_t>(top + y) * w + left;
      int x = 0;
      while (x < fw) {
        while (x < fw && !row[x]) ++x;
        int s = x;
        while (x < fw && row[x]) ++x;
        // A row that shows columns 2, 3, 5, 6 and 7 gives the runs {2, 2} and {5, 3}; a fully
        // transparent row gives none.
        if (x > s) runs.push_back({static_cast<uint16_t>(s), static_cast<uint16_t>(x - s)});
      }
    }
    // One entry past the last row, so the runs of row y are always those from starts[y] up to
    // starts[y + 1].
    starts.push_back(static_cast<uint32_t>(runs.size()));
    // Opaque: one run per row, each the whole frame width.
    frameOpaque_[f] = runs.size() == static_cast<size_t>(fh) &&
                      std::all_of(runs.begin(), runs.end(),
                                  [fw](const Run& r) { return r.start == 0 && r.length == fw; });
    runs.shrink_to_fit();  // kept for the whole game: no room to grow
    for (const Run& r : runs) shown += r.length;
  }
  // The pixels of the runs, in the order a draw reads them.
  pixels565_.clear();
  pixels565_.reserve(shown);
  for (int f = 0; f < frames; ++f) {
    const int left = (f % cols) * fw, top = (f / cols) * fh;
    const auto& runs = frameRuns_[f];
    const auto& starts = frameRowStart_[f];
    auto& rowPixel = frameRowPixel_[f];
    rowPixel.reserve(fh);
    for (int y = 0; y < fh; ++y) {
      // Noted before the row's pixels are added, so a row with no runs holds the offset where the
      // next pixels go.
      rowPixel.push_back(static_cast<uint32_t>(pixels565_.size()));
      const uint16_t* row = whole.data() + static_cast<size_t>(top + y) * w + left;
      for (uint32_t r = starts[y]; r < starts[y + 1]; ++r)
        pixels565_.insert(pixels565_.end(), row + runs[r].start,
                          row + runs[r].start + runs[r].length);
    }
  }
  drawable_ = true;
}

void PictureItem::DrawFrame(Surface16& target, int n, int64_t x, int64_t y) const {
  if (!ready_ || n < 0 || n >= FrameCount()) return;
  const int fw = FrameWidth(), fh = FrameHeight();
  const int64_t tw = target.Width(), th = target.Height();
  // Besides saving work, this keeps the later casts to int in range: past it, the frame overlaps
  // the surface. The 64-bit sums cannot overflow for positions that fit in 32 bits.
  if (x >= tw || y >= th || x + fw <= 0 || y + fh <= 0) return;
  // Visible frame rows are y0 up to but not including y1: at y = -5 drawing starts with row 5, and
  // at y = 590 on a surface 600 high it ends after row 9.
  const int y0 = static_cast<int>(std::max<int64_t>(0, -y));
  const int y1 = static_cast<int>(std::min<int64_t>(fh, th - y));
  const int64_t clipLeft = -x, clipRight = tw - x;  // visible frame columns [clipLeft, clipRight)
  const Run* runs = frameRuns_[n].data();
  const uint32_t* starts = frameRowStart_[n].data();
  const uint16_t* pixels = pixels565_.data();
  const uint32_t* rowPixel = frameRowPixel_[n].data();
  if (clipLeft <= 0 && clipRight >= fw) {
    // Every column shows, as for nearly every sprite: no cutting of runs.
    uint16_t* dst = target.Row(static_cast<int>(y + y0)) + x;
    // Set once for the whole frame: its rows are packed without gaps, so adding up the run lengths
    // leads from one row into the next.
    const uint16_t* src = pixels + rowPixel[y0];
    for (int fy = y0; fy < y1; ++fy, dst += tw)
      for (const Run *r = runs + starts[fy], *end = runs + starts[fy + 1]; r != end; ++r) {
        CopyRun(dst + r->start, src, r->length);
        src += r->length;
      }
    return;
  }
  for (int fy = y0; fy < y1; ++fy) {
    uint16_t* dst = target.Row(static_cast<int>(y + fy));
    const uint16_t* src = pixels + rowPixel[fy];
    // The source moves on in the loop header, so a run skipped by continue still has its pixels
    // stepped over.
    for (uint32_t r = starts[fy]; r < starts[fy + 1]; src += runs[r].length, ++r) {
      int64_t s = runs[r].start, e = s + runs[r].length;
      if (s < clipLeft) s = clipLeft;
      if (e > clipRight) e = clipRight;
      if (s >= e) continue;
      // With x = -10, a run at 6 of length 10 is cut to columns 10..15: 6 pixels go to surface
      // column 0, read from 4 pixels into the run.
      CopyRun(dst + (x + s), src + (s - runs[r].start), static_cast<size_t>(e - s));
    }
  }
}

PictureItem& TDXImageList::Add(std::unique_ptr<PictureItem> item) {
  for (const auto& existing : items_)
    if (SameNameIgnoringCase(existing->Name(), item->Name()))
      throw GameError("Image '" + item->Name() + "' is already in the list");
  items_.push_back(std::move(item));
  // The reference survives later additions: the vector may move its pointers, but not the pictures
  // they own.
  return *items_.back();
}

PictureItem* TDXImageList::TryFind(std::string_view name) const {
  for (const auto& item : items_)
    if (SameNameIgnoringCase(item->Name(), name)) return item.get();
  return nullptr;
}

// Never returns null: a missing name raises GameError, so TryFind is the one to use where absence
// is acceptable.
PictureItem* TDXImageList::Find(std::string_view name) const {
  if (PictureItem* item = TryFind(name)) return item;
  throw GameError("Image '" + std::string(name) + "' not found");
}

void TDXImageList::PrepareAll() {
  // Reaches only pictures already in the list; one added later draws nothing until it is prepared
  // too.
  for (auto& item : items_) item->Prepare();
}
