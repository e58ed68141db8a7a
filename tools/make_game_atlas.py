#!/usr/bin/env python3
"""Writes the UI kit's sprite atlas: resources/UI/game.atlas and its texture
resources/UI/game_sheet.png, one solid 64 x 64 cell per sprite (placeholders
of our own). Run once from the repository root; the output is committed."""
import json
import struct
import zlib

CELL = 64
COLUMNS = 4
SPRITES = [
    ("white", (255, 255, 255), None),
    ("tips_bg", (32, 32, 40), [16, 16, 16, 16]),
    ("frame_bg", (236, 232, 220), [20, 20, 20, 20]),
    ("btn_green", (72, 180, 90), [16, 16, 16, 16]),
    ("btn_red", (200, 70, 60), [16, 16, 16, 16]),
    ("btn_gray", (150, 150, 150), [16, 16, 16, 16]),
    ("loading", (240, 200, 60), None),
    ("underline", (255, 255, 255), None),
    ("Bottomframe2_blank", (96, 96, 110), None),
    ("Bottomframe2_grey", (180, 180, 190), None),
    ("talent_icon_1", (230, 80, 70), None),
    ("talent_icon_2", (240, 150, 50), None),
    ("talent_icon_3", (230, 210, 60), None),
    ("talent_icon_4", (120, 200, 80), None),
    ("talent_icon_5", (60, 190, 190), None),
    ("talent_icon_6", (70, 120, 220), None),
    ("talent_icon_7", (150, 90, 210), None),
    ("talent_icon_8", (220, 100, 170), None),
]


def png(width, height, rows):
    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)
    raw = b"".join(b"\x00" + bytes(row) for row in rows)
    header = struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0)
    return b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b"")


def main():
    lines = (len(SPRITES) + COLUMNS - 1) // COLUMNS
    width, height = CELL * COLUMNS, CELL * lines
    rows = [[0] * (width * 4) for _ in range(height)]
    entries = []
    for i, (name, rgb, border) in enumerate(SPRITES):
        x0, y0 = (i % COLUMNS) * CELL, (i // COLUMNS) * CELL
        for y in range(y0, y0 + CELL):
            for x in range(x0, x0 + CELL):
                rows[y][x * 4:x * 4 + 4] = [*rgb, 255]
        entry = {"name": name, "rect": [x0, y0, CELL, CELL]}
        if border:
            entry["border"] = border
        entries.append(entry)
    with open("resources/UI/game_sheet.png", "wb") as f:
        f.write(png(width, height, rows))
    with open("resources/UI/game.atlas", "w") as f:
        json.dump({"texture": "UI/game_sheet", "sprites": entries}, f, indent=1)
        f.write("\n")


if __name__ == "__main__":
    main()
