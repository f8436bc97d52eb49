#!/usr/bin/env python3
"""Draws the user-interface pictures in content/ui/ (small RGBA PNGs, anti-aliased).

Every picture is white (or grey) so scene data tints it with an Image colour.
Run from anywhere: python3 scripts/make_ui_pictures.py
"""
import math
import os
import struct
import zlib

OUT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "content", "ui")


def write_png(path, width, height, pixel):
    """pixel(x, y) -> (r, g, b, a) in 0..255, y from the top row."""
    rows = bytearray()
    for y in range(height):
        rows.append(0)  # no filter
        for x in range(width):
            rows.extend(bytes(max(0, min(255, int(round(c)))) for c in pixel(x, y)))

    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)

    png = b"\x89PNG\r\n\x1a\n"
    png += chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0))
    png += chunk(b"IDAT", zlib.compress(bytes(rows), 9))
    png += chunk(b"IEND", b"")
    with open(path, "wb") as f:
        f.write(png)


def coverage(distance):
    """Anti-aliased coverage of a pixel whose centre is `distance` outside an edge."""
    return max(0.0, min(1.0, 0.5 - distance))


def rounded_rect_distance(x, y, width, height, radius):
    """Signed distance from a pixel centre to a rounded rectangle filling the picture."""
    px, py = x + 0.5 - width / 2, y + 0.5 - height / 2
    qx, qy = abs(px) - (width / 2 - radius), abs(py) - (height / 2 - radius)
    outside = math.hypot(max(qx, 0.0), max(qy, 0.0))
    return outside + min(max(qx, qy), 0.0) - radius


def rounded(width, height, radius, shade_top, shade_bottom, border=0.0, border_shade=0.0):
    def pixel(x, y):
        d = rounded_rect_distance(x, y, width, height, radius)
        alpha = coverage(d)
        shade = shade_top + (shade_bottom - shade_top) * y / max(height - 1, 1)
        if border > 0.0:
            edge = coverage(d + border)  # 1 inside the border line, 0 on it
            shade = border_shade + (shade - border_shade) * edge
        return (shade, shade, shade, 255 * alpha)

    return pixel


def circle(size):
    def pixel(x, y):
        d = math.hypot(x + 0.5 - size / 2, y + 0.5 - size / 2) - (size / 2 - 1)
        return (255, 255, 255, 255 * coverage(d))

    return pixel


def arrow(size):
    """A white arrowhead pointing up (a minimap's 'you are here')."""
    tip, left, right, notch = (size / 2, 2.0), (4.0, size - 4.0), (size - 4.0, size - 4.0), (
        size / 2, size * 0.68)

    def inside(px, py):
        def side(a, b):
            return (b[0] - a[0]) * (py - a[1]) - (b[1] - a[1]) * (px - a[0])

        outer = side(tip, right) >= 0 and side(right, notch) >= 0 and side(notch, tip) >= 0
        outer2 = side(tip, notch) >= 0 and side(notch, left) >= 0 and side(left, tip) >= 0
        return outer or outer2

    def pixel(x, y):
        hits = sum(inside(x + (i + 0.5) / 4, y + (j + 0.5) / 4) for i in range(4) for j in range(4))
        return (255, 255, 255, 255 * hits / 16)

    return pixel


def radar_background(size):
    """The radar's square: dark glass, a round scope with two range rings and a cross."""
    c = size / 2

    def pixel(x, y):
        px, py = x + 0.5 - c, y + 0.5 - c
        r = math.hypot(px, py)
        square = coverage(rounded_rect_distance(x, y, size, size, size * 0.12))
        scope = coverage(r - (c - 3))
        ring = max(coverage(abs(r - (c - 3)) - 1.0), coverage(abs(r - c * 0.62) - 0.6),
                   coverage(abs(r - c * 0.3) - 0.6))
        cross = max(coverage(abs(px) - 0.5), coverage(abs(py) - 0.5)) * scope
        line = max(ring * scope if r < c - 1.5 else ring, cross * 0.6)
        base = (18 + 10 * scope, 34 + 30 * scope, 38 + 22 * scope)
        shade = tuple(b + (120 - b) * line for b in base)
        return (shade[0], shade[1] + 60 * line, shade[2] + 40 * line,
                square * (150 + 60 * scope + 45 * line))

    return pixel


def radar_marker(size, colour):
    """A coloured dot with a light rim: one enemy on the radar."""
    c = size / 2

    def pixel(x, y):
        r = math.hypot(x + 0.5 - c, y + 0.5 - c)
        alpha = coverage(r - (c - 1))
        rim = coverage(abs(r - (c - 2.2)) - 0.9)
        return tuple(k + (255 - k) * rim for k in colour) + (255 * alpha,)

    return pixel


def radar_diamond(size, colour):
    """A coloured diamond with a light rim: one enemy submarine on the radar."""
    c = size / 2

    def pixel(x, y):
        r = abs(x + 0.5 - c) + abs(y + 0.5 - c)  # the diamond's own distance from its centre
        alpha = coverage((r - (c - 1)) / math.sqrt(2))
        rim = coverage((abs(r - (c - 2.8)) - 1.2) / math.sqrt(2))
        return tuple(k + (255 - k) * rim for k in colour) + (255 * alpha,)

    return pixel


def main():
    os.makedirs(OUT, exist_ok=True)
    pictures = {
        "white.png": (4, 4, lambda x, y: (255, 255, 255, 255)),
        "circle.png": (64, 64, circle(64)),
        "arrow.png": (64, 64, arrow(64)),
        # A button: light face, darker lower half and a grey rim, so a tint still reads as a button.
        "button.png": (128, 48, rounded(128, 48, 14, 255, 215, border=2.5, border_shade=150)),
        # Bars: the fill is plain white; the background is a dark rounded trough.
        "bar.png": (256, 32, rounded(256, 32, 10, 255, 235)),
        "bar_background.png": (256, 32, rounded(256, 32, 10, 70, 40, border=2.0,
                                                border_shade=20)),
        # The radar: its scope, an enemy robot's dot, an enemy submarine's diamond and the compass
        # needle (the arrow, pointing north).
        "radar_background.png": (128, 128, radar_background(128)),
        "radar_enemy.png": (24, 24, radar_marker(24, (235, 60, 50))),
        "radar_submarine.png": (24, 24, radar_diamond(24, (250, 170, 30))),
        "radar_compass.png": (32, 32, arrow(32)),
    }
    for name, (w, h, pixel) in pictures.items():
        write_png(os.path.join(OUT, name), w, h, pixel)
        print("wrote", os.path.join("content", "ui", name), f"{w}x{h}")


if __name__ == "__main__":
    main()
