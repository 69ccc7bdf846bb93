#!/usr/bin/env python3
"""Screen pictures for scripts/wine-check.sh: reads the X server's screen dumps (xwd, 24/32-bit
TrueColor) and the unit's PNG shots, writes PNG, and compares two pictures pixel by pixel.

  screen_compare.py topng IN.xwd OUT.png
  screen_compare.py diff A B [--mask X,Y,W,H]... [--picture DIFF.png]
      prints "N differing pixels of M compared"; exit 0 when N is 0, 1 otherwise.
      With --picture a failing comparison is drawn: A's pixels dimmed, differing ones red.
  screen_compare.py changed A B [--mask X,Y,W,H]...
      prints "left top right bottom" of the smallest rectangle holding every pixel that
      differs between A and B (right/bottom exclusive), or "none".
Only the Python standard library is used (zlib for PNG).
"""
import struct
import sys
import zlib


class Picture:
    def __init__(self, width, height, rgb):
        self.width = width
        self.height = height
        self.rgb = rgb  # bytes, 3 per pixel, rows top to bottom

    def pixel(self, x, y):
        i = 3 * (y * self.width + x)
        return self.rgb[i:i + 3]


def read_xwd(path):
    data = open(path, 'rb').read()
    fields = struct.unpack('>25I', data[:100])
    header_size, version, pixmap_format, depth, width, height = fields[:6]
    byte_order, bits_per_pixel, bytes_per_line = fields[7], fields[11], fields[12]
    red_mask, green_mask, blue_mask = fields[14], fields[15], fields[16]
    ncolors = fields[19]
    if version != 7 or pixmap_format != 2 or bits_per_pixel not in (24, 32):
        raise SystemExit(f'{path}: not a 24/32-bit ZPixmap xwd dump')
    offset = header_size + 12 * ncolors
    step = bits_per_pixel // 8
    order = '<' if byte_order == 0 else '>'

    def shift(mask):
        return (mask & -mask).bit_length() - 1

    rs, gs, bs = shift(red_mask), shift(green_mask), shift(blue_mask)
    out = bytearray(3 * width * height)
    for y in range(height):
        row = data[offset + y * bytes_per_line: offset + y * bytes_per_line + width * step]
        if step == 4:
            values = struct.unpack(f'{order}{width}I', row)
        else:
            values = [int.from_bytes(row[i:i + 3], 'little' if order == '<' else 'big') for i in range(0, len(row), 3)]
        o = 3 * y * width
        for v in values:
            out[o] = (v & red_mask) >> rs
            out[o + 1] = (v & green_mask) >> gs
            out[o + 2] = (v & blue_mask) >> bs
            o += 3
    return Picture(width, height, bytes(out))


def read_png(path):
    data = open(path, 'rb').read()
    if data[:8] != b'\x89PNG\r\n\x1a\n':
        raise SystemExit(f'{path}: not a PNG file')
    pos = 8
    idat = b''
    width = height = 0
    colour = depth = 0
    while pos < len(data):
        length, kind = struct.unpack('>I4s', data[pos:pos + 8])
        body = data[pos + 8:pos + 8 + length]
        if kind == b'IHDR':
            width, height, depth, colour, _, _, interlace = struct.unpack('>IIBBBBB', body)
            if depth != 8 or colour not in (2, 6) or interlace:
                raise SystemExit(f'{path}: only 8-bit RGB/RGBA PNG without interlacing is read')
        elif kind == b'IDAT':
            idat += body
        pos += 12 + length
    channels = 3 if colour == 2 else 4
    raw = zlib.decompress(idat)
    stride = width * channels
    out = bytearray(3 * width * height)
    previous = bytearray(stride)
    for y in range(height):
        kind = raw[y * (stride + 1)]
        line = bytearray(raw[y * (stride + 1) + 1:(y + 1) * (stride + 1)])
        for i in range(stride):
            a = line[i - channels] if i >= channels else 0
            b = previous[i]
            c = previous[i - channels] if i >= channels else 0
            if kind == 1:
                line[i] = (line[i] + a) & 255
            elif kind == 2:
                line[i] = (line[i] + b) & 255
            elif kind == 3:
                line[i] = (line[i] + (a + b) // 2) & 255
            elif kind == 4:
                p = a + b - c
                pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
                line[i] = (line[i] + (a if pa <= pb and pa <= pc else b if pb <= pc else c)) & 255
        previous = line
        for x in range(width):
            out[3 * (y * width + x):3 * (y * width + x) + 3] = line[x * channels:x * channels + 3]
    return Picture(width, height, bytes(out))


def read(path):
    return read_xwd(path) if path.endswith('.xwd') else read_png(path)


def write_png(picture, path):
    rows = b''.join(b'\x00' + picture.rgb[3 * y * picture.width:3 * (y + 1) * picture.width]
                    for y in range(picture.height))

    def chunk(kind, body):
        return struct.pack('>I', len(body)) + kind + body + struct.pack('>I', zlib.crc32(kind + body))

    with open(path, 'wb') as f:
        f.write(b'\x89PNG\r\n\x1a\n')
        f.write(chunk(b'IHDR', struct.pack('>IIBBBBB', picture.width, picture.height, 8, 2, 0, 0, 0)))
        f.write(chunk(b'IDAT', zlib.compress(rows, 6)))
        f.write(chunk(b'IEND', b''))


def parse_masks(args):
    masks = []
    rest = []
    picture = None
    i = 0
    while i < len(args):
        if args[i] == '--mask':
            x, y, w, h = (int(v) for v in args[i + 1].split(','))
            masks.append((x, y, x + w, y + h))
            i += 2
        elif args[i] == '--picture':
            picture = args[i + 1]
            i += 2
        else:
            rest.append(args[i])
            i += 1
    return rest, masks, picture


def same_size(a, b, names):
    if (a.width, a.height) != (b.width, b.height):
        print(f'{names[0]} is {a.width}x{a.height}, {names[1]} is {b.width}x{b.height}')
        sys.exit(1)


def diff(args):
    (path_a, path_b), masks, picture_path = parse_masks(args)
    a, b = read(path_a), read(path_b)
    same_size(a, b, (path_a, path_b))
    masked = bytearray(a.width * a.height)
    for left, top, right, bottom in masks:
        for y in range(max(top, 0), min(bottom, a.height)):
            masked[y * a.width + max(left, 0):y * a.width + min(right, a.width)] = b'\x01' * (min(right, a.width) - max(left, 0))
    differing = []
    compared = 0
    for y in range(a.height):
        for x in range(a.width):
            if masked[y * a.width + x]:
                continue
            compared += 1
            if a.pixel(x, y) != b.pixel(x, y):
                differing.append((x, y))
    print(f'{len(differing)} differing pixels of {compared} compared')
    if differing:
        xs = [x for x, _ in differing]
        ys = [y for _, y in differing]
        print(f'differences within {min(xs)} {min(ys)} {max(xs) + 1} {max(ys) + 1}')
        if picture_path:
            out = bytearray(v // 3 for v in a.rgb)
            for x, y in differing:
                out[3 * (y * a.width + x):3 * (y * a.width + x) + 3] = b'\xff\x00\x00'
            write_png(Picture(a.width, a.height, bytes(out)), picture_path)
    return 0 if not differing else 1


def changed(args):
    (path_a, path_b), masks, _ = parse_masks(args)
    a, b = read(path_a), read(path_b)
    same_size(a, b, (path_a, path_b))
    xs, ys = [], []
    for y in range(a.height):
        row_a = a.rgb[3 * y * a.width:3 * (y + 1) * a.width]
        row_b = b.rgb[3 * y * a.width:3 * (y + 1) * a.width]
        if row_a == row_b:
            continue
        for x in range(a.width):
            hidden = any(left <= x < right and top <= y < bottom for left, top, right, bottom in masks)
            if not hidden and row_a[3 * x:3 * x + 3] != row_b[3 * x:3 * x + 3]:
                xs.append(x)
                ys.append(y)
    print(f'{min(xs)} {min(ys)} {max(xs) + 1} {max(ys) + 1}' if ys else 'none')
    return 0


def main(argv):
    if len(argv) >= 3 and argv[0] == 'topng':
        write_png(read(argv[1]), argv[2])
        return 0
    if len(argv) >= 3 and argv[0] == 'diff':
        return diff(argv[1:])
    if len(argv) >= 3 and argv[0] == 'changed':
        return changed(argv[1:])
    print(__doc__, file=sys.stderr)
    return 2


if __name__ == '__main__':
    sys.exit(main(sys.argv[1:]))
