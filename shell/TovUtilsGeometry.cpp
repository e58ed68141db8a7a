/*
 * Measures, tests, triangulates, cuts and smooths polygons in the plane and builds meshes for
 * outlines and highlights, with no state kept between calls. Work relative to a line goes through
 * LineFrame, which turns distances along and beside the line into plain x and y. Reduction,
 * triangulation and cutting thread the outline into a pool of linked records and edit the links,
 * so indices into the pool stay valid while it grows. The larger operations build on the smaller
 * ones: area uses triangulation, the strip cut runs the segment cut twice and filters by area, and
 * the border mesh takes its corners from mitre points.
 */
#include "shell/TovUtilsGeometry.h"

#include <glm/geometric.hpp>
#include <glm/trigonometric.hpp>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <limits>
#include <optional>

namespace {

using glm::vec2;
using glm::vec3;

constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();

vec2 Lerp(vec2 a, vec2 b, float t) { return a + (b - a) * t; }
vec2 LeftOf(vec2 d) { return vec2(-d.y, d.x); }
float Cross(vec2 a, vec2 b) { return a.x * b.y - a.y * b.x; }

// None for a zero-length (or non-finite) vector, which has no direction.
std::optional<vec2> UnitOf(vec2 v) {
  const float length = glm::length(v);
  // A finite vector whose squared length overflows float, such as (1e20, 0), has an infinite
  // length here and so gets no direction either.
  if (!(length > 0.0f) || !std::isfinite(length)) return std::nullopt;
  return v / length;
}

// The rigid frame of a line: origin at a point, x axis along a unit direction.
// A zero axis maps everything to the origin.
struct LineFrame {
  vec2 origin{0.0f};
  vec2 axis{0.0f};

  // Gives the distance along the axis as x and the signed distance to its left as y. With origin
  // (1, 1) and axis (0, 1), the point (0, 3) becomes (2, 1), and ToPlane turns that back into (0,
  // 3). The round trip needs a unit axis.
  vec2 ToLocal(vec2 p) const {
    const vec2 r = p - origin;
    return vec2(glm::dot(r, axis), Cross(axis, r));
  }
  vec2 ToPlane(vec2 local) const { return origin + axis * local.x + LeftOf(axis) * local.y; }
};

std::vector<vec2> DropZ(std::span<const vec3> points) {
  std::vector<vec2> flat;
  flat.reserve(points.size());
  for (const vec3& p : points) flat.emplace_back(p.x, p.y);
  return flat;
}

using Geometry = TovUtilsGeometry;
using CutPoint = Geometry::PolygonCutPoint;

// Sets only the two links that face each other; the outer links of both nodes keep their values,
// which the cutting code relies on when it joins rings piece by piece.
void Link(std::vector<CutPoint>& ring, int from, int to) {
  ring[from].next = to;
  ring[to].prev = from;
}

// The record stays in the pool with its old links, so the indices of other nodes do not shift.
void Unlink(std::vector<CutPoint>& ring, int node) { Link(ring, ring[node].prev, ring[node].next); }

// The copy's links stay -1 until the caller joins it into a ring. The push may move the pool's
// storage, so hold indices across this call, not references.
int CopyOf(std::vector<CutPoint>& ring, int node) {
  CutPoint copy;
  copy.pos = ring[node].pos;
  copy.invPos = ring[node].invPos;
  ring.push_back(copy);
  return static_cast<int>(ring.size()) - 1;
}

// Rings are walked at most once around the whole pool, so a malformed ring
// cannot loop.
bool SameRing(const std::vector<CutPoint>& ring, int a, int b) {
  int node = a;
  for (std::size_t i = 0; i < ring.size(); ++i) {
    if (node == b) return true;
    node = ring[node].next;
    if (node == a) return false;
  }
  return false;
}

// The mitre point of two offset lines; where they are parallel (straight on,
// or doubling back) the offset point itself, which is the limit of the mitre.
vec2 MitrePoint(vec2 p0, vec2 p1, vec2 p2, vec2 o1, vec2 o2, bool hasFirst) {
  // A zero-length segment counts as parallel too. If the first one is missing, o1 is zero and the
  // offset comes from o2 instead.
  const vec2 hit = Geometry::CalcLineIntersection2D(p0 + o1, p1 + o1, p1 + o2, p2 + o2);
  if (std::isfinite(hit.x) && std::isfinite(hit.y)) return hit;
  return p1 + (hasFirst ? o1 : o2);
}

}  // namespace

float TovUtilsGeometry::CalcIncludedAngle2D(vec2 from, vec2 to) {
  const float denominator = std::sqrt(glm::dot(from, from) * glm::dot(to, to));
  if (!(denominator > 0.0f)) return 0.0f;
  // Rounding can push the quotient slightly past 1 for parallel vectors, and acos would then
  // return NaN.
  const float cosine = std::clamp(glm::dot(from, to) / denominator, -1.0f, 1.0f);
  const float angle = glm::degrees(std::acos(cosine));
  // Exactly opposite vectors have a cross product of 0 and take the negative branch, so (1, 0) to
  // (-1, 0) gives -180 and not 180.
  return Cross(from, to) > 0.0f ? angle : -angle;
}

// Returns twice the signed area of the triangle p, start, end, positive when p is left of the
// direction from start to end. The value grows with the segment's length, so it is not a distance,
// and read as a bool it would be true for points off the line.
float TovUtilsGeometry::IsPointOnLine2D(vec2 p, vec2 start, vec2 end) {
  return (start.x - p.x) * (end.y - p.y) - (start.y - p.y) * (end.x - p.x);
}

double TovUtilsGeometry::mult(vec2 a, vec2 b, vec2 c) {
  return static_cast<double>((a.x - c.x) * (b.y - c.y) - (b.x - c.x) * (a.y - c.y));
}

// Shoelace formula with the sign dropped, so the order of the points does not matter; p3.z is
// ignored. (0, 0), (4, 0), (0, 3) gives 12 * 0.5 = 6.
float TovUtilsGeometry::CalcTriangleArea2D(vec2 p1, vec2 p2, vec3 p3) {
  return std::fabs(p1.x * p2.y + p2.x * p3.y + p1.y * p3.x - p1.x * p3.y - p1.y * p2.x - p2.y * p3.x) * 0.5f;
}

float TovUtilsGeometry::CalcPolygonArea2D(std::span<const vec2> points) {
  if (points.size() < 3) return 0.0f;
  if (points.size() == 3) return CalcTriangleArea2D(points[0], points[1], vec3(points[2], 0.0f));
  std::vector<int> triangles;
  Polygon2Triangles2D(points, triangles);
  // Each triangle adds a non-negative area, so a clockwise outline gives a positive result as
  // well.
  float area = 0.0f;
  for (std::size_t i = 0; i + 2 < triangles.size(); i += 3) {
    area += CalcTriangleArea2D(points[triangles[i]], points[triangles[i + 1]], vec3(points[triangles[i + 2]], 0.0f));
  }
  return area;
}

bool TovUtilsGeometry::IsPointInPoly2D(vec2 point, std::span<const vec2> poly) {
  bool inside = false;
  // For an empty polygon size() - 1 wraps round, but the loop body never runs and j is not used.
  for (std::size_t i = 0, j = poly.size() - 1; i < poly.size(); j = i++) {
    const vec2 pi = poly[i];
    const vec2 pj = poly[j];
    // Counts the edges crossed to the left of the point. The first test passes only when the ends
    // differ in y, so the division cannot be by zero, and its half-open form counts a vertex at
    // the point's height once where the outline passes through. For a square from (0, 0) to (1,
    // 1), points on the bottom and right sides are therefore inside and those on the top and left
    // sides outside.
    if ((point.y < pj.y) != (point.y < pi.y) && point.x > pi.x + (pi.y - point.y) * (pj.x - pi.x) / (pi.y - pj.y)) {
      inside = !inside;
    }
  }
  return inside;
}

bool TovUtilsGeometry::IsLineSegmentIntersect(vec2 aa, vec2 bb, vec2 cc, vec2 dd) {
  if (aa == bb || cc == dd) return false;
  // This box test is also what separates segments on one common line: for (0, 0)-(1, 0) and (2,
  // 0)-(3, 0) both products below are 0 and would report a hit.
  if (std::max(aa.x, bb.x) < std::min(cc.x, dd.x) || std::max(cc.x, dd.x) < std::min(aa.x, bb.x) ||
      std::max(aa.y, bb.y) < std::min(cc.y, dd.y) || std::max(cc.y, dd.y) < std::min(aa.y, bb.y)) {
    return false;
  }
  // Each product is negative when both ends of one segment lie strictly on
  // the same side of the other segment's line.
  if (mult(cc, bb, aa) * mult(bb, dd, aa) < 0.0) return false;
  if (mult(aa, dd, cc) * mult(dd, bb, cc) < 0.0) return false;
  return true;
}

// Solves both line equations by their cross terms. For (0, 0)-(2, 2) and (0, 2)-(2, 0), a is 4 and
// b is -4, so x = 8 / 8 = 1 and y = -8 / -8 = 1. Only an exact a - b of 0 counts as parallel;
// nearly parallel lines give a finite point that may be far away.
vec2 TovUtilsGeometry::CalcLineIntersection2D(vec2 p1, vec2 p2, vec2 p3, vec2 p4) {
  const vec2 d1 = p2 - p1;
  const vec2 d2 = p4 - p3;
  const float a = d1.y * d2.x;
  const float b = d1.x * d2.y;
  if (a - b == 0.0f) return vec2(kNaN);
  return vec2((d1.x * d2.x * (p3.y - p1.y) + p1.x * a - p3.x * b) / (a - b),
              (d1.y * d2.y * (p3.x - p1.x) + p1.y * b - p3.y * a) / (b - a));
}

bool TovUtilsGeometry::ClosestPointOnLine2D(vec2 point, vec2 start, vec2 end, vec2& retPoint, float& d) {
  retPoint = vec2(0.0f);
  d = 0.0f;
  const std::optional<vec2> axis = UnitOf(end - start);
  if (!axis) return false;
  const LineFrame frame{start, *axis};
  const vec2 local = frame.ToLocal(point);
  // Feet exactly at either end are refused. For the segment (0, 0)-(4, 0), the point (1, 2) gives
  // foot (1, 0) and d = 2, while (5, 2) gives false.
  if (!(local.x > 0.0f && local.x < frame.ToLocal(end).x)) return false;
  d = local.y;
  retPoint = frame.ToPlane(vec2(local.x, 0.0f));
  return true;
}

std::vector<vec2> TovUtilsGeometry::BezierCurve(int precision, std::span<const vec2> points) {
  return BezierCurveWithArray(precision, points);
}

std::vector<vec2> TovUtilsGeometry::BezierCurveWithArray(int precision, std::span<const vec2> points) {
  if (points.size() < 2) return std::vector<vec2>(points.begin(), points.end());
  precision = std::max(precision, 1);
  const float stepT = 1.0f / static_cast<float>(precision);
  std::vector<vec2> curve;
  std::vector<vec2> scratch;
  // A 64-bit counter, so the largest precision still ends.
  for (std::int64_t i = 0; i <= precision; ++i) {
    const float t = stepT * static_cast<float>(i);
    scratch.assign(points.begin(), points.end());
    // De Casteljau's scheme, run in place: each pass replaces neighbours by their blend and leaves
    // one point fewer. Entry k + 1 is read before it is overwritten, so no second buffer is
    // needed. For (0, 0), (1, 2), (2, 0) at t = 0.5 the pass leaves (0.5, 1) and (1.5, 1), and the
    // final blend gives (1, 1).
    for (std::size_t count = scratch.size(); count > 2; --count) {
      for (std::size_t k = 0; k + 1 < count; ++k) scratch[k] = Lerp(scratch[k], scratch[k + 1], t);
    }
    curve.push_back(Lerp(scratch[0], scratch[1], t));
  }
  return curve;
}

std::vector<vec3> TovUtilsGeometry::SmoothingPolygon2D(std::span<const vec2> points, float range, int precision,
                                                       bool cornerEquidistance) {
  std::vector<vec3> smooth;
  const std::size_t n = points.size();
  if (n < 3) return smooth;
  // NaN is handled apart because clamp's comparisons are false for it and would let it through.
  range = std::isnan(range) ? 0.0f : std::clamp(range, 0.0f, 1.0f);
  precision = std::max(precision, 1);
  // A corner takes at most half of each adjoining edge, so the curves of neighbouring corners can
  // meet at the middle of an edge but not overlap.
  const float h = range * 0.5f;
  for (std::size_t k = 0; k < n; ++k) {
    const vec2 v = points[k];
    vec2 a = Lerp(v, points[(k + n - 1) % n], h);
    vec2 b = Lerp(v, points[(k + 1) % n], h);
    // Shortens the longer arm to the shorter one so the curve is symmetric about the corner. With
    // edges of 10 and 4 and a range of 1 the arms are 5 and 2, and both become 2.
    if (cornerEquidistance) {
      const float da = glm::length(a - v);
      const float db = glm::length(b - v);
      const float shorter = std::min(da, db);
      a = da > 0.0f ? v + (a - v) * (shorter / da) : v;
      b = db > 0.0f ? v + (b - v) * (shorter / db) : v;
    }
    // The corner itself is the control point of the curve from a to b, so the curve bends towards
    // it without reaching it in general: arms at (2, 0) and (0, 2) around (0, 0) give (0.5, 0.5)
    // at t = 0.5.
    for (std::int64_t j = 0; j <= precision; ++j) {
      const float t = static_cast<float>(j) / static_cast<float>(precision);
      smooth.emplace_back(Lerp(Lerp(a, v, t), Lerp(v, b, t), t), 0.0f);
    }
  }
  return smooth;
}

std::vector<vec2> TovUtilsGeometry::OptimizePolygon2D(std::span<const vec2> inpoints, float optimization) {
  const int n = static_cast<int>(inpoints.size());
  if (n < 3) return {};
  std::vector<Vector2Node> ring(n);
  for (int i = 0; i < n; ++i) ring[i] = Vector2Node{inpoints[i], (i + 1) % n};

  // Every round removes a vertex or moves on towards the first one, so the
  // walk ends after at most 2n rounds.
  const int first = 0;
  int current = first;
  int alive = n;
  while (true) {
    const int middle = ring[current].next;
    const int after = ring[middle].next;
    // The comparison is strict, so an optimization of 0 removes nothing, not even a vertex on a
    // straight edge. After a removal current stays put, and the next vertex is measured against
    // the shortened outline rather than the input.
    if (optimization > CalcTriangleArea2D(ring[current].point, ring[middle].point, vec3(ring[after].point, 0.0f))) {
      // A ring of one vertex points to itself, which means everything else has been removed.
      if (middle == current) return {};
      ring[current].next = after;
      --alive;
      // The starting vertex is tested last. Once it is removed the walk can no longer arrive at
      // it, so the loop has to end here.
      if (middle == first) break;
      continue;
    }
    current = middle;
    if (current == first) break;
  }
  std::vector<vec2> result;
  result.reserve(alive);
  // Starts at current because the first vertex may be gone; the result can then begin at a
  // different vertex than the input, in the same cyclic order.
  for (int node = current, i = 0; i < alive; node = ring[node].next, ++i) result.push_back(ring[node].point);
  return result;
}

bool TovUtilsGeometry::Polygon2Triangles2D(std::span<const vec2> points, std::vector<int>& triangles) {
  triangles.clear();
  const int n = static_cast<int>(points.size());
  if (n < 3) return false;
  std::vector<PtIndex> ring(n);
  for (int i = 0; i < n; ++i) ring[i] = PtIndex{i, (i + 1) % n, (i + n - 1) % n};
  triangles.reserve(3 * (n - 2));
  SplitPolygon2Triangles2D(ring, 0, n, points, triangles);
  return true;
}

bool TovUtilsGeometry::Polygon2Triangles2D(std::span<const vec3> points, std::vector<int>& triangles) {
  // Dropping z keeps the order of the points, so the resulting indices fit the 3-float input too.
  const std::vector<vec2> flat = DropZ(points);
  return Polygon2Triangles2D(std::span<const vec2>(flat), triangles);
}

void TovUtilsGeometry::SplitPolygon2Triangles2D(std::vector<PtIndex>& ring, int entry, int size,
                                                std::span<const vec2> points, std::vector<int>& triangles) {
  struct Pending {
    int entry;
    int size;
  };
  // Every split makes two smaller rings whose sizes add up to size + 2, and
  // every cut-off corner shrinks its ring by one, so this always ends with
  // exactly size - 2 triangles, even for degenerate outlines.
  std::vector<Pending> pending{{entry, size}};
  // Corners go out as v, next, prev, which follows the direction of the ring, so a triangle cut
  // from a simple outline winds the same way as the outline.
  const auto emit = [&](int v) {
    triangles.push_back(ring[v].index);
    triangles.push_back(ring[ring[v].next].index);
    triangles.push_back(ring[ring[v].prev].index);
  };
  const auto at = [&](int node) { return points[ring[node].index]; };
  while (!pending.empty()) {
    const Pending work = pending.back();
    pending.pop_back();
    if (work.size == 3) {
      emit(work.entry);
      continue;
    }
    // The leftmost vertex of a simple outline is a convex corner, so the triangle with its
    // neighbours lies on the inner side there.
    int v = work.entry;
    for (int node = ring[work.entry].next; node != work.entry; node = ring[node].next) {
      if (at(node).x < at(v).x) v = node;
    }
    const int next = ring[v].next;
    const int prev = ring[v].prev;
    const std::array<vec2, 3> corner = {at(v), at(next), at(prev)};
    int split = -1;
    int splitDistance = 0;  // steps from v along the ring
    float nearest = std::numeric_limits<float>::infinity();
    // The neighbour next is one step from v, so the scan begins at two. It stops before prev,
    // which keeps splitDistance at most size - 2 and gives both rings of a split at least three
    // vertices.
    int steps = 2;
    for (int node = ring[next].next; node != prev; node = ring[node].next, ++steps) {
      if (!IsPointInPoly2D(at(node), corner)) continue;
      const vec2 offset = at(node) - at(v);
      const float distance = glm::dot(offset, offset);
      if (distance < nearest) {
        nearest = distance;
        split = node;
        splitDistance = steps;
      }
    }
    // No other vertex lies in the corner, so it becomes a triangle and v drops out of the ring.
    if (split < 0) {
      emit(v);
      ring[prev].next = next;
      ring[next].prev = prev;
      pending.push_back({next, work.size - 1});
      continue;
    }
    // Split along the diagonal v-split: the first ring keeps v ... the vertex
    // before split plus a copy of split, the second a copy of v, split and the rest.
    const int splitCopy = static_cast<int>(ring.size());
    const int vCopy = splitCopy + 1;
    // Must be read before the links of split are rewritten below, or the first ring would lose its
    // last vertex.
    const int beforeSplit = ring[split].prev;
    ring.push_back(PtIndex{ring[split].index, v, beforeSplit});
    ring.push_back(PtIndex{ring[v].index, split, prev});
    ring[beforeSplit].next = splitCopy;
    ring[v].prev = splitCopy;
    ring[prev].next = vCopy;
    ring[split].prev = vCopy;
    // The second ring's size follows from the steps counted: six vertices split at distance 2 give
    // rings of 3 and 5, hence 1 + 3 = 4 triangles.
    pending.push_back({vCopy, work.size - splitDistance + 1});
    pending.push_back({v, splitDistance + 1});
  }
}

bool TovUtilsGeometry::CutPolygon2D(vec2 start, vec2 end, std::span<const vec2> points,
                                    std::vector<PolygonPointSet>& polygons) {
  // The output is emptied before points is read, so points must not view a piece stored in
  // polygons; copy a piece out before cutting it again.
  polygons.clear();
  const int n = static_cast<int>(points.size());
  const std::optional<vec2> axis = UnitOf(end - start);
  if (n < 3 || !axis) return false;
  const bool startInside = IsPointInPoly2D(start, points);
  const LineFrame frame{start, *axis};
  const float length = frame.ToLocal(end).x;

  std::vector<CutPoint> ring(n);
  for (int i = 0; i < n; ++i) {
    ring[i].pos = points[i];
    ring[i].invPos = frame.ToLocal(points[i]);
    ring[i].next = (i + 1) % n;
    ring[i].prev = (i + n - 1) % n;
  }
  // Crossings of the cut strictly between its ends, sorted by their distance
  // along it (equal distances in polygon order).
  std::vector<int> crossings;
  for (int q = 0; q < n; ++q) {
    const int r = (q + 1) % n;
    const vec2 lq = ring[q].invPos;
    const vec2 lr = ring[r].invPos;
    // A vertex exactly on the line counts as lying to the right. An outline passing through it
    // then gives one crossing, and one touching it gives none or two, so the enter and leave
    // pairing holds.
    if ((lq.y > 0.0f) == (lr.y > 0.0f)) continue;
    if ((lq.x < 0.0f && lr.x < 0.0f) || (lq.x > length && lr.x > length)) continue;
    // Blends by the distances from the line; one y is positive and the other is not, so their sum
    // is above zero. Ends at (0, 1) and (4, -3) give x = 0 + 1/4 * 4 = 1.
    const float x = lq.x + std::fabs(lq.y) / (std::fabs(lq.y) + std::fabs(lr.y)) * (lr.x - lq.x);
    if (!(x > 0.0f && x < length)) continue;
    CutPoint crossing;
    crossing.invPos = vec2(x, 0.0f);
    crossing.pos = frame.ToPlane(crossing.invPos);
    ring.push_back(crossing);
    const int node = static_cast<int>(ring.size()) - 1;
    Link(ring, q, node);
    Link(ring, node, r);
    const auto larger = std::find_if(crossings.begin(), crossings.end(), [&](int c) { return ring[c].invPos.x > x; });
    crossings.insert(larger, node);
  }
  if (crossings.empty()) return false;
  // The cut enters at odd crossings and leaves at even ones: a start inside
  // leaves first, an end inside never leaves.
  if (startInside) {
    // Unlinking takes the unused crossing out of the outline, so no extra point is left on that
    // edge. With four crossings and both ends inside, the first and last go and the middle pair
    // cuts.
    Unlink(ring, crossings.front());
    crossings.erase(crossings.begin());
  }
  if (crossings.size() % 2 == 1) {
    Unlink(ring, crossings.back());
    crossings.pop_back();
  }

  std::vector<int> entries;
  for (std::size_t p = 0; p + 1 < crossings.size(); p += 2) {
    const int enter = crossings[p];
    const int leave = crossings[p + 1];
    // Only a self-intersecting outline can leave a pair in different rings.
    if (!SameRing(ring, enter, leave)) continue;
    // Each crossing is needed by both pieces, so the copies close one ring and the originals the
    // other. Cutting the square (0, 0)-(4, 4) from (2, -1) to (2, 5), the copies get (2, 0), (4,
    // 0), (4, 4), (2, 4) with Side -1, and the originals keep the left half with Side 1.
    const int enterCopy = CopyOf(ring, enter);
    const int leaveCopy = CopyOf(ring, leave);
    const int after = ring[enter].next;
    const int before = ring[leave].prev;
    // With no vertex between the crossings, after and before are the crossings themselves, and
    // linking the copies to them would tangle the two rings.
    if (after == leave) {
      Link(ring, enterCopy, leaveCopy);
    } else {
      Link(ring, enterCopy, after);
      Link(ring, before, leaveCopy);
    }
    Link(ring, leaveCopy, enterCopy);
    Link(ring, enter, leave);
    entries.push_back(enterCopy);
    entries.push_back(enter);
  }

  std::vector<bool> collected(ring.size(), false);
  for (const int entry : entries) {
    // A later pair may have split an earlier ring or left two entries in one, so rings already
    // gathered are skipped.
    if (collected[entry]) continue;
    PolygonPointSet piece;
    int node = entry;
    do {
      collected[node] = true;
      piece.Points.push_back(ring[node].pos);
      // Crossings lie on the line with y 0, so the first vertex off the line decides the side.
      if (piece.Side == 0 && ring[node].invPos.y != 0.0f) piece.Side = ring[node].invPos.y > 0.0f ? 1 : -1;
      node = ring[node].next;
    } while (node != entry && !collected[node]);
    polygons.push_back(std::move(piece));
  }
  return !polygons.empty();
}

bool TovUtilsGeometry::CutPolygon2D(vec2 start, vec2 end, float cutLineWidth, float minArea,
                                    std::span<const vec2> points, std::vector<PolygonPointSet>& polygons) {
  polygons.clear();
  const std::optional<vec2> axis = UnitOf(end - start);
  if (!axis) return false;
  const vec2 offset = LeftOf(*axis) * (cutLineWidth * 0.5f);
  std::vector<PolygonPointSet> left;
  std::vector<PolygonPointSet> right;
  // The segment is cut once along each edge of the strip. If either cut fails the result is false
  // and polygons stays empty.
  if (!CutPolygon2D(start + offset, end + offset, points, left) ||
      !CutPolygon2D(start - offset, end - offset, points, right)) {
    return false;
  }
  const auto keep = [&](std::vector<PolygonPointSet>& pieces, int side) {
    for (PolygonPointSet& piece : pieces) {
      // Each cut contributes only its outer side, which drops the strip. Cutting a 4 by 4 square
      // down the middle with width 1 leaves two pieces of 1.5 * 4 = 6; a minArea of 6 would
      // discard both, and the call would still return true.
      if (piece.Side == side && CalcPolygonArea2D(piece.Points) > minArea) polygons.push_back(std::move(piece));
    }
  };
  keep(left, 1);
  keep(right, -1);
  return true;
}

void TovUtilsGeometry::CalcThreePointsIntersection2D(float width, vec2& up, vec2& down,
                                                     std::span<const vec2> threePoints) {
  up = vec2(0.0f);
  down = vec2(0.0f);
  if (threePoints.size() != 3) return;
  const vec2 p0 = threePoints[0];
  const vec2 p1 = threePoints[1];
  const vec2 p2 = threePoints[2];
  const float w = width * 0.5f;
  const std::optional<vec2> u1 = UnitOf(p1 - p0);
  const std::optional<vec2> u2 = UnitOf(p2 - p1);
  const vec2 o1 = u1 ? LeftOf(*u1) * w : vec2(0.0f);
  const vec2 o2 = u2 ? LeftOf(*u2) * w : vec2(0.0f);
  // For (0, 0), (4, 0), (4, 4) and width 2, the left offset lines are y = 1 and x = 3, so up is
  // (3, 1); down is the opposite corner (5, -1).
  up = MitrePoint(p0, p1, p2, o1, o2, u1.has_value());
  down = MitrePoint(p0, p1, p2, -o1, -o2, u1.has_value());
}

bool TovUtilsGeometry::CalcPolygonOutlineBorder2D(std::span<const vec2> linePoints, float width,
                                                  std::vector<vec2>& borderPoints, std::vector<vec2>& uvs,
                                                  std::vector<int>& triangles, bool calcUv) {
  borderPoints.clear();
  uvs.clear();
  triangles.clear();
  const int n = static_cast<int>(linePoints.size());
  if (n < 3) return false;
  std::vector<vec2> ups(n);
  std::vector<vec2> downs(n);
  for (int k = 0; k < n; ++k) {
    const std::array<vec2, 3> corner = {linePoints[(k + n - 1) % n], linePoints[k], linePoints[(k + 1) % n]};
    CalcThreePointsIntersection2D(width, ups[k], downs[k], corner);
  }
  if (!calcUv) {
    for (int k = 0; k < n; ++k) {
      borderPoints.push_back(ups[k]);
      borderPoints.push_back(downs[k]);
      uvs.emplace_back(0.5f, 1.0f);
      uvs.emplace_back(0.5f, 0.0f);
    }
    for (int k = 0; k < 2 * n - 2; k += 2) triangles.insert(triangles.end(), {k, k + 1, k + 2, k + 1, k + 2, k + 3});
    // Joins the last pair of vertices back to the first, closing the band without repeating
    // vertices.
    triangles.insert(triangles.end(), {0, 1, 2 * n - 2, 1, 2 * n - 1, 2 * n - 2});
    return true;
  }
  float travelled = 0.0f;  // outline length from point 0 to the segment's first point
  for (int k = 0; k < n; ++k) {
    const int next = (k + 1) % n;
    const LineFrame frame{linePoints[k], UnitOf(linePoints[next] - linePoints[k]).value_or(vec2(0.0f))};
    const int o = static_cast<int>(borderPoints.size());
    for (const auto& [vertex, v] : {std::pair{ups[k], 1.0f}, {downs[k], 0.0f}, {ups[next], 1.0f}, {downs[next], 0.0f}}) {
      borderPoints.push_back(vertex);
      // Mitre points lie ahead of or behind the segment's ends, so u is measured at the vertex
      // itself. At the corner (4, 0) with up at (3, 1), u is 3 as the end of a first segment of
      // length 4 but 1 + 4 = 5 as the start of the upward one, which is why segments cannot share
      // vertices.
      uvs.emplace_back(frame.ToLocal(vertex).x + travelled, v);
    }
    triangles.insert(triangles.end(), {o, o + 1, o + 2, o + 1, o + 2, o + 3});
    travelled += glm::length(linePoints[next] - linePoints[k]);
  }
  return true;
}

void TovUtilsGeometry::CalcPolygonOutline(std::span<const vec3> polygonPoints, float radius,
                                          std::vector<vec3>& borderPoints, std::vector<vec2>& uvs,
                                          std::vector<int>& triangles) {
  borderPoints.clear();
  uvs.clear();
  triangles.clear();
  const std::size_t n = polygonPoints.size();
  if (n < 3) return;
  borderPoints.reserve(8 * n);
  uvs.reserve(8 * n);
  triangles.reserve(12 * n);
  const float r = radius;
  // The edge quads below end square at their points; these squares fill the notches left at the
  // corners.
  for (const vec3& p : polygonPoints) {
    const int i = static_cast<int>(borderPoints.size());
    const vec3 flat(p.x, p.y, 0.0f);
    borderPoints.insert(borderPoints.end(),
                        {flat + vec3(-r, -r, 0.0f), flat + vec3(r, -r, 0.0f), flat + vec3(r, r, 0.0f),
                         flat + vec3(-r, r, 0.0f)});
    uvs.insert(uvs.end(), {vec2(0.0f, 0.0f), vec2(1.0f, 0.0f), vec2(1.0f, 1.0f), vec2(0.0f, 1.0f)});
    triangles.insert(triangles.end(), {i, i + 2, i + 1, i, i + 3, i + 2});
  }
  for (std::size_t k = 0; k < n; ++k) {
    const vec3 b = polygonPoints[k];
    const vec3 e = polygonPoints[(k + 1) % n];
    const float length = glm::length(e - b);
    // A repeated point gives a collapsed quad rather than a NaN one.
    const vec3 s = length > 0.0f ? (e - b) / length * r : vec3(0.0f);
    // The edge direction scaled to r and turned left, so the quad reaches r to both sides: an edge
    // along x with r = 1 spans y from -1 to 1.
    const vec3 q(-s.y, s.x, 0.0f);
    const int i = static_cast<int>(borderPoints.size());
    borderPoints.insert(borderPoints.end(), {b + q, e + q, b - q, e - q});
    uvs.insert(uvs.end(), {vec2(0.5f, 1.0f), vec2(0.5f, 1.0f), vec2(0.5f, 0.0f), vec2(0.5f, 0.0f)});
    triangles.insert(triangles.end(), {i, i + 1, i + 2, i + 1, i + 3, i + 2});
  }
}

void TovUtilsGeometry::CalcPolygonHighlightArea(std::span<const vec2> points, vec2 lightDirection, float width,
                                                std::vector<vec2>& vertices, std::vector<int>& triangles,
                                                std::vector<vec2>& uv) {
  vertices.clear();
  triangles.clear();
  uv.clear();
  const std::size_t n = points.size();
  const std::optional<vec2> axis = UnitOf(lightDirection);
  if (n < 3 || !axis) return;
  // Only the rotation matters here, so the origin stays at zero. The unit axis keeps width in the
  // input's own units.
  const LineFrame frame{vec2(0.0f), *axis};
  std::vector<vec2> local;
  local.reserve(n);
  for (const vec2& p : points) local.push_back(frame.ToLocal(p));
  for (std::size_t j = 0; j < n; ++j) {
    const vec2 lj = local[j];
    const vec2 ll = local[(j + 1) % n];
    // An edge faces against the light when just behind its middle lies outside.
    if (IsPointInPoly2D((lj + ll) * 0.5f + vec2(-0.001f, 0.0f), local)) continue;
    const int o = static_cast<int>(vertices.size());
    for (const vec2& corner : {ll, lj, lj - vec2(width, 0.0f), ll - vec2(width, 0.0f)}) {
      vertices.push_back(frame.ToPlane(corner));
    }
    // The first two corners lie on the polygon's edge and get v 0; the two moved back by width get
    // v 1.
    uv.insert(uv.end(), {vec2(0.5f, 0.0f), vec2(0.5f, 0.0f), vec2(0.5f, 1.0f), vec2(0.5f, 1.0f)});
    triangles.insert(triangles.end(), {o, o + 1, o + 2, o, o + 2, o + 3});
  }
}
