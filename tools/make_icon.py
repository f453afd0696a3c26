#!/usr/bin/env python3
"""Writes the program's icon: 32x32, 16 colours, two beamed notes on a rounded tile.

Deterministic: the same script always writes the same bytes.
Usage: make_icon.py OUT.ico [OUT.png]
The PNG is the same picture with transparency, for the Linux desktop's menus.
"""
import struct
import sys
import zlib

# The 16 colours of the standard Windows palette, as (R, G, B).
PALETTE = [
    (0, 0, 0), (128, 0, 0), (0, 128, 0), (128, 128, 0),
    (0, 0, 128), (128, 0, 128), (0, 128, 128), (192, 192, 192),
    (128, 128, 128), (255, 0, 0), (0, 255, 0), (255, 255, 0),
    (0, 0, 255), (255, 0, 255), (0, 255, 255), (255, 255, 255),
]
NAVY, BLUE, YELLOW, WHITE, BLACK = 4, 12, 11, 15, 0
SIZE = 32


def inside_tile(x, y):
    """A square with corners rounded off at radius 6."""
    r = 6
    cx = min(max(x, r), SIZE - 1 - r)
    cy = min(max(y, r), SIZE - 1 - r)
    return (x - cx) ** 2 + (y - cy) ** 2 <= r * r


def pixel(x, y):
    """Colour index and whether the pixel is opaque, for top-down (x, y)."""
    if not inside_tile(x, y):
        return BLACK, False
    # Note heads: tilted ellipses at the foot of each stem.
    for hx, hy in ((10, 23), (22, 21)):
        dx, dy = x - hx, y - hy
        if (dx + 0.5 * dy) ** 2 / 16 + dy ** 2 / 6 <= 1:
            return YELLOW, True
    # Stems and the beam between their tops.
    if 12 <= x <= 13 and 7 <= y <= 22 or 24 <= x <= 25 and 5 <= y <= 20:
        return YELLOW, True
    beam_top = 7 - (x - 12) / 6
    if 12 <= x <= 25 and beam_top <= y <= beam_top + 3:
        return YELLOW, True
    edge = x in (0, SIZE - 1) or y in (0, SIZE - 1) or not inside_tile(x - 1, y) \
        or not inside_tile(x + 1, y) or not inside_tile(x, y - 1) or not inside_tile(x, y + 1)
    if edge:
        return WHITE, True
    return (BLUE if y < 12 else NAVY), True


def icon_bytes():
    xor_rows, and_rows = [], []
    for y in reversed(range(SIZE)):  # DIB rows run bottom-up
        colours, mask_bits = [], 0
        for x in range(SIZE):
            colour, opaque = pixel(x, y)
            colours.append(colour)
            if not opaque:
                mask_bits |= 1 << (SIZE - 1 - x)
        xor_rows.append(bytes((colours[i] << 4) | colours[i + 1] for i in range(0, SIZE, 2)))
        and_rows.append(struct.pack(">I", mask_bits))
    pixels = b"".join(xor_rows) + b"".join(and_rows)
    header = struct.pack("<IiiHHIIiiII", 40, SIZE, SIZE * 2, 1, 4, 0, len(pixels), 0, 0, 16, 0)
    palette = b"".join(struct.pack("BBBB", b, g, r, 0) for r, g, b in PALETTE)
    image = header + palette + pixels
    directory = struct.pack("<HHH", 0, 1, 1)
    entry = struct.pack("<BBBBHHII", SIZE, SIZE, 16, 0, 1, 4, len(image), 6 + 16)
    return directory + entry + image


def png_bytes():
    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data))
    rows = b""
    for y in range(SIZE):
        rows += b"\0"  # no filter
        for x in range(SIZE):
            colour, opaque = pixel(x, y)
            rows += bytes(PALETTE[colour]) + (b"\xff" if opaque else b"\0")
    header = struct.pack(">IIBBBBB", SIZE, SIZE, 8, 6, 0, 0, 0)  # 8-bit RGBA
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(rows, 9))
            + chunk(b"IEND", b""))


if __name__ == "__main__":
    with open(sys.argv[1], "wb") as out:
        out.write(icon_bytes())
    if len(sys.argv) > 2:
        with open(sys.argv[2], "wb") as out:
            out.write(png_bytes())
