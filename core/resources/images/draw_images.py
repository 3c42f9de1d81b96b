#!/usr/bin/env python3
"""Draws the application's images (icons and the header) as small PNG files into this folder.

Run it again after changing a drawing; the PNG files are committed and embedded at build time."""

import math
import os
import struct
import zlib

GREEN = (0x51, 0xA5, 0x4D, 255)
DARK = (0x4E, 0x4E, 0x4E, 255)
WHITE = (255, 255, 255, 255)
CLEAR = (0, 0, 0, 0)


def canvas(width, height, fill=CLEAR):
    return [[fill] * width for _ in range(height)]


def rect(pixels, x0, y0, x1, y1, color):
    for y in range(y0, y1):
        for x in range(x0, x1):
            pixels[y][x] = color


def disc(pixels, cx, cy, radius, color):
    for y, row in enumerate(pixels):
        for x in range(len(row)):
            if math.hypot(x + 0.5 - cx, y + 0.5 - cy) <= radius:
                row[x] = color


def write_png(name, pixels):
    height, width = len(pixels), len(pixels[0])
    raw = b"".join(b"\x00" + bytes(c for px in row for c in px) for row in pixels)

    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data))

    header = struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0)
    png = b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b"")
    with open(os.path.join(os.path.dirname(os.path.abspath(__file__)), name), "wb") as f:
        f.write(png)


def items():
    p = canvas(24, 24)
    for top in (4, 10, 16):
        rect(p, 3, top, 6, top + 3, GREEN)
        rect(p, 8, top, 21, top + 3, DARK)
    return p


def scan():
    p = canvas(24, 24)
    x = 3
    for width in (1, 2, 1, 2, 1, 1, 2):
        rect(p, x, 5, x + width, 19, DARK)
        x += width + 1
    rect(p, 1, 11, 23, 13, GREEN)
    return p


def about():
    p = canvas(24, 24)
    disc(p, 12, 12, 10.5, GREEN)
    rect(p, 11, 6, 13, 8, WHITE)
    rect(p, 11, 10, 13, 18, WHITE)
    return p


def minus():
    p = canvas(24, 24)
    disc(p, 12, 12, 10.5, GREEN)
    rect(p, 6, 11, 18, 13, WHITE)
    return p


def plus():
    p = minus()
    rect(p, 11, 6, 13, 18, WHITE)
    return p


def logo():
    p = canvas(32, 32, GREEN)
    # A "V": two strokes meeting at the bottom.
    for y in range(7, 25):
        offset = (y - 7) * 7 // 18
        rect(p, 7 + offset, y, 10 + offset, y + 1, WHITE)
        rect(p, 22 - offset, y, 25 - offset, y + 1, WHITE)
    return p


def signout():
    p = canvas(24, 24)
    # A door frame with an arrow leaving it to the right.
    rect(p, 3, 3, 5, 21, DARK)
    rect(p, 3, 3, 13, 5, DARK)
    rect(p, 3, 19, 13, 21, DARK)
    rect(p, 8, 11, 19, 13, GREEN)
    for step in range(4):
        rect(p, 15 + step, 8 + step, 17 + step, 9 + step, GREEN)
        rect(p, 15 + step, 15 - step, 17 + step, 16 - step, GREEN)
    return p


def link():
    p = canvas(24, 24)
    # Two chain links side by side.
    for cx in (8, 16):
        disc(p, cx, 12, 6.5, DARK)
        disc(p, cx, 12, 4.5, CLEAR)
    rect(p, 9, 11, 15, 13, GREEN)
    return p


def page():
    p = canvas(24, 24)
    rect(p, 5, 2, 19, 22, DARK)
    rect(p, 7, 4, 17, 20, WHITE)
    for top in (7, 11, 15):
        rect(p, 9, top, 15, top + 2, GREEN)
    return p


def header():
    width, height = 120, 40
    p = canvas(width, height)
    for y in range(height):
        shade = y / (height - 1)
        color = tuple(round(c * (1 - 0.25 * shade)) for c in GREEN[:3]) + (255,)
        rect(p, 0, y, width, y + 1, color)
    rect(p, 0, height - 2, width, height, WHITE)
    return p


if __name__ == "__main__":
    for name, draw in (("items.png", items), ("scan.png", scan), ("about.png", about), ("plus.png", plus),
                       ("minus.png", minus), ("logo.png", logo), ("header.png", header),
                       ("signout.png", signout), ("link.png", link), ("page.png", page)):
        write_png(name, draw())
