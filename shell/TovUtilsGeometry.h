#pragma once
// Plane geometry in the xy plane: measures and tests on points, segments and
// polygons, triangulation, polygon cutting, curve and corner smoothing, point
// reduction and mesh builders for outlines and highlights. Pure static functions.
//
// Points are (x, y); a 3-float input drops its z, a 3-float output has z 0
// unless said otherwise. Polygons are closed implicitly (the last vertex joins
// the first). The left of a direction d is (-d.y, d.x). Angles are in degrees.
// Degenerate input (a polygon of fewer than three points, a zero-length
// segment or direction) gives each function's empty or "no result" value.
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include <span>
#include <vector>

class TovUtilsGeometry {
 public:
  // Ring records of the polygon operations. Links are indices into the pool of
  // records of one call (-1 for none) rather than pointers, so a ring that is
  // split or shortened never dangles.
  struct PtIndex {
    int index = 0;  // vertex index in the input polygon
    int next = -1;
    int prev = -1;
  };
  struct Vector2Node {
    glm::vec2 point{0.0f};
    int next = -1;
  };
  struct PolygonCutPoint {
    glm::vec2 pos{0.0f};
    glm::vec2 invPos{0.0f};  // the point in the cut line's local frame
    int next = -1;
    int prev = -1;
  };
  struct PolygonPointSet {
    std::vector<glm::vec2> Points;  // one closed polygon
    int Side = 0;                   // +1 left of the cut, -1 right, 0 undecided
  };

  // The angle from one vector to the other, positive counter-clockwise, in
  // [-180, 180]; 0 when either vector is zero.
  static float CalcIncludedAngle2D(glm::vec2 from, glm::vec2 to);
  // 0 when p is on the line through start and end; the sign tells the side.
  static float IsPointOnLine2D(glm::vec2 p, glm::vec2 start, glm::vec2 end);
  // The cross product of a - c and b - c, computed in float.
  static double mult(glm::vec2 a, glm::vec2 b, glm::vec2 c);
  static float CalcTriangleArea2D(glm::vec2 p1, glm::vec2 p2, glm::vec3 p3);
  // The sum of the areas of the polygon's triangulation.
  static float CalcPolygonArea2D(std::span<const glm::vec2> points);
  // Even-odd rule.
  static bool IsPointInPoly2D(glm::vec2 point, std::span<const glm::vec2> poly);
  // Touching counts; a zero-length segment intersects nothing.
  static bool IsLineSegmentIntersect(glm::vec2 aa, glm::vec2 bb, glm::vec2 cc, glm::vec2 dd);
  // The intersection of the infinite lines p1-p2 and p3-p4; NaN for parallel
  // or degenerate lines.
  static glm::vec2 CalcLineIntersection2D(glm::vec2 p1, glm::vec2 p2, glm::vec2 p3, glm::vec2 p4);
  // When the foot of point lies strictly between start and end: the foot, the
  // signed distance (positive to the left) and true; else (0, 0), 0 and false.
  static bool ClosestPointOnLine2D(glm::vec2 point, glm::vec2 start, glm::vec2 end, glm::vec2& retPoint, float& d);

  // precision + 1 points of the Bézier curve of the control points.
  static std::vector<glm::vec2> BezierCurve(int precision, std::span<const glm::vec2> points);
  static std::vector<glm::vec2> BezierCurveWithArray(int precision, std::span<const glm::vec2> points);
  // Every corner replaced by a quadratic curve of precision + 1 points.
  static std::vector<glm::vec3> SmoothingPolygon2D(std::span<const glm::vec2> points, float range, int precision,
                                                   bool cornerEquidistance);
  // Removes each vertex whose triangle with its neighbours has an area below
  // optimization; empty when nothing is left.
  static std::vector<glm::vec2> OptimizePolygon2D(std::span<const glm::vec2> inpoints, float optimization);
  // 3(n - 2) vertex indices; false and no indices with fewer than 3 points.
  // Costs O(n^2).
  static bool Polygon2Triangles2D(std::span<const glm::vec2> points, std::vector<int>& triangles);
  static bool Polygon2Triangles2D(std::span<const glm::vec3> points, std::vector<int>& triangles);
  // Cuts the polygon along the segment; true when at least one piece results.
  static bool CutPolygon2D(glm::vec2 start, glm::vec2 end, std::span<const glm::vec2> points,
                           std::vector<PolygonPointSet>& polygons);
  // Cuts out a strip of cutLineWidth centred on the segment: the pieces left of
  // it (Side +1), then those right of it (Side -1), each larger than minArea.
  static bool CutPolygon2D(glm::vec2 start, glm::vec2 end, float cutLineWidth, float minArea,
                           std::span<const glm::vec2> points, std::vector<PolygonPointSet>& polygons);
  // The mitre points at the middle of a three-point polyline for a band of the
  // given width; (0, 0) both unless there are exactly three points.
  static void CalcThreePointsIntersection2D(float width, glm::vec2& up, glm::vec2& down,
                                            std::span<const glm::vec2> threePoints);
  // A band mesh of the given width along the closed polyline; with calcUv each
  // segment gets its own four vertices and u runs along the outline's length.
  static bool CalcPolygonOutlineBorder2D(std::span<const glm::vec2> linePoints, float width,
                                         std::vector<glm::vec2>& borderPoints, std::vector<glm::vec2>& uvs,
                                         std::vector<int>& triangles, bool calcUv);
  // A square of side 2 × radius at every vertex and a quad along every edge.
  static void CalcPolygonOutline(std::span<const glm::vec3> polygonPoints, float radius,
                                 std::vector<glm::vec3>& borderPoints, std::vector<glm::vec2>& uvs,
                                 std::vector<int>& triangles);
  // A quad of the given width behind every edge that faces against the light.
  static void CalcPolygonHighlightArea(std::span<const glm::vec2> points, glm::vec2 lightDirection, float width,
                                       std::vector<glm::vec2>& vertices, std::vector<int>& triangles,
                                       std::vector<glm::vec2>& uv);

 private:
  // Triangulates the ring at entry, splitting it where a vertex lies inside the
  // corner being cut off. Works off an explicit stack, so large polygons cannot
  // exhaust the call stack.
  static void SplitPolygon2Triangles2D(std::vector<PtIndex>& ring, int entry, int size,
                                       std::span<const glm::vec2> points, std::vector<int>& triangles);
};
