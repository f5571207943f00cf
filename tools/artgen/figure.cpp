#include "figure.h"

#include <array>
#include <cmath>
#include <vector>

namespace {
constexpr float kPi = 3.14159265f;
float Rad(float deg) { return deg * kPi / 180; }

struct V3 {
  float x = 0, y = 0, z = 0;
};
V3 operator+(V3 a, V3 b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }
V3 operator-(V3 a, V3 b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
V3 operator*(V3 a, float k) { return {a.x * k, a.y * k, a.z * k}; }
float Dot(V3 a, V3 b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
float Len(V3 a) { return std::sqrt(Dot(a, a)); }
V3 Norm(V3 a) { return a * (1 / Len(a)); }
V3 Cross(V3 a, V3 b) {
  return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}

enum Material {
  kSkin,
  kHair,
  kTunic,
  kTrousers,
  kBoots,
  kBelt,
  kSteel,
  kWood,
  kGold,
  kHelmet,
  kHorn
};

// One rounded solid: a capsule (a to b, radius r) or, when box is set, a
// rounded box centred at a with axes ax/ay/az and half sizes h.
struct Solid {
  Material material;
  V3 a, b;
  float r;
  bool box = false;
  V3 ax, ay, az, h;
  float Distance(V3 p) const {
    if (box) {
      V3 d = p - a;
      V3 q{std::fabs(Dot(d, ax)) - h.x, std::fabs(Dot(d, ay)) - h.y, std::fabs(Dot(d, az)) - h.z};
      V3 o{std::max(q.x, 0.f), std::max(q.y, 0.f), std::max(q.z, 0.f)};
      return Len(o) + std::min(std::max(q.x, std::max(q.y, q.z)), 0.f) - r;
    }
    V3 pa = p - a, ba = b - a;
    float t = std::clamp(Dot(pa, ba) / std::max(Dot(ba, ba), 1e-6f), 0.f, 1.f);
    return Len(pa - ba * t) - r;
  }
};

struct Figure {
  std::vector<Solid> solids;
  V3 headCentre;
  float headRadius = 4.4f;
  void Capsule(Material m, V3 a, V3 b, float r) {
    solids.push_back({m, a, b, r, false, {}, {}, {}, {}});
  }
  void Box(Material m, V3 c, V3 ax, V3 ay, V3 az, V3 h, float r) {
    Solid s{m, c, c, r, true, ax, ay, az, h};
    solids.push_back(s);
  }
  float Distance(V3 p, Material* hit) const {
    float best = 1e9f;
    for (const Solid& s : solids) {
      float d = s.Distance(p);
      if (d < best) best = d, *hit = s.material;
    }
    return best;
  }
};

// Direction in the figure's own frame (x across, y forward, z up) for a
// pitch in the forward plane, leaning outwards by `out` degrees on side s.
V3 PitchDir(float pitch, float out, float s) {
  float p = Rad(pitch), o = Rad(out);
  return Norm({s * std::sin(o), std::sin(p) * std::cos(o), -std::cos(p) * std::cos(o)});
}

V3 Twist(V3 v, float deg) {
  float c = std::cos(Rad(deg)), s = std::sin(Rad(deg));
  return {v.x * c - v.y * s, v.x * s + v.y * c, v.z};
}

Figure Build(const Look& look, const Pose& pose) {
  Figure f;
  const float base = pose.lift - pose.crouch;
  // Legs: side 0 is the weapon side, which is the figure's right (-x).
  for (int i = 0; i < 2; ++i) {
    float s = i == 0 ? -1.f : 1.f;
    V3 hip{s * 2.6f, 0, 18.5f + base};
    float a = pose.legSwing[i], k = pose.kneeBend[i];
    V3 knee = hip + PitchDir(a, 3, s) * 8.6f;
    V3 ankle = knee + PitchDir(a - k, 0, s) * 8.4f;
    if (pose.crouch > 0) {  // keep the feet on the ground while the hips sink
      float drop = ankle.z - std::max(0.f, pose.lift);
      ankle.z -= drop - 1.6f;
      knee.y += pose.crouch * 0.9f;
      knee.z = (hip.z + ankle.z) / 2;
    }
    f.Capsule(kTrousers, hip, knee, 2.3f);
    f.Capsule(kBoots, knee + (ankle - knee) * 0.45f, ankle, 2.2f);
    V3 toe = ankle + V3{0, 3.0f * std::cos(Rad(a - k) * 0.5f), -0.2f};
    f.Capsule(kBoots, ankle, toe, 1.9f);
  }
  const float tw = pose.twist;
  auto up = [&](V3 v) { return Twist(v, tw); };  // the upper body turns with the swing
  V3 lift{0, 0, base};
  f.Box(kTunic, up({0, 0, 24.2f}) + lift, up({1, 0, 0}), up({0, 1, 0}), {0, 0, 1},
        {3.9f, 1.9f, 5.0f}, 1.6f);
  f.Box(kTunic, up({0, 0, 17.8f}) + lift, up({1, 0, 0}), up({0, 1, 0}), {0, 0, 1},
        {4.2f, 2.2f, 1.8f},
        1.4f);  // the tunic's skirt over the hips
  f.Box(kBelt, up({0, 0, 19.9f}) + lift, up({1, 0, 0}), up({0, 1, 0}), {0, 0, 1},
        {4.7f, 3.0f, 0.7f}, 0.6f);
  f.Capsule(kSkin, V3{0, 0, 29.0f} + lift, V3{0, 0.2f, 31.0f} + lift, 1.7f);
  f.headCentre = V3{0, 0.4f, 34.0f} + lift;
  f.Capsule(kSkin, f.headCentre, f.headCentre, f.headRadius);
  if (look.hornedHelmet) {
    for (float s : {-1.f, 1.f}) {
      V3 root = f.headCentre + up({s * 3.6f, -0.4f, 1.6f});
      V3 mid = root + up({s * 2.5f, 0.3f, 1.0f});
      f.Capsule(kHorn, root, mid, 1.05f);
      f.Capsule(kHorn, mid, mid + up({s * 0.9f, 0.6f, 1.5f}), 0.6f);
    }
  }
  // Arms: shoulder, elbow, hand.
  V3 hands[2];
  for (int i = 0; i < 2; ++i) {
    float s = i == 0 ? -1.f : 1.f;
    V3 shoulder = up({s * 5.7f, 0, 28.0f}) + lift;
    V3 d1 = up(PitchDir(pose.armPitch[i], 14, s));
    V3 elbow = shoulder + d1 * 6.0f;
    V3 d2 = up(PitchDir(pose.armPitch[i] + pose.elbowBend[i], 8, s));
    V3 hand = elbow + d2 * 5.6f;
    f.Capsule(kTunic, shoulder, elbow, 2.0f);
    f.Capsule(kSkin, elbow, hand, 1.6f);
    f.Capsule(kSkin, hand, hand, 1.9f);
    hands[i] = hand;
  }
  // The weapon in the right hand.
  if (look.weapon != Weapon::None) {
    V3 g = up(PitchDir(pose.weaponPitch, -6, -1));
    V3 side = up({1, 0, 0});
    V3 across = Norm(Cross(g, side));
    V3 h = hands[0];
    if (look.weapon == Weapon::Sword) {
      f.Capsule(kBelt, h - g * 2.2f, h + g * 1.4f, 0.9f);
      f.Capsule(kGold, h - g * 2.6f, h - g * 2.6f, 1.2f);
      f.Box(kGold, h + g * 2.0f, side, across, g, {2.6f, 0.5f, 0.45f}, 0.3f);
      f.Box(kSteel, h + g * 8.0f, side, across, g, {0.75f, 0.22f, 5.6f}, 0.25f);
    } else {
      f.Capsule(kWood, h - g * 2.8f, h + g * 9.5f, 0.85f);
      f.Box(kSteel, h + g * 10.2f, across, side, g, {3.6f, 1.6f, 1.8f}, 0.6f);
    }
  }
  return f;
}

Rgb Base(Material m, const Look& look, V3 p, const Figure& f) {
  switch (m) {
    case kSkin: {
      if (Len(p - f.headCentre) < f.headRadius + 0.6f) {  // the head: face, hair or helmet
        V3 d = Norm(p - f.headCentre);
        if (look.hornedHelmet) {
          if (d.z > -0.05f) return {92, 92, 104};
          if (d.y < 0.3f) return look.hair;
        } else if (d.z > 0.72f - 0.3f * std::max(0.f, -d.y) || d.y < 0.0f) {
          return look.hair;
        }
        // Eyes: two dark dots on the front of the face.
        if (d.y > 0.55f && std::fabs(d.z - 0.22f) < 0.17f &&
            std::fabs(std::fabs(d.x) - 0.36f) < 0.16f)
          return {30, 20, 24};
      }
      return look.skin;
    }
    case kHair:
      return look.hair;
    case kTunic:
      return look.tunic;
    case kTrousers:
      return look.trousers;
    case kBoots:
      return look.boots;
    case kBelt:
      return {110, 70, 36};
    case kSteel:
      return {196, 202, 214};
    case kWood:
      return {132, 88, 46};
    case kGold:
      return {220, 180, 60};
    case kHelmet:
      return {92, 92, 104};
    case kHorn:
      return {236, 226, 196};
  }
  return {};
}

constexpr float kElevation = 48;  // degrees the view looks down from the horizon
constexpr float kScale = 0.96f;   // frame pixels per unit of the figure
}  // namespace

namespace {
// The slanted view of one posed figure: which point of it, if any, each
// quarter-pixel sample of the frame sees.
struct View {
  const Figure& fig;
  float cphi, sphi;
  V3 upAxis, view, localView;
  // Where the point between the feet lands: high enough in the frame that a
  // unit stopped right behind a wall keeps its boots above the wall's foot.
  static constexpr float kFootX = 24, kFootY = 32;

  View(const Figure& f, int column) : fig(f) {
    const float e = Rad(kElevation), phi = Rad(column * 45.f);
    cphi = std::cos(phi), sphi = std::sin(phi);
    upAxis = {0, -std::sin(e), std::cos(e)}, view = {0, -std::cos(e), -std::sin(e)};
    localView = ToLocal(view);
  }
  V3 ToLocal(V3 w) const { return {w.x * cphi + w.y * sphi, -w.x * sphi + w.y * cphi, w.z}; }
  V3 ToWorld(V3 l) const { return {l.x * cphi - l.y * sphi, l.x * sphi + l.y * cphi, l.z}; }

  bool Sees(int px, int py, int sub, V3* point, Material* m) const {
    const float sx = (px + 0.25f + 0.5f * (sub & 1) - kFootX) / kScale;
    const float sy = (py + 0.25f + 0.5f * (sub >> 1) - kFootY) / kScale;
    const V3 origin = ToLocal(V3{sx, 0, 0} - upAxis * sy - view * 60.f);
    float t = 0;
    for (int step = 0; step < 90 && t < 120; ++step) {
      const float d = fig.Distance(origin + localView * t, m);
      if (d < 0.03f) {
        *point = origin + localView * t;
        return true;
      }
      t += std::max(d, 0.02f);
    }
    return false;
  }
  // A pixel belongs to the figure when at least two of its samples see it.
  bool Covers(int px, int py) const {
    int hits = 0;
    V3 p;
    Material m;
    for (int sub = 0; sub < 4 && hits < 2; ++sub) hits += Sees(px, py, sub, &p, &m);
    return hits >= 2;
  }
};

// The shadow the figure casts on the grass, so it stands rather than
// floats: an ellipse at the feet (wider and further down under a jump) that
// fades into the grass towards its rim. Drawn only where the figure is not,
// and never below the stride's lowest row, so a unit behind a wall shows
// nothing below the wall's foot.
void GroundShadow(Canvas& frame, const Pose& pose) {
  const Rgb grass{78, 134, 42}, shade{12, 24, 8};
  const float cy = View::kFootY + (pose.shadow ? 2.5f : 1.5f);
  const float rx = pose.shadow ? 10.f : 11.f, ry = pose.shadow ? 4.f : 4.5f;
  const float depth = pose.shadow ? 0.85f : 0.8f;
  for (int py = 0; py < kShadowLowestRow; ++py)
    for (int px = 1; px < kFrameW - 1; ++px) {
      if (frame.Opaque(px, py)) continue;
      const float dx = (px + 0.5f - View::kFootX) / rx, dy = (py + 0.5f - cy) / ry;
      const float r = std::sqrt(dx * dx + dy * dy);
      const float k = depth * std::clamp((1.f - r) / 0.6f, 0.f, 1.f);
      if (k > 0.09f) frame.Set(px, py, Mix(grass, shade, k));
    }
}

Canvas Render(const Look& look, const Pose& pose) {
  const Figure fig = Build(look, pose);
  const View v(fig, pose.column);
  const V3 light = Norm({-0.45f, 0.55f, 0.85f});

  Canvas frame(kFrameW, kFrameH);
  for (int py = 0; py < kFrameH; ++py)
    for (int px = 0; px < kFrameW; ++px) {
      Rgb sum;
      int hits = 0;
      for (int sub = 0; sub < 4; ++sub) {
        V3 p;
        Material m = kSkin;
        if (!v.Sees(px, py, sub, &p, &m)) continue;
        ++hits;
        Material tmp;
        const float h = 0.05f;
        V3 n = Norm({fig.Distance(p + V3{h, 0, 0}, &tmp) - fig.Distance(p - V3{h, 0, 0}, &tmp),
                     fig.Distance(p + V3{0, h, 0}, &tmp) - fig.Distance(p - V3{0, h, 0}, &tmp),
                     fig.Distance(p + V3{0, 0, h}, &tmp) - fig.Distance(p - V3{0, 0, h}, &tmp)});
        V3 nw = v.ToWorld(n);
        float diffuse = std::max(0.f, Dot(nw, light));
        Rgb c = Base(m, look, p, fig) * (0.38f + 0.72f * diffuse);
        if (m == kSteel || m == kGold ||
            (look.hornedHelmet && m == kSkin && p.z > fig.headCentre.z)) {
          V3 half = Norm(light - v.view);
          float shine = std::pow(std::max(0.f, Dot(nw, half)), 18.f);
          c = c + Rgb{255, 255, 240} * (0.6f * shine);
        }
        sum = sum + c;
      }
      if (hits >= 2) frame.Set(px, py, sum * (1.f / hits));
    }
  // A dark outline keeps the figure readable on grass and stone alike.
  Canvas outlined = frame;
  for (int py = 0; py < kFrameH; ++py)
    for (int px = 0; px < kFrameW; ++px) {
      if (frame.Opaque(px, py)) continue;
      bool edge = frame.Opaque(px - 1, py) || frame.Opaque(px + 1, py) ||
                  frame.Opaque(px, py - 1) || frame.Opaque(px, py + 1);
      if (edge && px > 0 && py > 0 && px < kFrameW - 1 && py < kFrameH - 1)
        outlined.Set(px, py, {28, 24, 32});
    }
  GroundShadow(outlined, pose);
  return outlined;
}
}  // namespace

void DrawFigure(Canvas& sheet, int left, int top, const Look& look, const Pose& pose) {
  sheet.Paste(Render(look, pose), left, top);
}

bool FigureFitsFrame(const Look& look, const Pose& pose, int lowestRow) {
  // The figure two pixels in from every edge (one above the lowest row)
  // leaves room for its outline and one clear pixel; anything reaching
  // further out crosses this band.
  const Figure fig = Build(look, pose);
  const View v(fig, pose.column);
  for (int py = 0; py < kFrameH; ++py)
    for (int px = 0; px < kFrameW; ++px) {
      const bool band = px < 2 || py < 2 || px >= kFrameW - 2 || py >= lowestRow;
      if (band && v.Covers(px, py)) return false;
    }
  return true;
}
