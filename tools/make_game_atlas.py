#!/usr/bin/env python3
"""Writes the UI kit's sprite atlas: resources/UI/game.atlas and its texture
resources/UI/game_sheet.png. Every sprite is drawn here from simple shapes
(signed distances, so edges are smooth) and packed in shelves on a sheet whose
sides are powers of two. Run from the repository root; the output is
committed."""
import json
import math
import struct
import zlib

SHEET_WIDTH = 1024
PADDING = 2  # empty pixels between cells, so filtering never bleeds

# Colours.
WHITE = (255, 255, 255)
INK = (40, 34, 48)
GOLD = (255, 198, 26)
GOLD_DARK = (196, 128, 16)
GEM = (63, 216, 255)
GEM_DARK = (24, 120, 200)
GREEN = (72, 180, 90)
BUTTON_GREEN = (40, 136, 60)  # dark enough for a white label to read on it
BUTTON_GREY = (118, 118, 124)
RED = (200, 70, 60)
GREY = (150, 150, 150)
STEEL = (120, 130, 146)
STEEL_LIGHT = (190, 198, 210)
WATER = (70, 160, 240)
SKIN = (250, 208, 168)


# Signed distances: negative inside, in pixels.
def circle(cx, cy, r):
    return lambda x, y: math.hypot(x - cx, y - cy) - r


def ring(cx, cy, r, width):
    return lambda x, y: abs(math.hypot(x - cx, y - cy) - r) - width / 2


def ellipse(cx, cy, rx, ry):
    scale = min(rx, ry)
    return lambda x, y: (math.hypot((x - cx) / rx, (y - cy) / ry) - 1) * scale


def box(x0, y0, x1, y1, radius=0):
    cx, cy = (x0 + x1) / 2, (y0 + y1) / 2
    hx, hy = (x1 - x0) / 2 - radius, (y1 - y0) / 2 - radius

    def d(x, y):
        qx, qy = abs(x - cx) - hx, abs(y - cy) - hy
        return math.hypot(max(qx, 0), max(qy, 0)) + min(max(qx, qy), 0) - radius
    return d


def segment(ax, ay, bx, by, width):
    def d(x, y):
        px, py, vx, vy = x - ax, y - ay, bx - ax, by - ay
        t = max(0, min(1, (px * vx + py * vy) / (vx * vx + vy * vy)))
        return math.hypot(px - vx * t, py - vy * t) - width / 2
    return d


def polygon(points):
    edges = list(zip(points, points[1:] + points[:1]))

    def d(x, y):
        inside = False
        best = float("inf")
        for (ax, ay), (bx, by) in edges:
            if (ay > y) != (by > y) and x < ax + (y - ay) * (bx - ax) / (by - ay):
                inside = not inside
            vx, vy = bx - ax, by - ay
            t = max(0, min(1, ((x - ax) * vx + (y - ay) * vy) / (vx * vx + vy * vy)))
            best = min(best, math.hypot(x - ax - vx * t, y - ay - vy * t))
        return -best if inside else best
    return d


def star(cx, cy, outer, inner, points=5):
    corners = []
    for i in range(points * 2):
        r = outer if i % 2 == 0 else inner
        a = math.pi * i / points - math.pi / 2
        corners.append((cx + r * math.cos(a), cy + r * math.sin(a)))
    return polygon(corners)


def union(*shapes):
    return lambda x, y: min(s(x, y) for s in shapes)


def cut(shape, hole):
    return lambda x, y: max(shape(x, y), -hole(x, y))


def grow(shape, by):
    return lambda x, y: shape(x, y) - by


class Canvas:
    def __init__(self, width, height):
        self.width, self.height = width, height
        self.pixels = [[0.0, 0.0, 0.0, 0.0] for _ in range(width * height)]

    def fill(self, shape, rgb, alpha=1.0):
        for y in range(self.height):
            for x in range(self.width):
                cover = max(0.0, min(1.0, 0.5 - shape(x + 0.5, y + 0.5))) * alpha
                if cover <= 0:
                    continue
                p = self.pixels[y * self.width + x]
                out = cover + p[3] * (1 - cover)
                for c in range(3):
                    p[c] = (rgb[c] * cover + p[c] * p[3] * (1 - cover)) / out
                p[3] = out

    def outlined(self, shape, rgb, outline=3, ink=INK):
        self.fill(grow(shape, outline), ink)
        self.fill(shape, rgb)

    def rows(self):
        return [[round(v if i % 4 != 3 else v * 255) for p in self.pixels[y * self.width:(y + 1) * self.width]
                 for i, v in enumerate(p)] for y in range(self.height)]


def shade(rgb, factor):
    return tuple(max(0, min(255, round(c * factor))) for c in rgb)


# Drawings: each takes a canvas and paints the whole sprite.
def solid(rgb):
    return lambda c: c.fill(box(0, 0, c.width, c.height), rgb)


def panel(rgb, edge, radius, thickness):
    """A nine-sliced frame: rounded, with a border ring of another colour."""
    def draw(c):
        c.fill(box(1, 1, c.width - 1, c.height - 1, radius), edge)
        c.fill(box(1 + thickness, 1 + thickness, c.width - 1 - thickness, c.height - 1 - thickness,
                   max(1, radius - thickness)), rgb)
    return draw


def button(rgb):
    def draw(c):
        w, h = c.width, c.height
        c.fill(box(1, 3, w - 1, h - 1, 14), shade(rgb, 0.6))
        c.fill(box(1, 1, w - 1, h - 4, 14), rgb)
        c.fill(box(6, 5, w - 6, h / 2 - 2, 8), shade(rgb, 1.25), 0.6)
    return draw


def spinner(c):
    s = c.width
    for i in range(8):
        a = math.tau * i / 8
        c.fill(circle(s / 2 + s * 0.34 * math.cos(a), s / 2 + s * 0.34 * math.sin(a), s * 0.08), (240, 200, 60),
               0.25 + 0.75 * i / 7)


def glyph_disc(rgb, mark):
    """A round badge with a white mark drawn over it."""
    def draw(c):
        s = c.width
        c.outlined(circle(s / 2, s / 2, s / 2 - 4), rgb)
        c.fill(mark(s), WHITE)
    return draw


def coin(c, cx=None, cy=None, r=None):
    cx = c.width / 2 if cx is None else cx
    cy = c.height / 2 if cy is None else cy
    r = min(c.width, c.height) / 2 - 3 if r is None else r
    c.outlined(circle(cx, cy, r), GOLD_DARK, max(1.5, r * 0.1))
    c.fill(circle(cx, cy, r * 0.78), GOLD)
    c.fill(box(cx - r * 0.12, cy - r * 0.45, cx + r * 0.12, cy + r * 0.45, r * 0.08), GOLD_DARK)


def gem(c, cx=None, cy=None, r=None):
    cx = c.width / 2 if cx is None else cx
    cy = c.height / 2 if cy is None else cy
    r = min(c.width, c.height) / 2 - 3 if r is None else r
    top, girdle, bottom = cy - r * 0.75, cy - r * 0.2, cy + r * 0.9
    outline = polygon([(cx - r * 0.5, top), (cx + r * 0.5, top), (cx + r, girdle), (cx, bottom), (cx - r, girdle)])
    c.outlined(outline, GEM, max(1.5, r * 0.1))
    c.fill(polygon([(cx - r * 0.5, top), (cx + r * 0.5, top), (cx + r, girdle), (cx - r, girdle)]), shade(GEM, 1.3))
    c.fill(polygon([(cx - r * 0.3, girdle), (cx + r * 0.3, girdle), (cx, bottom)]), GEM_DARK, 0.5)


def coin_pile(c):
    s = c.width
    for cx, cy, r in [(0.3, 0.68, 0.2), (0.7, 0.68, 0.2), (0.5, 0.7, 0.22), (0.4, 0.45, 0.2), (0.62, 0.42, 0.2)]:
        coin(c, s * cx, s * cy, s * r)


def gem_pile(c):
    s = c.width
    for cx, cy, r in [(0.3, 0.66, 0.2), (0.7, 0.66, 0.2), (0.5, 0.44, 0.26)]:
        gem(c, s * cx, s * cy, s * r)


def heart(c):
    s = c.width
    shape = union(circle(s * 0.32, s * 0.38, s * 0.2), circle(s * 0.68, s * 0.38, s * 0.2),
                  polygon([(s * 0.13, s * 0.45), (s * 0.87, s * 0.45), (s * 0.5, s * 0.88)]))
    c.outlined(shape, (232, 60, 70), 2)


def video(c):
    w, h = c.width, c.height
    c.outlined(box(4, 4, w - 4, h - 4, 8), (236, 80, 70), 2)
    c.fill(polygon([(w * 0.4, h * 0.3), (w * 0.68, h * 0.5), (w * 0.4, h * 0.7)]), WHITE)


def arrow_right(c):
    w, h = c.width, c.height
    c.outlined(polygon([(4, h * 0.36), (w * 0.55, h * 0.36), (w * 0.55, 6), (w - 4, h / 2), (w * 0.55, h - 6),
                        (w * 0.55, h * 0.64), (4, h * 0.64)]), (120, 220, 90), 2.5)


def arrow_up(c):
    """White, so the layout's colour tints it."""
    w, h = c.width, c.height
    c.fill(polygon([(w / 2, 3), (w - 4, h * 0.5), (w * 0.66, h * 0.5), (w * 0.66, h - 3), (w * 0.34, h - 3),
                    (w * 0.34, h * 0.5), (4, h * 0.5)]), WHITE)


def location_arrow(c):
    s = c.width
    c.outlined(union(circle(s / 2, s * 0.56, s * 0.34), polygon([(s * 0.28, s * 0.4), (s / 2, 3), (s * 0.72, s * 0.4)])),
               GREEN, 3)
    c.fill(circle(s / 2, s * 0.56, s * 0.24), WHITE)


def crosshair_ring(ticks, gap=0.0):
    """A ring with ticks pointing at its centre."""
    def draw(c):
        w, h = c.width, c.height
        r = min(w, h) / 2 - 3
        c.fill(grow(ring(w / 2, h / 2, r, 3), 1.5), INK, 0.5)
        c.fill(ring(w / 2, h / 2, r, 3), WHITE)
        for i in range(ticks):
            a = math.tau * i / ticks + gap
            ax, ay = w / 2 + math.cos(a) * r, h / 2 + math.sin(a) * r
            bx, by = w / 2 + math.cos(a) * r * 0.55, h / 2 + math.sin(a) * r * 0.55
            c.fill(segment(ax, ay, bx, by, 3), WHITE)
    return draw


def crosshair_mark(c):
    """The small cross of the sight marks."""
    w, h = c.width, c.height
    for shape in (segment(w / 2, 3, w / 2, h - 3, 3), segment(3, h / 2, w - 3, h / 2, 3)):
        c.fill(grow(shape, 1.5), INK, 0.5)
        c.fill(shape, WHITE)


def crosshair_dot(c):
    s = c.width
    c.fill(circle(s / 2, s / 2, s / 2 - 3), INK, 0.5)
    c.fill(circle(s / 2, s / 2, s / 2 - 5), (255, 80, 60))


def corner_frame(corner):
    """A nine-sliced frame of four corner brackets (the middle stays clear)."""
    def draw(c):
        w, h = c.width, c.height
        for x, y, dx, dy in [(3, 3, 1, 1), (w - 3, 3, -1, 1), (3, h - 3, 1, -1), (w - 3, h - 3, -1, -1)]:
            for shape in (segment(x, y, x + dx * corner, y, 3), segment(x, y, x, y + dy * corner, 3)):
                c.fill(grow(shape, 1.5), INK, 0.5)
                c.fill(shape, WHITE)
    return draw


def rect_frame(c):
    w, h = c.width, c.height
    c.fill(box(2, 2, w - 2, h - 2, 10), (255, 90, 60), 0.25)
    c.fill(cut(box(2, 2, w - 2, h - 2, 10), box(6, 6, w - 6, h - 6, 6)), (255, 90, 60))


def round_frame(c):
    s = c.width
    c.fill(circle(s / 2, s / 2, s / 2 - 2), (255, 90, 60), 0.25)
    c.fill(ring(s / 2, s / 2, s / 2 - 4, 4), (255, 90, 60))


def water_reticle(c):
    w, h = c.width, c.height
    c.fill(grow(cut(ellipse(w / 2, h / 2, w / 2 - 3, h / 2 - 3), ellipse(w / 2, h / 2, w / 2 - 7, h / 2 - 7)), 1.5),
           INK, 0.5)
    c.fill(cut(ellipse(w / 2, h / 2, w / 2 - 3, h / 2 - 3), ellipse(w / 2, h / 2, w / 2 - 7, h / 2 - 7)), WATER)
    c.fill(circle(w / 2, h / 2, 4), WATER)


def node_state(rgb, mark=None):
    def draw(c):
        s = c.width
        c.outlined(circle(s / 2, s / 2, s / 2 - 4), rgb, 2.5)
        if mark:
            c.fill(mark(s), WHITE)
    return draw


def check(s):
    return union(segment(s * 0.3, s * 0.52, s * 0.45, s * 0.66, s * 0.1), segment(s * 0.45, s * 0.66, s * 0.72, s * 0.36, s * 0.1))


def tag(rgb, mark):
    def draw(c):
        w, h = c.width, c.height
        c.outlined(box(3, 3, w - 3, h - 3, h / 2 - 3), rgb, 2)
        c.fill(mark(w, h), WHITE)
    return draw


def card(rgb):
    """A quality background: a framed card with a lighter top."""
    def draw(c):
        w, h = c.width, c.height
        c.fill(box(1, 1, w - 1, h - 1, 14), shade(rgb, 0.55))
        c.fill(box(5, 5, w - 5, h - 5, 10), rgb)
        c.fill(box(9, 9, w - 9, h * 0.45, 8), shade(rgb, 1.3), 0.5)
    return draw


def face(rgb, mouth):
    def draw(c):
        s = c.width
        c.outlined(circle(s / 2, s / 2, s / 2 - 4), rgb, 2.5)
        c.fill(ellipse(s * 0.36, s * 0.4, s * 0.06, s * 0.09), INK)
        c.fill(ellipse(s * 0.64, s * 0.4, s * 0.06, s * 0.09), INK)
        mouth(c, s)
    return draw


def smile(c, s):
    c.fill(cut(circle(s / 2, s * 0.56, s * 0.22), box(0, 0, s, s * 0.62)), INK)


def frown(c, s):
    c.fill(cut(ring(s / 2, s * 0.86, s * 0.2, s * 0.06), box(0, s * 0.8, s, s)), INK)


def gasp(c, s):
    c.fill(ellipse(s / 2, s * 0.7, s * 0.09, s * 0.12), INK)


def angry(c, s):
    c.fill(segment(s * 0.24, s * 0.24, s * 0.44, s * 0.32, s * 0.06), INK)
    c.fill(segment(s * 0.76, s * 0.24, s * 0.56, s * 0.32, s * 0.06), INK)
    frown(c, s)


def portrait(skin, body, hair):
    """A speaker's picture: head and shoulders on a round badge."""
    def draw(c):
        s = c.width
        c.outlined(circle(s / 2, s / 2, s / 2 - 4), (90, 120, 170), 3)
        c.fill(cut(ellipse(s / 2, s * 0.98, s * 0.36, s * 0.26), cut(box(0, 0, s, s), circle(s / 2, s / 2, s / 2 - 4))),
               body)
        c.fill(circle(s / 2, s * 0.44, s * 0.2), skin)
        c.fill(cut(circle(s / 2, s * 0.4, s * 0.22), box(0, s * 0.38, s, s)), hair)
        c.fill(circle(s * 0.43, s * 0.47, s * 0.025), INK)
        c.fill(circle(s * 0.57, s * 0.47, s * 0.025), INK)
    return draw


def finger(c):
    w, h = c.width, c.height
    shape = union(segment(w * 0.4, h * 0.18, w * 0.4, h * 0.6, w * 0.2), box(w * 0.28, h * 0.48, w * 0.8, h * 0.92, w * 0.16))
    c.outlined(shape, SKIN, 3)


# Settings icons are white, so the layout's colour tints them.
def speaker_glyph(c):
    s = c.width
    c.fill(polygon([(s * 0.16, s * 0.38), (s * 0.3, s * 0.38), (s * 0.5, s * 0.2), (s * 0.5, s * 0.8), (s * 0.3, s * 0.62),
                    (s * 0.16, s * 0.62)]), WHITE)
    for r in (0.16, 0.28):
        c.fill(cut(ring(s * 0.52, s / 2, s * r, s * 0.06), box(0, 0, s * 0.6, s)), WHITE)


def note_glyph(c):
    s = c.width
    for x in (0.3, 0.68):
        c.fill(ellipse(s * x, s * 0.72, s * 0.12, s * 0.09), WHITE)
        c.fill(box(s * (x + 0.06), s * 0.24, s * (x + 0.12), s * 0.72), WHITE)
    c.fill(polygon([(s * 0.36, s * 0.2), (s * 0.8, s * 0.12), (s * 0.8, s * 0.24), (s * 0.36, s * 0.32)]), WHITE)


def vibrate_glyph(c):
    s = c.width
    c.fill(cut(box(s * 0.34, s * 0.14, s * 0.66, s * 0.86, s * 0.06), box(s * 0.39, s * 0.22, s * 0.61, s * 0.74)), WHITE)
    for x in (0.2, 0.8):
        c.fill(segment(s * x, s * 0.34, s * x, s * 0.66, s * 0.05), WHITE)
    for x in (0.08, 0.92):
        c.fill(segment(s * x, s * 0.4, s * x, s * 0.6, s * 0.05), WHITE)


def close_glyph(c):
    s = c.width
    for a, b in [((0.28, 0.28), (0.72, 0.72)), ((0.72, 0.28), (0.28, 0.72))]:
        c.fill(segment(s * a[0], s * a[1], s * b[0], s * b[1], s * 0.14), WHITE)


def lock_glyph(c):
    s = c.width
    shackle = cut(ring(s / 2, s * 0.42, s * 0.19, s * 0.1), box(0, s * 0.42, s, s))
    c.outlined(union(shackle, box(s * 0.2, s * 0.42, s * 0.8, s * 0.88, s * 0.08)), STEEL_LIGHT, 2)
    c.fill(union(circle(s / 2, s * 0.6, s * 0.07), segment(s / 2, s * 0.6, s / 2, s * 0.75, s * 0.06)), INK)


def pause_glyph(c):
    s = c.width
    for x in (0.3, 0.58):
        c.fill(box(s * x, s * 0.24, s * (x + 0.12), s * 0.76, s * 0.03), WHITE)


def gear_glyph(c):
    s = c.width
    teeth = union(*[segment(s / 2, s / 2, s / 2 + s * 0.36 * math.cos(math.tau * i / 8),
                            s / 2 + s * 0.36 * math.sin(math.tau * i / 8), s * 0.14) for i in range(8)])
    c.fill(cut(union(teeth, circle(s / 2, s / 2, s * 0.28)), circle(s / 2, s / 2, s * 0.12)), WHITE)


def calendar(c):
    s = c.width
    c.outlined(box(s * 0.16, s * 0.22, s * 0.84, s * 0.86, s * 0.06), WHITE)
    c.fill(box(s * 0.16, s * 0.22, s * 0.84, s * 0.4, s * 0.06), RED)
    for x in (0.32, 0.68):
        c.outlined(box(s * (x - 0.04), s * 0.12, s * (x + 0.04), s * 0.3, s * 0.03), STEEL_LIGHT, 2)
    c.fill(union(segment(s * 0.36, s * 0.62, s * 0.46, s * 0.72, s * 0.07),
                 segment(s * 0.46, s * 0.72, s * 0.66, s * 0.5, s * 0.07)), GREEN)


def games_grid(c):
    s = c.width
    for (x, y), rgb in zip([(0.18, 0.18), (0.54, 0.18), (0.18, 0.54), (0.54, 0.54)],
                           [(240, 150, 50), (70, 120, 220), (120, 200, 80), (220, 100, 170)]):
        c.outlined(box(s * x, s * y, s * (x + 0.28), s * (y + 0.28), s * 0.06), rgb, 2.5)


def turret(upgraded):
    """The turret as placed, and with its upgrade: a gun on a tripod, the upgrade's twin barrels and star."""
    def draw(c):
        s = c.width
        for x in (0.26, 0.74):
            c.fill(grow(segment(s / 2, s * 0.62, s * x, s * 0.9, s * 0.06), 2), INK)
            c.fill(segment(s / 2, s * 0.62, s * x, s * 0.9, s * 0.06), STEEL)
        body = (240, 150, 40) if upgraded else STEEL
        barrels = (0.4, 0.52) if upgraded else (0.46,)
        for y in barrels:
            c.outlined(box(s * 0.5, s * (y - 0.04), s * 0.92, s * (y + 0.04), 3), STEEL_LIGHT, 2.5)
        c.outlined(box(s * 0.18, s * 0.3, s * 0.6, s * 0.66, s * 0.08), body)
        c.fill(circle(s * 0.36, s * 0.48, s * 0.07), shade(body, 0.7))
        if upgraded:
            c.outlined(star(s * 0.2, s * 0.2, s * 0.14, s * 0.06), GOLD, 2)
    return draw


def mecha(c):
    """The mecha: a walking suit with a cockpit and a gun arm."""
    s = c.width
    for x in (0.34, 0.6):
        c.outlined(box(s * x, s * 0.62, s * (x + 0.1), s * 0.9, 3), shade(STEEL, 0.8))
    c.outlined(box(s * 0.26, s * 0.3, s * 0.76, s * 0.66, s * 0.08), (90, 150, 220))
    c.outlined(box(s * 0.36, s * 0.36, s * 0.62, s * 0.5, s * 0.05), (150, 220, 255), 2)
    c.outlined(box(s * 0.76, s * 0.42, s * 0.94, s * 0.5, 3), STEEL_LIGHT, 2)
    c.outlined(box(s * 0.12, s * 0.36, s * 0.26, s * 0.56, 4), STEEL)


# Icons: coloured glyphs of the weapons, skills, properties and talents.
def gun(c, body, x0, y0, x1, y1, barrel):
    h = y1 - y0
    c.outlined(box(x0, y0, x1, y0 + h * 0.45, h * 0.1), body)
    c.outlined(box(x0 + (x1 - x0) * 0.1, y0 + h * 0.35, x0 + (x1 - x0) * 0.35, y1, h * 0.08), shade(body, 0.7))
    c.outlined(box(x1 - 2, y0 + h * 0.1, x1 + barrel, y0 + h * 0.32, h * 0.05), STEEL_LIGHT)


def weapon_water_gun(c):
    s = c.width
    gun(c, WATER, s * 0.12, s * 0.36, s * 0.62, s * 0.84, s * 0.14)
    c.outlined(union(circle(s * 0.85, s * 0.32, s * 0.08), polygon([(s * 0.78, s * 0.29), (s * 0.85, s * 0.12),
                                                                    (s * 0.92, s * 0.29)])), (150, 210, 255), 2)


def weapon_gatlin(c):
    s = c.width
    c.outlined(box(s * 0.1, s * 0.36, s * 0.46, s * 0.7, 8), STEEL)
    for y in (0.4, 0.5, 0.6):
        c.outlined(box(s * 0.44, s * (y - 0.035), s * 0.9, s * (y + 0.035), 3), STEEL_LIGHT, 2)
    c.outlined(box(s * 0.2, s * 0.66, s * 0.32, s * 0.86, 4), shade(STEEL, 0.7))


def weapon_bubbles(c):
    s = c.width
    gun(c, (230, 120, 200), s * 0.1, s * 0.5, s * 0.52, s * 0.88, s * 0.12)
    for cx, cy, r in [(0.74, 0.32, 0.1), (0.88, 0.16, 0.06), (0.6, 0.16, 0.07)]:
        c.fill(ring(s * cx, s * cy, s * r, 3), (150, 220, 255))


def weapon_scatter(c):
    s = c.width
    gun(c, (200, 120, 60), s * 0.08, s * 0.45, s * 0.5, s * 0.85, s * 0.1)
    for a in (-0.5, -0.2, 0.1):
        c.fill(circle(s * (0.64 + 0.26 * math.cos(a)), s * (0.52 + 0.3 * math.sin(a)), s * 0.04), GOLD)


def weapon_rifle(c):
    s = c.width
    c.outlined(polygon([(s * 0.06, s * 0.56), (s * 0.36, s * 0.5), (s * 0.36, s * 0.72), (s * 0.1, s * 0.74)]),
               (150, 100, 60))
    c.outlined(box(s * 0.32, s * 0.48, s * 0.66, s * 0.62, 4), STEEL)
    c.outlined(box(s * 0.64, s * 0.51, s * 0.94, s * 0.57, 2), STEEL_LIGHT, 2)
    c.outlined(box(s * 0.4, s * 0.34, s * 0.62, s * 0.44, 5), INK, 2)


def weapon_two_gun(c):
    s = c.width
    gun(c, (110, 190, 120), s * 0.08, s * 0.18, s * 0.5, s * 0.56, s * 0.16)
    gun(c, (240, 170, 60), s * 0.22, s * 0.48, s * 0.64, s * 0.86, s * 0.16)


def weapon_bomb(c):
    s = c.width
    c.outlined(circle(s * 0.46, s * 0.58, s * 0.3), (70, 70, 84))
    c.fill(circle(s * 0.36, s * 0.48, s * 0.08), WHITE, 0.5)
    c.outlined(box(s * 0.56, s * 0.22, s * 0.7, s * 0.34, 3), STEEL, 2)
    c.fill(segment(s * 0.66, s * 0.24, s * 0.8, s * 0.12, 4), (160, 120, 70))
    c.fill(star(s * 0.84, s * 0.1, s * 0.08, s * 0.03, 6), GOLD)


def weapon_uav(c):
    s = c.width
    for x, y in [(0.22, 0.3), (0.78, 0.3), (0.22, 0.74), (0.78, 0.74)]:
        c.fill(segment(s / 2, s * 0.52, s * x, s * y, 6), STEEL)
        c.fill(ellipse(s * x, s * y, s * 0.15, s * 0.05), STEEL_LIGHT, 0.9)
    c.outlined(box(s * 0.36, s * 0.42, s * 0.64, s * 0.62, 8), (90, 150, 220))
    c.fill(circle(s / 2, s * 0.52, s * 0.05), (255, 80, 60))


def skill_bombing(c):
    s = c.width
    c.outlined(union(ellipse(s / 2, s * 0.36, s * 0.08, s * 0.26),
                     polygon([(s * 0.14, s * 0.4), (s * 0.86, s * 0.4), (s / 2, s * 0.28)]),
                     polygon([(s * 0.36, s * 0.62), (s * 0.64, s * 0.62), (s / 2, s * 0.54)])), STEEL)
    for x in (0.3, 0.7):
        c.outlined(ellipse(s * x, s * 0.8, s * 0.05, s * 0.08), (70, 70, 84), 2)


def skill_falling(c):
    s = c.width
    for i, w in enumerate((0.12, 0.09, 0.06)):
        c.fill(segment(s * (0.2 + 0.1 * i), s * (0.12 + 0.02 * i), s * 0.58, s * 0.58, s * w * 2), (255, 160 - 30 * i, 40), 0.7)
    c.outlined(circle(s * 0.62, s * 0.62, s * 0.2), (150, 90, 60))
    c.fill(circle(s * 0.56, s * 0.58, s * 0.05), shade((150, 90, 60), 0.7))


def skill_trace(c):
    s = c.width
    c.fill(ring(s * 0.66, s * 0.34, s * 0.22, 4), (255, 80, 60))
    c.fill(circle(s * 0.66, s * 0.34, s * 0.05), (255, 80, 60))
    c.outlined(union(segment(s * 0.18, s * 0.82, s * 0.5, s * 0.5, s * 0.12),
                     polygon([(s * 0.46, s * 0.42), (s * 0.6, s * 0.4), (s * 0.58, s * 0.54)])), STEEL_LIGHT)


def property_rapid(c):
    s = c.width
    for x in (0.22, 0.48):
        c.outlined(polygon([(s * x, s * 0.22), (s * (x + 0.18), s * 0.5), (s * x, s * 0.78), (s * (x + 0.1), s * 0.5)]),
                   (242, 115, 51), 2)


def property_area(c):
    s = c.width
    c.outlined(star(s / 2, s / 2, s * 0.4, s * 0.2, 8), (51, 166, 242), 2)
    c.fill(circle(s / 2, s / 2, s * 0.12), WHITE)


def property_precise(c):
    s = c.width
    c.outlined(circle(s / 2, s / 2, s * 0.38), (140, 217, 77), 2)
    c.fill(ring(s / 2, s / 2, s * 0.22, s * 0.06), WHITE)
    c.fill(circle(s / 2, s / 2, s * 0.07), WHITE)


TALENT_MARKS = [
    lambda s: polygon([(s * 0.5, s * 0.24), (s * 0.74, s * 0.7), (s * 0.26, s * 0.7)]),
    lambda s: star(s / 2, s / 2, s * 0.26, s * 0.11),
    lambda s: union(segment(s / 2, s * 0.26, s / 2, s * 0.74, s * 0.12), segment(s * 0.26, s / 2, s * 0.74, s / 2, s * 0.12)),
    lambda s: circle(s / 2, s / 2, s * 0.18),
    lambda s: box(s * 0.3, s * 0.3, s * 0.7, s * 0.7, 4),
    lambda s: polygon([(s / 2, s * 0.24), (s * 0.76, s / 2), (s / 2, s * 0.76), (s * 0.24, s / 2)]),
    lambda s: ring(s / 2, s / 2, s * 0.17, s * 0.08),
    lambda s: union(circle(s * 0.38, s * 0.44, s * 0.1), circle(s * 0.62, s * 0.44, s * 0.1),
                    polygon([(s * 0.28, s * 0.48), (s * 0.72, s * 0.48), (s * 0.5, s * 0.72)])),
]
TALENT_COLOURS = [(230, 80, 70), (240, 150, 50), (230, 210, 60), (120, 200, 80), (60, 190, 190), (70, 120, 220),
                  (150, 90, 210), (220, 100, 170)]
QUALITY_COLOURS = [(150, 150, 160), (60, 130, 230), (160, 80, 220), (240, 150, 40)]

# name, width, height, drawing, nine-slice border (left, bottom, right, top) or None.
SPRITES = [
    ("white", 64, 64, solid(WHITE), None),
    ("tips_bg", 64, 64, panel((32, 32, 40), (70, 70, 86), 12, 3), [16, 16, 16, 16]),
    ("frame_bg", 64, 64, panel((236, 232, 220), (150, 120, 90), 16, 4), [20, 20, 20, 20]),
    ("btn_green", 64, 64, button(BUTTON_GREEN), [16, 16, 16, 16]),
    ("btn_red", 64, 64, button(RED), [16, 16, 16, 16]),
    ("btn_gray", 64, 64, button(BUTTON_GREY), [16, 16, 16, 16]),
    ("loading", 64, 64, spinner, None),
    ("underline", 64, 64, solid(WHITE), None),
    ("Bottomframe2_blank", 64, 64, panel((96, 96, 110), (60, 60, 72), 10, 3), None),
    ("Bottomframe2_grey", 64, 64, panel((180, 180, 190), (120, 120, 132), 10, 3), None),
    ("Bottomframe2_grey2", 64, 64, panel((190, 122, 20), GOLD, 10, 3), [16, 16, 16, 16]),
    ("home_bar_di2", 64, 64, panel((70, 76, 96), (40, 44, 58), 12, 3), [16, 16, 16, 16]),
    ("home_bar_di4", 64, 64, panel((255, 222, 120), GOLD_DARK, 12, 3), [16, 16, 16, 16]),
    ("home_currency_Gold", 40, 40, coin, None),
    ("home_currency_Diamonds", 40, 40, gem, None),
    ("setup_Recharge_Gold", 128, 128, coin_pile, None),
    ("setup_Recharge_Diamonds", 128, 128, gem_pile, None),
    ("signin_coin_small", 64, 64, coin, None),
    ("signin_coin_big", 96, 96, coin_pile, None),
    ("signin_gem_small", 64, 64, gem, None),
    ("icon_video", 48, 36, video, None),
    ("arrow", 48, 32, arrow_right, None),
    ("arrow_up", 32, 40, arrow_up, None),
    ("location_arrow", 96, 96, location_arrow, None),
    ("heart", 32, 32, heart, None),
    ("progress_fill", 64, 20, panel((120, 220, 90), (60, 140, 50), 9, 2), [10, 9, 10, 9]),
    ("guide_finger", 64, 80, finger, None),
    ("setting_voice", 72, 72, speaker_glyph, None),
    ("setting_music", 72, 72, note_glyph, None),
    ("setting_taptic", 72, 72, vibrate_glyph, None),
    # Button glyphs, white like the settings icons, and the home screen's buttons.
    ("icon_close", 64, 64, close_glyph, None),
    ("icon_pause", 64, 64, pause_glyph, None),
    ("icon_settings", 64, 64, gear_glyph, None),
    ("icon_lock", 64, 64, lock_glyph, None),
    ("icon_signin", 96, 96, calendar, None),
    ("icon_more_games", 96, 96, games_grid, None),
    ("turret", 128, 128, turret(False), None),
    ("turret_upgraded", 128, 128, turret(True), None),
    ("mecha", 128, 128, mecha, None),
    # A weapon's stars: the slot, and the star that fills it.
    ("star_empty", 64, 64, lambda c: c.outlined(star(32, 34, 28, 12), (90, 90, 100), 2), None),
    ("star_full", 64, 64, lambda c: c.outlined(star(32, 34, 28, 12), GOLD, 2), None),
    # The crosshair: frames by weapon kind, sight marks, and the skill frames.
    ("level_CrossHair", 40, 40, crosshair_mark, None),
    ("level_CrossHair_2", 64, 64, corner_frame(18), [24, 24, 24, 24]),
    ("level_CrossHair_3", 64, 64, crosshair_ring(4), None),
    ("level_CrossHair_4", 30, 30, crosshair_dot, None),
    ("level_CrossHair_5", 64, 64, corner_frame(12), [20, 20, 20, 20]),
    ("level_CrossHair_6", 36, 36, crosshair_dot, None),
    ("level_CrossHair_8", 90, 70, water_reticle, None),
    ("level_CrossHair_11", 64, 64, rect_frame, [16, 16, 16, 16]),
    ("level_CrossHair_12", 128, 128, round_frame, None),
    # The level progress bar: nodes passed, to come and being played, and level tags.
    ("level_disbar_1", 40, 40, node_state(GREEN, check), None),
    ("level_disbar_2", 40, 40, node_state(GREY), None),
    ("level_disbar_3", 40, 40, node_state(GOLD, lambda s: circle(s / 2, s / 2, s * 0.16)), None),
    ("level_tag_bonus", 56, 28, tag(GOLD_DARK, lambda w, h: star(w / 2, h / 2, h * 0.34, h * 0.15)), None),
    ("level_tag_boss", 56, 28, tag(RED, lambda w, h: polygon([(w * 0.34, h * 0.7), (w * 0.34, h * 0.3),
                                                             (w * 0.42, h * 0.48), (w * 0.5, h * 0.26),
                                                             (w * 0.58, h * 0.48), (w * 0.66, h * 0.3),
                                                             (w * 0.66, h * 0.7)])), None),
    # Script prompts: speakers and the hero's emoji.
    ("talk_icon_hero", 96, 96, portrait(SKIN, GREEN, (110, 70, 40)), None),
    ("talk_icon_guide", 96, 96, portrait(SKIN, (70, 120, 220), (230, 200, 90)), None),
    ("talk_icon_monster", 96, 96, portrait((150, 210, 110), (120, 60, 140), (80, 140, 60)), None),
    ("emoji_happy", 64, 64, face(GOLD, smile), None),
    ("emoji_sad", 64, 64, face((150, 200, 255), frown), None),
    ("emoji_surprised", 64, 64, face(GOLD, gasp), None),
    ("emoji_angry", 64, 64, face((255, 120, 80), angry), None),
    ("task_icon_target", 64, 64, glyph_disc(RED, lambda s: ring(s / 2, s / 2, s * 0.18, s * 0.08)), None),
    ("task_icon_crate", 64, 64, glyph_disc((170, 110, 60), lambda s: cut(box(s * 0.3, s * 0.3, s * 0.7, s * 0.7, 3),
                                                                           box(s * 0.36, s * 0.36, s * 0.64, s * 0.64))),
     None),
    # Weapons, skills and weapon properties.
    ("weapon_icon_water_gun", 128, 128, weapon_water_gun, None),
    ("weapon_icon_gatlin", 128, 128, weapon_gatlin, None),
    ("weapon_icon_bubbles", 128, 128, weapon_bubbles, None),
    ("weapon_icon_scatter", 128, 128, weapon_scatter, None),
    ("weapon_icon_rifle", 128, 128, weapon_rifle, None),
    ("weapon_icon_two_gun", 128, 128, weapon_two_gun, None),
    ("weapon_icon_bomb", 128, 128, weapon_bomb, None),
    ("weapon_icon_uav", 128, 128, weapon_uav, None),
    ("skill_icon_bombing", 96, 96, skill_bombing, None),
    ("skill_icon_falling", 96, 96, skill_falling, None),
    ("skill_icon_trace", 96, 96, skill_trace, None),
    ("property_rapid", 40, 40, property_rapid, None),
    ("property_area", 40, 40, property_area, None),
    ("property_precise", 40, 40, property_precise, None),
]
SPRITES += [("talent_icon_%d" % (i + 1), 64, 64, glyph_disc(rgb, mark), None)
            for i, (rgb, mark) in enumerate(zip(TALENT_COLOURS, TALENT_MARKS))]
SPRITES += [("shop_quality_bg%d" % (i + 1), 128, 128, card(rgb), [24, 24, 24, 24])
            for i, rgb in enumerate(QUALITY_COLOURS)]
SPRITES += [("talent_quality_bg%d" % (i + 1), 64, 64, card(rgb), [18, 18, 18, 18])
            for i, rgb in enumerate(QUALITY_COLOURS)]


def png(width, height, rows):
    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)
    raw = b"".join(b"\x00" + bytes(row) for row in rows)
    header = struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0)
    return b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b"")


def pack(sizes):
    """Shelf packing, tallest first; the cells' top left corners."""
    order = sorted(range(len(sizes)), key=lambda i: (-sizes[i][1], -sizes[i][0]))
    places = [None] * len(sizes)
    x = y = shelf = 0
    for i in order:
        w, h = sizes[i]
        if x + w > SHEET_WIDTH:
            x, y, shelf = 0, y + shelf + PADDING, 0
        places[i] = (x, y)
        x += w + PADDING
        shelf = max(shelf, h)
    return places, y + shelf


def main():
    names = [s[0] for s in SPRITES]
    assert len(set(names)) == len(names), "two sprites of one name"
    places, used = pack([(w, h) for _, w, h, _, _ in SPRITES])
    height = 1
    while height < used:
        height *= 2
    sheet = [[0] * (SHEET_WIDTH * 4) for _ in range(height)]
    entries = []
    for (name, w, h, draw, border), (x0, y0) in zip(SPRITES, places):
        canvas = Canvas(w, h)
        draw(canvas)
        for dy, row in enumerate(canvas.rows()):
            sheet[y0 + dy][x0 * 4:(x0 + w) * 4] = row
        entry = {"name": name, "rect": [x0, y0, w, h]}
        if border:
            entry["border"] = border
        entries.append(entry)
    with open("resources/UI/game_sheet.png", "wb") as f:
        f.write(png(SHEET_WIDTH, height, sheet))
    with open("resources/UI/game.atlas", "w") as f:
        f.write('{"texture": "UI/game_sheet",\n "sprites": [\n')
        f.write(",\n".join("  " + json.dumps(e) for e in entries))
        f.write("\n ]}\n")


if __name__ == "__main__":
    main()
