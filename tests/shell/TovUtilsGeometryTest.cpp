/*
 * Checks the plane geometry helpers on small outlines whose results can be worked out by hand:
 * measures, intersections, curves, triangulation, cutting and the meshes built around an outline.
 * Outlines are open lists, with the last point joined to the first, and run counter-clockwise with
 * y up; sides and offsets depend on that direction. Functions that fill output lists are called
 * again with lists still holding earlier results, so they must clear them even when they fail.
 * Triangle lists hold three vertex indices for each triangle.
 */
#include "shell/TovUtilsGeometry.h"

#include <glm/geometric.hpp>
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <vector>

namespace {

using G = TovUtilsGeometry;
using glm::vec2;
using glm::vec3;
using Points = std::vector<vec2>;

// Areas to check against: 1 for the unit square, 4 for the larger one, 2 + 1 = 3 for the L and 3 +
// 2 + 2 = 7 for the U, whose base is 3 by 1 and whose arms are 1 by 2.
const Points kUnitSquare = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
const Points kSquare2 = {{0, 0}, {2, 0}, {2, 2}, {0, 2}};
const Points kLHexagon = {{0, 0}, {2, 0}, {2, 1}, {1, 1}, {1, 2}, {0, 2}};
// A U open at the top: arms 0..1 and 2..3 wide, reaching from y = 1 to y = 3.
const Points kU = {{0, 0}, {3, 0}, {3, 3}, {2, 3}, {2, 1}, {1, 1}, {1, 3}, {0, 3}};

// Computes the area independently of the class under test, by cross products of neighbouring
// points; the modulo closes the ring and fabs drops the sign of the winding. For the L the
// products sum to 6, so the area is 3.
float ShoelaceArea(const Points& p) {
  float twice = 0;
  for (std::size_t i = 0; i < p.size(); ++i) {
    const vec2 next = p[(i + 1) % p.size()];
    twice += p[i].x * next.y - next.x * p[i].y;
  }
  return std::fabs(twice) * 0.5f;
}

void ExpectNear(vec2 actual, vec2 expected, const char* what = "") {
  EXPECT_NEAR(actual.x, expected.x, 1e-5f) << what;
  EXPECT_NEAR(actual.y, expected.y, 1e-5f) << what;
}

// Adds up the triangles of an index list whose length must be a multiple of three. A total equal
// to the outline's area, together with the right number of triangles, is the test's evidence of
// full cover. The third corner is lifted to a vec3 because the area function takes one there.
float TriangulatedArea(const Points& p, const std::vector<int>& triangles) {
  float area = 0;
  for (std::size_t i = 0; i < triangles.size(); i += 3) {
    area += G::CalcTriangleArea2D(p[triangles[i]], p[triangles[i + 1]], vec3(p[triangles[i + 2]], 0));
  }
  return area;
}

TEST(TovUtilsGeometry, MeasuresAndSides) {
  struct AngleCase {
    vec2 from, to;
    float degrees;
  };
  // Angles are signed, counter-clockwise positive, and do not depend on length: (2, 0) to (1, 1)
  // is 45. Opposite vectors give -180 and not 180, and a zero vector on either side gives 0.
  for (const AngleCase& c : std::initializer_list<AngleCase>{
           {{1, 0}, {0, 1}, 90}, {{1, 0}, {0, -1}, -90}, {{2, 0}, {1, 1}, 45}, {{0, 1}, {1, 0}, -90},
           {{1, 0}, {-1, 0}, -180}, {{0, 0}, {1, 0}, 0}, {{1, 0}, {0, 0}, 0}}) {
    EXPECT_NEAR(G::CalcIncludedAngle2D(c.from, c.to), c.degrees, 1e-4f) << c.from.x << "," << c.from.y;
  }
  EXPECT_EQ(G::IsPointOnLine2D({1, 1}, {0, 0}, {2, 2}), 0.0f);
  // A negative product means that the two points get opposite signs, without fixing which side is
  // the positive one.
  EXPECT_LT(G::IsPointOnLine2D({0, 1}, {0, 0}, {2, 2}) * G::IsPointOnLine2D({1, 0}, {0, 0}, {2, 2}), 0.0f);
  // The cross product of the first two points as seen from the third: 1 * 1 - 0 * 0 = 1.
  EXPECT_EQ(G::mult({1, 0}, {0, 1}, {0, 0}), 1.0);
  // Base 2 and height 2 give 2; the z of 5 must not count.
  EXPECT_EQ(G::CalcTriangleArea2D({0, 0}, {2, 0}, {0, 2, 5}), 2.0f);
  EXPECT_EQ(G::CalcPolygonArea2D(Points{{0, 0}, {1, 0}}), 0.0f);
  EXPECT_FLOAT_EQ(G::CalcPolygonArea2D(kLHexagon), 3.0f);
  EXPECT_FLOAT_EQ(G::CalcPolygonArea2D(kU), 7.0f);
}

// A ray to the right from (0.5, 1.5) crosses one edge of the L, an odd count, so the point is
// inside. From (1.5, 1.5) in the notch it crosses none. Lists of fewer than three points contain
// nothing.
TEST(TovUtilsGeometry, PointInPolygonByEvenOddRule) {
  EXPECT_TRUE(G::IsPointInPoly2D({0.5f, 0.5f}, kUnitSquare));
  EXPECT_FALSE(G::IsPointInPoly2D({2, 0.5f}, kUnitSquare));
  EXPECT_TRUE(G::IsPointInPoly2D({0.5f, 1.5f}, kLHexagon));
  EXPECT_FALSE(G::IsPointInPoly2D({1.5f, 1.5f}, kLHexagon)) << "the notch of the L";
  EXPECT_FALSE(G::IsPointInPoly2D({0, 0}, Points{}));
  EXPECT_FALSE(G::IsPointInPoly2D({0.5f, 0}, Points{{0, 0}, {1, 0}}));
}

TEST(TovUtilsGeometry, SegmentIntersection) {
  struct Case {
    const char* name;
    vec2 a, b, c, d;
    bool expected;
  };
  // The parallel pair has overlapping bounding boxes, so a box test alone would wrongly accept it,
  // while the collinear pair can be accepted only by its shared stretch from x = 1 to 2. A
  // zero-length segment meets nothing, even when it lies on the other one.
  for (const Case& c : std::initializer_list<Case>{
           {"crossing diagonals", {0, 0}, {2, 2}, {0, 2}, {2, 0}, true},
           {"touching at end points", {0, 0}, {1, 1}, {1, 1}, {2, 0}, true},
           {"end on the other's middle", {0, 0}, {2, 0}, {1, 0}, {1, 5}, true},
           {"collinear overlapping", {0, 0}, {2, 0}, {1, 0}, {3, 0}, true},
           {"parallel, boxes overlap", {0, 0}, {2, 2}, {1, 0}, {3, 2}, false},
           {"one short of crossing", {0, 0}, {1, 0}, {2, -1}, {2, 1}, false},
           {"zero-length on the other", {1, 0}, {1, 0}, {0, 0}, {2, 0}, false},
       }) {
    EXPECT_EQ(G::IsLineSegmentIntersect(c.a, c.b, c.c, c.d), c.expected) << c.name;
    // The answer must not depend on which segment is given first.
    EXPECT_EQ(G::IsLineSegmentIntersect(c.c, c.d, c.a, c.b), c.expected) << c.name << " swapped";
  }
}

TEST(TovUtilsGeometry, LineIntersectionAndClosestPoint) {
  ExpectNear(G::CalcLineIntersection2D({0, 0}, {1, 1}, {0, 1}, {1, 0}), {0.5f, 0.5f});
  ExpectNear(G::CalcLineIntersection2D({0, 0}, {4, 0}, {1, -1}, {1, 5}), {1, 0});
  const vec2 parallel = G::CalcLineIntersection2D({0, 0}, {1, 0}, {0, 1}, {1, 1});
  // Parallel lines have no common point and give NaN in both coordinates. Callers must test with
  // isnan, since NaN compares unequal even to itself.
  EXPECT_TRUE(std::isnan(parallel.x) && std::isnan(parallel.y));

  struct Case {
    vec2 point, start, end;
    bool found;
    vec2 foot;
    float d;
  };
  // The distance is signed: positive left of the direction from start to end, so (1, 1) gives 1
  // and (1, -2) gives -2. A foot counts only strictly between the ends: for (3, 1) it would lie
  // past the end, and for (0, 1) it falls exactly on the start, so both give false.
  for (const Case& c : std::initializer_list<Case>{
           {{1, 1}, {0, 0}, {2, 0}, true, {1, 0}, 1},
           {{1, -2}, {0, 0}, {2, 0}, true, {1, 0}, -2},
           {{0, 2}, {0, 0}, {2, 2}, true, {1, 1}, std::numbers::sqrt2_v<float>},
           {{3, 1}, {0, 0}, {2, 0}, false, {0, 0}, 0},
           {{0, 1}, {0, 0}, {2, 0}, false, {0, 0}, 0},
           {{1, 1}, {1, 0}, {1, 0}, false, {0, 0}, 0},
       }) {
    // Starting from 9 shows that a miss writes zeros to both outputs and does not leave them as
    // they were.
    vec2 foot(9);
    float d = 9;
    EXPECT_EQ(G::ClosestPointOnLine2D(c.point, c.start, c.end, foot, d), c.found) << c.point.x << "," << c.point.y;
    ExpectNear(foot, c.foot);
    EXPECT_NEAR(d, c.d, 1e-5f);
  }
}

TEST(TovUtilsGeometry, BezierCurves) {
  // Precision 2 means two steps and so three points. At t = 0.5 the weights are 0.25, 0.5 and
  // 0.25, which gives (1, 1).
  const Points arch = G::BezierCurveWithArray(2, Points{{0, 0}, {1, 2}, {2, 0}});
  ASSERT_EQ(arch.size(), 3u);
  ExpectNear(arch[0], {0, 0});
  ExpectNear(arch[1], {1, 1});
  ExpectNear(arch[2], {2, 0});
  EXPECT_EQ(G::BezierCurve(2, Points{{0, 0}, {1, 2}, {2, 0}}), arch);

  // Two control points give a straight line; the first of four steps lies a quarter of the way
  // along, at (1, 2).
  const Points line = G::BezierCurveWithArray(4, Points{{0, 0}, {4, 8}});
  ASSERT_EQ(line.size(), 5u);
  ExpectNear(line[1], {1, 2});
  EXPECT_EQ(G::BezierCurveWithArray(0, Points{{0, 0}, {4, 8}}).size(), 2u) << "precision at least 1";
  EXPECT_TRUE(G::BezierCurveWithArray(5, Points{}).empty());
  // A single control point comes back once, not as six equal points.
  EXPECT_EQ(G::BezierCurveWithArray(5, Points{{3, 4}}), (Points{{3, 4}}));
}

TEST(TovUtilsGeometry, SmoothingReplacesEveryCornerByACurve) {
  const Points triangle = {{0, 0}, {4, 0}, {0, 2}};
  const std::vector<vec3> smooth = G::SmoothingPolygon2D(triangle, 0.5f, 4, false);
  // Three corners times precision + 1 points: indices 0 to 4 belong to the first corner, and index
  // 4 is the end of its curve.
  ASSERT_EQ(smooth.size(), 15u);
  // The first corner runs from a quarter of the way to its previous vertex to
  // a quarter of the way to its next one.
  EXPECT_EQ(smooth[0], vec3(0, 0.5f, 0));
  EXPECT_EQ(smooth[4], vec3(1, 0, 0));
  // Amounts above 1 are held at 1, where neighbouring curves meet in the middle of their edge.
  EXPECT_EQ(G::SmoothingPolygon2D(triangle, 5.0f, 4, false), G::SmoothingPolygon2D(triangle, 1.0f, 4, false));

  const std::vector<vec3> even = G::SmoothingPolygon2D(triangle, 0.5f, 4, true);
  EXPECT_EQ(even[0], vec3(0, 0.5f, 0));
  // The first corner's cuts are 0.5 along the edge of length 2 and 1 along the edge of length 4.
  // The even mode uses 0.5 for both, moving this end from (1, 0) to (0.5, 0).
  EXPECT_EQ(even[4], vec3(0.5f, 0, 0)) << "pulled in to the shorter distance";
  // The repeated point makes an edge of length zero, whose direction cannot be found by dividing
  // by its length. The sum x + y is finite only if neither part is NaN or infinite.
  const Points withRepeat = {{0, 0}, {0, 0}, {4, 0}, {0, 2}};
  for (const vec3& p : G::SmoothingPolygon2D(withRepeat, 0.5f, 2, true)) EXPECT_TRUE(std::isfinite(p.x + p.y));
  EXPECT_TRUE(G::SmoothingPolygon2D(Points{{0, 0}, {1, 1}}, 0.5f, 4, false).empty());
}

TEST(TovUtilsGeometry, OptimizeDropsNearlyCollinearVertices) {
  const Points square = {{0, 0}, {1, 0}, {2, 0}, {2, 2}, {0, 2}};
  EXPECT_EQ(G::OptimizePolygon2D(square, 0.01f), (Points{{0, 0}, {2, 0}, {2, 2}, {0, 2}}));
  // A threshold of 0 removes nothing, not even (1, 0), which lies exactly on its edge.
  EXPECT_EQ(G::OptimizePolygon2D(square, 0.0f), square);
  // Removing the first vertex stops the walk; the result starts where it stopped.
  const Points firstOnEdge = {{1, 0}, {2, 0}, {2, 2}, {0, 2}, {0, 0}};
  EXPECT_EQ(G::OptimizePolygon2D(firstOnEdge, 0.01f), (Points{{0, 0}, {2, 0}, {2, 2}, {0, 2}}));
  // So high a threshold leaves too few vertices for a polygon, and the result is then empty, as it
  // is for an input of two points.
  EXPECT_TRUE(G::OptimizePolygon2D(square, 100.0f).empty());
  EXPECT_TRUE(G::OptimizePolygon2D(Points{{0, 0}, {1, 0}}, 0.0f).empty());
}

TEST(TovUtilsGeometry, TriangulationCoversThePolygonExactly) {
  std::vector<int> triangles;
  ASSERT_TRUE(G::Polygon2Triangles2D(kUnitSquare, triangles));
  // The exact list pins down the order of cutting too: the corner at vertex 0 goes first, leaving
  // 1, 2, 3.
  EXPECT_EQ(triangles, (std::vector<int>{0, 1, 3, 1, 2, 3}));
  // The corner at (0, 0) holds (2, 0), so the ring is split along that diagonal.
  const Points arrow = {{0, 0}, {4, -2}, {2, 0}, {4, 2}};
  ASSERT_TRUE(G::Polygon2Triangles2D(arrow, triangles));
  EXPECT_EQ(triangles, (std::vector<int>{0, 1, 2, 0, 2, 3}));

  Points star;
  // Radii alternate between 1 and 0.4, so the inner points are reflex corners, which must not be
  // cut off as ears.
  for (int i = 0; i < 10; ++i) {
    const float angle = std::numbers::pi_v<float> * static_cast<float>(i) / 5;
    const float radius = i % 2 == 0 ? 1.0f : 0.4f;
    star.emplace_back(radius * std::cos(angle), radius * std::sin(angle));
  }
  Points circle;
  for (int i = 0; i < 1000; ++i) {
    const float angle = 2 * std::numbers::pi_v<float> * static_cast<float>(i) / 1000;
    circle.emplace_back(std::cos(angle), std::sin(angle));
  }
  for (const Points& polygon : {kLHexagon, kU, star, circle}) {
    ASSERT_TRUE(G::Polygon2Triangles2D(polygon, triangles));
    // A simple polygon of n vertices splits into n - 2 triangles: 4 for the L, 6 for the U, 8 for
    // the star and 998 for the circle.
    EXPECT_EQ(triangles.size(), 3 * (polygon.size() - 2));
    EXPECT_NEAR(TriangulatedArea(polygon, triangles), ShoelaceArea(polygon), 1e-4f) << polygon.size();
  }

  std::vector<vec3> raised;
  // The vec3 form works on x and y, so lifting the outline to z = 7 must give the same indices.
  for (const vec2& p : kLHexagon) raised.emplace_back(p, 7.0f);
  std::vector<int> fromRaised;
  ASSERT_TRUE(G::Polygon2Triangles2D(raised, fromRaised));
  ASSERT_TRUE(G::Polygon2Triangles2D(kLHexagon, triangles));
  EXPECT_EQ(fromRaised, triangles);
}

TEST(TovUtilsGeometry, TriangulationOfDegenerateOutlinesEnds) {
  // Filled beforehand, to show that a failing call empties the list.
  std::vector<int> triangles{1, 2, 3};
  EXPECT_FALSE(G::Polygon2Triangles2D(Points{{0, 0}, {1, 1}}, triangles));
  EXPECT_TRUE(triangles.empty());
  EXPECT_FALSE(G::Polygon2Triangles2D(std::vector<vec3>{{0, 0, 0}}, triangles));

  const Points collinear = {{0, 0}, {1, 0}, {2, 0}, {3, 0}, {4, 0}};
  ASSERT_TRUE(G::Polygon2Triangles2D(collinear, triangles));
  // Five points still give three triangles, although they are flat. With no proper corner to find,
  // the search must fall back on flat ones or it would not end.
  EXPECT_EQ(triangles.size(), 9u);
  EXPECT_EQ(TriangulatedArea(collinear, triangles), 0.0f);

  Points doubled;
  for (const vec2& p : kUnitSquare) doubled.insert(doubled.end(), {p, p});
  ASSERT_TRUE(G::Polygon2Triangles2D(doubled, triangles));
  // Eight points, each corner twice, give six triangles; the flat ones add nothing and the area
  // stays 1.
  EXPECT_EQ(triangles.size(), 18u);
  EXPECT_NEAR(TriangulatedArea(doubled, triangles), 1.0f, 1e-6f);
}

TEST(TovUtilsGeometry, CuttingAlongASegment) {
  std::vector<G::PolygonPointSet> pieces;
  ASSERT_TRUE(G::CutPolygon2D({-1, 1}, {3, 1}, kSquare2, pieces));
  ASSERT_EQ(pieces.size(), 2u);
  // The cut runs to the right at y = 1, so Side -1 is the part below, right of its direction, and
  // 1 the part above. Both pieces begin at the entry point (0, 1) and keep the outline's winding.
  EXPECT_EQ(pieces[0].Side, -1);
  EXPECT_EQ(pieces[0].Points, (Points{{0, 1}, {0, 0}, {2, 0}, {2, 1}}));
  EXPECT_EQ(pieces[1].Side, 1);
  EXPECT_EQ(pieces[1].Points, (Points{{0, 1}, {2, 1}, {2, 2}, {0, 2}}));

  // Through both arms of the U: the two arm tops above, the rest below.
  ASSERT_TRUE(G::CutPolygon2D({-1, 2}, {4, 2}, kU, pieces));
  ASSERT_EQ(pieces.size(), 3u);
  int above = 0;
  for (const auto& piece : pieces) {
    const float area = G::CalcPolygonArea2D(piece.Points);
    // Each arm top is 1 by 1, and the rest is 7 - 2 = 5.
    EXPECT_FLOAT_EQ(area, piece.Side == 1 ? 1.0f : 5.0f);
    above += piece.Side == 1;
  }
  EXPECT_EQ(above, 2);

  struct Miss {
    const char* name;
    vec2 start, end;
  };
  // A cut must cross the outline fully, starting and ending outside it. The list still holds the
  // last result when the loop begins, so the empty check also covers clearing.
  for (const Miss& m : std::initializer_list<Miss>{{"passes beside", {-1, -1}, {3, -1}},
                                                   {"starts inside", {1, 1}, {3, 1}},
                                                   {"ends inside", {-1, 1}, {1, 1}},
                                                   {"zero length", {1, 1}, {1, 1}}}) {
    EXPECT_FALSE(G::CutPolygon2D(m.start, m.end, kSquare2, pieces)) << m.name;
    EXPECT_TRUE(pieces.empty()) << m.name;
  }
  EXPECT_FALSE(G::CutPolygon2D({-1, 0.5f}, {3, 0.5f}, Points{{0, 0}, {1, 1}}, pieces));
}

TEST(TovUtilsGeometry, CuttingOutAStrip) {
  std::vector<G::PolygonPointSet> pieces;
  ASSERT_TRUE(G::CutPolygon2D({-1, 1}, {3, 1}, 0.5f, 0.0f, kSquare2, pieces));
  ASSERT_EQ(pieces.size(), 2u);
  EXPECT_EQ(pieces[0].Side, 1);
  EXPECT_EQ(pieces[1].Side, -1);
  // The strip of width 0.5 is centred on the cut, with edges at y = 0.75 and 1.25. Each remaining
  // piece is 2 by 0.75, and the one left of the cut comes first.
  EXPECT_FLOAT_EQ(G::CalcPolygonArea2D(pieces[0].Points), 1.5f);
  EXPECT_FLOAT_EQ(G::CalcPolygonArea2D(pieces[1].Points), 1.5f);

  // Both pieces measure exactly 1.5, so neither is larger than the limit. The call still returns
  // true: the cut worked, and true does not promise any pieces.
  ASSERT_TRUE(G::CutPolygon2D({-1, 1}, {3, 1}, 0.5f, 1.5f, kSquare2, pieces));
  EXPECT_TRUE(pieces.empty()) << "pieces must be larger than minArea";
  ASSERT_TRUE(G::CutPolygon2D({-1, 1.5f}, {3, 1.5f}, 0.5f, 0.0f, kSquare2, pieces));
  ASSERT_EQ(pieces.size(), 2u);
  // The strip reaches from 1.25 to 1.75, leaving 2 * 0.25 above and 2 * 1.25 below.
  EXPECT_FLOAT_EQ(G::CalcPolygonArea2D(pieces[0].Points), 0.5f);
  EXPECT_FLOAT_EQ(G::CalcPolygonArea2D(pieces[1].Points), 2.5f);
  // The left edge would lie at 1.9 + 0.25 = 2.15, above the square. One missing edge fails the
  // whole cut, although the right one at 1.65 would cross.
  EXPECT_FALSE(G::CutPolygon2D({-1, 1.9f}, {3, 1.9f}, 0.5f, 0.0f, kSquare2, pieces)) << "left edge misses";
  EXPECT_TRUE(pieces.empty());
}

TEST(TovUtilsGeometry, MitrePointsOfThreePoints) {
  struct Case {
    const char* name;
    Points points;
    vec2 up, down;
  };
  // Width 2 puts the borders 1 to either side. At the right angle the left borders y = 1 and x = 1
  // meet in (1, 1), the right ones y = -1 and x = 3 in (3, -1). Straight on, the borders are
  // parallel and have no single crossing, so the points lie straight above and below the middle
  // one. A repeated first point leaves the second segment to set the direction.
  for (const Case& c : std::initializer_list<Case>{
           {"right angle", {{0, 0}, {2, 0}, {2, 2}}, {1, 1}, {3, -1}},
           {"straight on", {{0, 0}, {1, 0}, {2, 0}}, {1, 1}, {1, -1}},
           {"repeated first point", {{0, 0}, {0, 0}, {2, 0}}, {0, 1}, {0, -1}},
           {"two points", {{0, 0}, {1, 0}}, {0, 0}, {0, 0}},
       }) {
    vec2 up(9), down(9);
    G::CalcThreePointsIntersection2D(2.0f, up, down, c.points);
    ExpectNear(up, c.up, c.name);
    ExpectNear(down, c.down, c.name);
  }
}

TEST(TovUtilsGeometry, OutlineBorderBand) {
  Points vertices, uvs;
  std::vector<int> triangles;
  ASSERT_TRUE(G::CalcPolygonOutlineBorder2D(kSquare2, 1.0f, vertices, uvs, triangles, false));
  // Each corner gives a pair, the inner point first for this winding and then the outer one. A
  // band of width 1 puts them half a unit to either side of both edges.
  ASSERT_EQ(vertices.size(), 8u);
  ExpectNear(vertices[0], {0.5f, 0.5f});
  ExpectNear(vertices[1], {-0.5f, -0.5f});
  ExpectNear(vertices[2], {1.5f, 0.5f});
  EXPECT_EQ(uvs[0], vec2(0.5f, 1));
  EXPECT_EQ(uvs[1], vec2(0.5f, 0));
  // Two triangles for each side join neighbouring pairs; the last six indices close the ring from
  // pair 6, 7 back to pair 0, 1.
  EXPECT_EQ(triangles, (std::vector<int>{0, 1, 2, 1, 2, 3, 2, 3, 4, 3, 4, 5, 4, 5, 6, 5, 6, 7, 0, 1, 6, 1, 7, 6}));

  ASSERT_TRUE(G::CalcPolygonOutlineBorder2D(kSquare2, 1.0f, vertices, uvs, triangles, true));
  // Here each side has four vertices of its own, because a shared corner could not carry two
  // values of u. The inner point (1.5, 0.5) has 1.5 as the end of the first side and 2 + 0.5 = 2.5
  // as the start of the second.
  ASSERT_EQ(vertices.size(), 16u);
  ASSERT_EQ(triangles.size(), 24u);
  EXPECT_EQ(std::vector<int>(triangles.end() - 6, triangles.end()), (std::vector<int>{12, 13, 14, 13, 14, 15}));
  // u runs along the outline: local x in the segment plus the length before it.
  const float expectedU[] = {0.5f, -0.5f, 1.5f, 2.5f, 2.5f, 1.5f};
  for (int i = 0; i < 6; ++i) EXPECT_NEAR(uvs[i].x, expectedU[i], 1e-5f) << i;
  EXPECT_NEAR(uvs[12].x, 6.5f, 1e-5f) << "the closing segment starts after three sides";
  EXPECT_EQ(uvs[12].y, 1.0f);
  EXPECT_EQ(uvs[13].y, 0.0f);

  const Points withStraightVertex = {{0, 0}, {1, 0}, {2, 0}, {2, 2}, {0, 2}};
  ASSERT_TRUE(G::CalcPolygonOutlineBorder2D(withStraightVertex, 1.0f, vertices, uvs, triangles, false));
  // At a vertex on a straight edge the offset lines are parallel, so the pair must come from the
  // edge's normal and not from a crossing.
  ExpectNear(vertices[2], {1, 0.5f});
  ExpectNear(vertices[3], {1, -0.5f});

  EXPECT_FALSE(G::CalcPolygonOutlineBorder2D(Points{{0, 0}, {1, 0}}, 1.0f, vertices, uvs, triangles, true));
  EXPECT_TRUE(vertices.empty() && uvs.empty() && triangles.empty());
}

TEST(TovUtilsGeometry, OutlineOfSquaresAndEdgeQuads) {
  const std::vector<vec3> polygon = {{0, 0, 1}, {2, 0, 1}, {2, 2, 1}, {2, 2, 1}};
  std::vector<vec3> vertices;
  Points uvs;
  std::vector<int> triangles;
  G::CalcPolygonOutline(polygon, 0.5f, vertices, uvs, triangles);
  // Four points give four squares and four edges, at four vertices each: 32 vertices and 8 * 6 =
  // 48 indices. Squares fill vertices 0 to 15 and indices 0 to 23, and the edge quads follow. The
  // size 0.5 is half a square's side.
  ASSERT_EQ(vertices.size(), 32u);
  ASSERT_EQ(uvs.size(), 32u);
  ASSERT_EQ(triangles.size(), 48u);
  EXPECT_EQ(vertices[0], vec3(-0.5f, -0.5f, 0));
  EXPECT_EQ(vertices[2], vec3(0.5f, 0.5f, 0));
  EXPECT_EQ(uvs[2], vec2(1, 1));
  EXPECT_EQ(std::vector<int>(triangles.begin(), triangles.begin() + 6), (std::vector<int>{0, 2, 1, 0, 3, 2}));
  // The first edge's quad, z kept.
  EXPECT_EQ(vertices[16], vec3(0, 0.5f, 1));
  EXPECT_EQ(vertices[17], vec3(2, 0.5f, 1));
  EXPECT_EQ(vertices[18], vec3(0, -0.5f, 1));
  EXPECT_EQ(uvs[16], vec2(0.5f, 1));
  EXPECT_EQ(std::vector<int>(triangles.begin() + 24, triangles.begin() + 30),
            (std::vector<int>{16, 17, 18, 17, 19, 18}));
  // The repeated point's edge collapses onto it.
  EXPECT_EQ(vertices[24], vec3(2, 2, 1));
  EXPECT_EQ(vertices[27], vec3(2, 2, 1));

  G::CalcPolygonOutline(std::vector<vec3>{{0, 0, 0}, {1, 0, 0}}, 0.5f, vertices, uvs, triangles);
  EXPECT_TRUE(vertices.empty() && uvs.empty() && triangles.empty());
}

TEST(TovUtilsGeometry, HighlightOnEdgesFacingAgainstTheLight) {
  const Points diamond = {{0, -1}, {1, 0}, {0, 1}, {-1, 0}};
  Points vertices, uv;
  std::vector<int> triangles;
  G::CalcPolygonHighlightArea(diamond, {1, 0}, 0.5f, vertices, triangles, uv);
  ASSERT_EQ(vertices.size(), 8u);
  // Light along +x picks the two edges on the left. Each quad takes the edge's end, its start,
  // then both moved by 0.5 against the light: (0, 1) becomes (-0.5, 1). In the uv, v is 0 on the
  // edge and 1 on the moved side.
  const vec2 firstQuad[] = {{-1, 0}, {0, 1}, {-0.5f, 1}, {-1.5f, 0}};
  for (int i = 0; i < 4; ++i) ExpectNear(vertices[i], firstQuad[i]);
  EXPECT_EQ(triangles, (std::vector<int>{0, 1, 2, 0, 2, 3, 4, 5, 6, 4, 6, 7}));
  EXPECT_EQ(uv[0], vec2(0.5f, 0));
  EXPECT_EQ(uv[3], vec2(0.5f, 1));

  // Light from below: the lower edges, the quads reaching down.
  G::CalcPolygonHighlightArea(diamond, {0, 2}, 0.5f, vertices, triangles, uv);
  ASSERT_EQ(vertices.size(), 8u);
  const vec2 lowerQuad[] = {{1, 0}, {0, -1}, {0, -1.5f}, {1, -0.5f}};
  for (int i = 0; i < 4; ++i) ExpectNear(vertices[i], lowerQuad[i]);

  // A zero direction faces no edge, and the earlier results must be cleared.
  G::CalcPolygonHighlightArea(diamond, {0, 0}, 0.5f, vertices, triangles, uv);
  EXPECT_TRUE(vertices.empty() && triangles.empty() && uv.empty());
}

}  // namespace
