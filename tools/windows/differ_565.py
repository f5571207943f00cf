#!/usr/bin/env python3
"""Counts the pixels in which two pictures differ as the back surface's
RGB565 pixels: SDL's PNG writer and the screen widen 565 to 888 a little
differently, so only each channel's top 5/6/5 bits are the game's.
  differ_565.py WANT.rgb GOT.rgb WIDTH SKIP_W SKIP_H
Both files are raw 8-bit RGB of the same size (ImageMagick's rgb:); the
SKIP_W x SKIP_H box at the top left (the frame-rate line, which follows the
real clock) is left aside. Prints the count, then the first pixel that differs.
"""
import sys

want_path, got_path, width, skip_w, skip_h = sys.argv[1:6]
width, skip_w, skip_h = int(width), int(skip_w), int(skip_h)
want = open(want_path, 'rb').read()
got = open(got_path, 'rb').read()
if len(want) != len(got) or len(want) % (3 * width):
    print(f'sizes differ: {len(want)} and {len(got)} bytes')
    sys.exit(1)
differ, first = 0, None
for i in range(0, len(want), 3):
    x, y = (i // 3) % width, (i // 3) // width
    if x < skip_w and y < skip_h:
        continue
    a, b = want[i:i + 3], got[i:i + 3]
    if a[0] >> 3 != b[0] >> 3 or a[1] >> 2 != b[1] >> 2 or a[2] >> 3 != b[2] >> 3:
        differ += 1
        if first is None:
            first = f'first at {x},{y}: want {tuple(a)}, got {tuple(b)}'
print(differ if first is None else f'{differ} ({first})')
