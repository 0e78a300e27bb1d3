#pragma once
// Points and rectangles in cell coordinates. A rectangle runs from its top left corner `a`
// to its bottom right corner `b`, which lies just outside it.

#include <algorithm>

namespace korvant {

struct Point {
  int x = 0;
  int y = 0;
  friend Point operator+(Point p, Point q) { return {p.x + q.x, p.y + q.y}; }
  friend Point operator-(Point p, Point q) { return {p.x - q.x, p.y - q.y}; }
  friend bool operator==(const Point&, const Point&) = default;
};

struct Rect {
  Point a;
  Point b;

  Rect() = default;
  Rect(int ax, int ay, int bx, int by) : a{ax, ay}, b{bx, by} {}
  Rect(Point top_left, Point bottom_right) : a(top_left), b(bottom_right) {}

  int Width() const { return b.x - a.x; }
  int Height() const { return b.y - a.y; }
  bool Empty() const { return a.x >= b.x || a.y >= b.y; }
  bool Contains(Point p) const { return p.x >= a.x && p.x < b.x && p.y >= a.y && p.y < b.y; }

  Rect& Move(int dx, int dy) {
    a.x += dx; a.y += dy; b.x += dx; b.y += dy;
    return *this;
  }
  Rect& Grow(int dx, int dy) {
    a.x -= dx; a.y -= dy; b.x += dx; b.y += dy;
    return *this;
  }
  Rect Intersect(const Rect& other) const {
    return Rect(std::max(a.x, other.a.x), std::max(a.y, other.a.y),
                std::min(b.x, other.b.x), std::min(b.y, other.b.y));
  }
  friend bool operator==(const Rect&, const Rect&) = default;
};

}  // namespace korvant
