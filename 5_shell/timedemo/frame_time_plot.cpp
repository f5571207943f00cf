/*
 * Draws frame times as SVG text and writes it to a file. FrameTimePlotSvg first fixes the scales
 * in an Axes, then appends the elements to one string from back to front: background, grid, frame
 * line, marked levels. Points and levels go through the same Axes, so they agree on where a
 * millisecond value lies. The spread is taken as handed in and is not worked out from frameMs, so
 * the caller has to pass figures that belong to the same frames.
 */
#include "5_shell/timedemo/frame_time_plot.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>

namespace {
constexpr int kWidth = 960, kHeight = 480;
constexpr int kLeft = 64, kRight = 24, kTop = 56, kBottom = 56;
// What the margins leave: 960 - 64 - 24 = 872 wide and 480 - 56 - 56 = 368 high.
constexpr int kPlotW = kWidth - kLeft - kRight, kPlotH = kHeight - kTop - kBottom;

std::string Fixed(double v, int decimals) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%.*f", decimals, v);
  return buf;
}

// Milliseconds to three figures or so: 0.07, 1.49, 14.0.
std::string Ms(double ms) { return Fixed(ms, ms < 10 ? 2 : 1); }

// Title and labels go into XML text, where a bare & or < would make the picture unreadable.
std::string Escaped(const std::string& text) {
  std::string out;
  for (const char c : text) {
    switch (c) {
      case '&':
        out += "&amp;";
        break;
      case '<':
        out += "&lt;";
        break;
      case '>':
        out += "&gt;";
        break;
      case '"':
        out += "&quot;";
        break;
      default:
        out += c;
    }
  }
  return out;
}

// A tick step of 1, 2 or 5 times a power of ten giving at most `most` steps.
double TickStep(double range, int most) {
  // For 16.2 ms in at most 8 steps, rough is 2.025 and power 1; 1 and 2 are too small, so the step
  // is 5. The range has to be above 0 for the logarithm.
  const double rough = range / most;
  const double power = std::pow(10.0, std::floor(std::log10(rough)));
  for (const double m : {1.0, 2.0, 5.0, 10.0})
    if (m * power >= rough) return m * power;
  return 10 * power;
}

// A step of 0.5 gives 0.3, rounded up to 1 decimal; 0.02 gives 1.7 and so 2.
int Decimals(double step) { return step >= 1 ? 0 : static_cast<int>(std::ceil(-std::log10(step))); }

struct Axes {
  double frames;  // the last frame number, 1 at least
  double topMs;
  double X(double frame) const {
    // Frame 1 lies on the left edge and the last on the right. A lone frame would divide by 0, so
    // it goes in the middle, at 64 + 436 = 500.
    return kLeft + (frames > 1 ? (frame - 1) / (frames - 1) : 0.5) * kPlotW;
  }
  // SVG counts y downwards, so 0 ms is at 424 and topMs at 56; with topMs 20, 10 ms lies at 240.
  double Y(double ms) const { return kTop + kPlotH - ms / topMs * kPlotH; }
};

// A level across the plot, labelled at its left or right end (the median's
// label on the left, so that it and the 99th percentile's never overlap).
void Mark(std::string& svg, const Axes& a, double ms, const char* kind, const char* colour,
          const char* dash, bool labelLeft, const std::string& label) {
  const std::string y = Fixed(a.Y(ms), 1);
  svg += "<line class=\"" + std::string(kind) + "\" x1=\"" + std::to_string(kLeft) + "\" y1=\"" +
         y + "\" x2=\"" + std::to_string(kLeft + kPlotW) + "\" y2=\"" + y + "\" stroke=\"" +
         colour + "\" stroke-width=\"1.5\"" +
         (*dash ? " stroke-dasharray=\"" + std::string(dash) + "\"" : "") + "/>\n";
  svg += "<text class=\"" + std::string(kind) + "-label\" x=\"" +
         std::to_string(labelLeft ? kLeft + 4 : kLeft + kPlotW - 4) + "\" y=\"" +
         Fixed(a.Y(ms) - 4, 1) + "\" text-anchor=\"" + (labelLeft ? "start" : "end") +
         "\" fill=\"" + colour + "\">" + Escaped(label) + "</text>\n";
}

// The frames as one line; with more frames than the plot has room for, each
// column of pixels shows its fastest and slowest frame, so no slow frame hides.
std::string FramePoints(const Axes& a, const std::vector<double>& ms) {
  std::string points;
  auto add = [&](double x, double v) {
    if (!points.empty()) points += ' ';
    points += Fixed(x, 1) + "," + Fixed(a.Y(v), 1);
  };
  const std::size_t n = ms.size();
  if (n <= static_cast<std::size_t>(kPlotW)) {
    for (std::size_t i = 0; i < n; ++i) add(a.X(static_cast<double>(i + 1)), ms[i]);
    return points;
  }
  for (int column = 0; column < kPlotW; ++column) {
    // As n is larger than 872 here, each column gets at least one frame, which the dereferences
    // below need. With 1000 frames column 0 takes index 0 alone and column 6 takes indexes 6 and
    // 7.
    const std::size_t from = n * column / kPlotW, to = n * (column + 1) / kPlotW;
    const auto [low, high] = std::minmax_element(ms.begin() + from, ms.begin() + to);
    // Two points at the same x draw an upright stroke; the 0.5 puts it in the middle of the pixel
    // column.
    add(kLeft + column + 0.5, *high);
    add(kLeft + column + 0.5, *low);
  }
  return points;
}
}  // namespace

std::string FrameTimePlotSvg(const FrameTimePlot& plot) {
  const FrameTimeSpread& s = plot.spread;
  Axes a;
  a.frames = std::max<double>(1, static_cast<double>(plot.frameMs.size()));
  // Room above the slowest frame and the pace line alike.
  const double highest = std::max(s.worstMs, plot.paceMs) * 1.08;
  // A worst frame of 15 ms gives 16.2, a step of 5 and a top of 20, so the top edge is itself a
  // grid line.
  const double yStep = TickStep(highest, 8);
  a.topMs = std::ceil(highest / yStep) * yStep;

  std::string svg;
  svg += "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";
  svg += "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" + std::to_string(kWidth) +
         "\" height=\"" + std::to_string(kHeight) + "\" viewBox=\"0 0 " + std::to_string(kWidth) +
         " " + std::to_string(kHeight) + "\" font-family=\"sans-serif\" font-size=\"13\">\n";
  svg += "<title>" + Escaped(plot.title) + "</title>\n";
  svg += "<rect width=\"100%\" height=\"100%\" fill=\"white\"/>\n";
  svg += "<text class=\"title\" x=\"" + std::to_string(kWidth / 2) +
         "\" y=\"28\" text-anchor=\"middle\" font-size=\"16\">" + Escaped(plot.title) + "</text>\n";

  // The grid and its numbers: milliseconds up, frame numbers across.
  const int yDecimals = Decimals(yStep);
  // The half step of slack keeps the top line when repeated adding ends a hair above topMs.
  for (double ms = 0; ms <= a.topMs + yStep / 2; ms += yStep) {
    const std::string y = Fixed(a.Y(ms), 1);
    svg += "<line x1=\"" + std::to_string(kLeft) + "\" y1=\"" + y + "\" x2=\"" +
           std::to_string(kLeft + kPlotW) + "\" y2=\"" + y + "\" stroke=\"#e4e4e4\"/>\n";
    svg += "<text x=\"" + std::to_string(kLeft - 6) + "\" y=\"" + Fixed(a.Y(ms) + 4, 1) +
           "\" text-anchor=\"end\">" + Fixed(ms, yDecimals) + "</text>\n";
  }
  // Frame numbers are whole, so 5 frames step by 1 and not by 0.5; 500 frames step by 50.
  const double xStep = std::max(1.0, TickStep(a.frames, 10));
  for (double f = xStep; f <= a.frames; f += xStep) {
    const std::string x = Fixed(a.X(f), 1);
    svg += "<line x1=\"" + x + "\" y1=\"" + std::to_string(kTop) + "\" x2=\"" + x + "\" y2=\"" +
           std::to_string(kTop + kPlotH) + "\" stroke=\"#f0f0f0\"/>\n";
    svg += "<text x=\"" + x + "\" y=\"" + std::to_string(kTop + kPlotH + 18) +
           "\" text-anchor=\"middle\">" + Fixed(f, 0) + "</text>\n";
  }
  svg += "<rect x=\"" + std::to_string(kLeft) + "\" y=\"" + std::to_string(kTop) + "\" width=\"" +
         std::to_string(kPlotW) + "\" height=\"" + std::to_string(kPlotH) +
         "\" fill=\"none\" stroke=\"#888\"/>\n";
  svg += "<text x=\"" + std::to_string(kLeft + kPlotW / 2) + "\" y=\"" +
         std::to_string(kHeight - 14) + "\" text-anchor=\"middle\">frame</text>\n";
  svg += "<text x=\"18\" y=\"" + std::to_string(kTop + kPlotH / 2) +
         "\" text-anchor=\"middle\" transform=\"rotate(-90 18 " +
         std::to_string(kTop + kPlotH / 2) + ")\">ms per frame</text>\n";

  if (!plot.frameMs.empty())
    svg +=
        "<polyline class=\"frames\" fill=\"none\" stroke=\"#2a6db0\" stroke-width=\"1\" "
        "points=\"" +
        FramePoints(a, plot.frameMs) + "\"/>\n";
  else
    svg += "<text class=\"no-frames\" x=\"" + std::to_string(kLeft + kPlotW / 2) + "\" y=\"" +
           std::to_string(kTop + kPlotH / 2) + "\" text-anchor=\"middle\">no frames timed</text>\n";

  // Drawn after the frame line, so the levels stay visible over it.
  Mark(svg, a, plot.paceMs, "pace", "#c0392b", "6 4", false,
       "pace of play " + Fixed(plot.paceMs, 0) + " ms (" + Fixed(1000 / plot.paceMs, 0) +
           " frames per second)");
  Mark(svg, a, s.p99Ms, "p99", "#e67e22", "3 3", false, "99th percentile " + Ms(s.p99Ms) + " ms");
  Mark(svg, a, s.medianMs, "median", "#1e8449", "", true, "median " + Ms(s.medianMs) + " ms");
  svg += "<text class=\"worst\" x=\"" + std::to_string(kLeft + 6) + "\" y=\"" +
         std::to_string(kTop - 8) + "\">" + std::to_string(s.frames) + " frames timed, worst " +
         Ms(s.worstMs) + " ms</text>\n";
  svg += "</svg>\n";
  return svg;
}

std::string WriteFrameTimePlot(const FrameTimePlot& plot, const std::string& path) {
  const std::string svg = FrameTimePlotSvg(plot);
  std::FILE* file = std::fopen(path.c_str(), "wb");
  if (!file) return std::strerror(errno);
  const bool written = std::fwrite(svg.data(), 1, svg.size(), file) == svg.size();
  // Saved at once, since fclose may change errno.
  const int writeErrno = errno;
  // fclose comes first in the test so that the file is closed even after a short write. It also
  // flushes, so a full disk may show up just here.
  if (std::fclose(file) != 0 || !written) return std::strerror(written ? errno : writeErrno);
  return {};
}
