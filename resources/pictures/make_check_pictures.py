#!/usr/bin/env python3
"""Draws the two pictures of the check dialogs as 16-colour indexed PNGs.

debug_157.png  - a magnifying glass over a page of text lines (Debug dialog)
report_158.png - a magnifying glass alone (Check Report dialog)

Both are 32 x 30 pixels in the classic 16-colour palette. Run it from this
folder to redraw them: python3 make_check_pictures.py
Standard library only.
"""

import math
import struct
import zlib

W, H = 32, 30

# The classic 16-colour palette, index = colour number.
PALETTE = [
    (0x00, 0x00, 0x00), (0x80, 0x00, 0x00), (0x00, 0x80, 0x00), (0x80, 0x80, 0x00),
    (0x00, 0x00, 0x80), (0x80, 0x00, 0x80), (0x00, 0x80, 0x80), (0xC0, 0xC0, 0xC0),
    (0x80, 0x80, 0x80), (0xFF, 0x00, 0x00), (0x00, 0xFF, 0x00), (0xFF, 0xFF, 0x00),
    (0x00, 0x00, 0xFF), (0xFF, 0x00, 0xFF), (0x00, 0xFF, 0xFF), (0xFF, 0xFF, 0xFF),
]
BLACK, MAROON, OLIVE, NAVY, TEAL, SILVER, GRAY = 0, 1, 3, 4, 6, 7, 8
BLUE, YELLOW, AQUA, WHITE = 12, 11, 14, 15


def canvas(fill=SILVER):
    return [[fill] * W for _ in range(H)]


def rect(img, x0, y0, x1, y1, colour):
    for y in range(max(0, y0), min(H, y1 + 1)):
        for x in range(max(0, x0), min(W, x1 + 1)):
            img[y][x] = colour


def page(img, x0, y0, x1, y1, lines):
    """A sheet with a folded top-right corner, a drop shadow and text lines."""
    fold = 5
    rect(img, x0 + 1, y0 + 1, x1 + 1, y1 + 1, GRAY)  # shadow
    for y in range(y0, y1 + 1):
        for x in range(x0, x1 + 1):
            if x - (x1 - fold) > y - y0:  # cut-off corner
                continue
            edge = x in (x0, x1) or y in (y0, y1) or x - (x1 - fold) == y - y0
            img[y][x] = BLACK if edge else WHITE
    # the folded-over flap
    for y in range(y0, y0 + fold + 1):
        for x in range(x1 - fold, x1 + 1):
            d = x - (x1 - fold)
            if d <= y - y0:
                img[y][x] = BLACK if x == x1 - fold or y == y0 + fold or d == y - y0 else SILVER
    for y, xa, xb in lines:
        rect(img, xa, y, xb, y, GRAY)


def glass(img, cx, cy, r, handle_len, inside):
    """A round lens with a dark rim and a handle towards the bottom right.

    inside(x, y) gives the colour seen through the lens at a pixel, or None
    for plain glass.
    """
    for y in range(H):
        for x in range(W):
            d = math.hypot(x - cx, y - cy)
            if d <= r - 1.6:
                c = inside(x, y)
                img[y][x] = AQUA if c is None else c
            elif d <= r - 0.6:
                # rim: lit on the upper left, in shade on the lower right
                img[y][x] = SILVER if (x - cx) + (y - cy) < -r * 0.5 else GRAY
            elif d <= r + 0.5:
                img[y][x] = BLACK
    # glint on the glass
    gx, gy = cx - r * 0.45, cy - r * 0.45
    for y in range(H):
        for x in range(W):
            if math.hypot(x - gx, y - gy) <= max(1.0, r * 0.18):
                img[y][x] = WHITE
    # handle: a thick bar along the diagonal, outlined in black
    ux = uy = 1 / math.sqrt(2)
    sx, sy = cx + ux * (r + 0.5), cy + uy * (r + 0.5)
    for y in range(H):
        for x in range(W):
            px, py = x - sx, y - sy
            along = px * ux + py * uy
            across = -px * uy + py * ux
            if -0.5 <= along <= handle_len and abs(across) <= 2.4:
                if abs(across) > 1.5 or along > handle_len - 0.9:
                    img[y][x] = BLACK
                elif along < 2.0:
                    img[y][x] = GRAY  # metal collar
                else:
                    img[y][x] = MAROON if across > 0 else OLIVE


def picture_157():
    img = canvas()
    lines = [(6, 4, 12), (9, 4, 14), (12, 4, 15), (15, 4, 11), (18, 4, 15), (21, 4, 13), (24, 4, 9)]
    page(img, 2, 1, 18, 27, lines)
    cx, cy, r = 17.5, 14.5, 7.5

    def through_lens(x, y):
        # the page's lines, magnified: thicker and in ink blue
        if (y - 1) % 4 in (0, 1) and 3 <= y <= 26:
            return BLUE if x < cx + 4 else None
        return None

    glass(img, cx, cy, r, 7.5, through_lens)
    return img


def picture_158():
    img = canvas()
    glass(img, 12.5, 11.5, 10.0, 9.0, lambda x, y: None)
    return img


def write_png(path, img):
    raw = bytearray()
    for row in img:
        raw.append(0)  # filter: none
        for x in range(0, W, 2):
            hi = row[x]
            lo = row[x + 1] if x + 1 < W else 0
            raw.append(hi << 4 | lo)

    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)

    ihdr = struct.pack(">IIBBBBB", W, H, 4, 3, 0, 0, 0)  # 4-bit palette
    plte = b"".join(bytes(c) for c in PALETTE)
    with open(path, "wb") as f:
        f.write(b"\x89PNG\r\n\x1a\n")
        f.write(chunk(b"IHDR", ihdr))
        f.write(chunk(b"PLTE", plte))
        f.write(chunk(b"IDAT", zlib.compress(bytes(raw), 9)))
        f.write(chunk(b"IEND", b""))


if __name__ == "__main__":
    write_png("debug_157.png", picture_157())
    write_png("report_158.png", picture_158())
