"""A small PNG reader and pixel comparison, standard library only.

Reads 8-bit, non-interlaced greyscale, RGB, palette, grey+alpha and RGBA files (what
Chromium's screenshots and molvex-plan's exports are) into RGB rows; anything else is
refused with a message.
"""
import struct
import zlib

SIGNATURE = b"\x89PNG\r\n\x1a\n"
CHANNELS = {0: 1, 2: 3, 3: 1, 4: 2, 6: 4}


class PngError(ValueError):
    pass


class Image:
    """width x height RGB pixels, rows of bytes (r, g, b, r, g, b, ...)."""

    def __init__(self, width, height, rows):
        self.width, self.height, self.rows = width, height, rows

    def pixel(self, x, y):
        row = self.rows[y]
        return tuple(row[3 * x:3 * x + 3])

    def crop(self, x, y, w, h):
        return Image(w, h, [bytes(r[3 * x:3 * (x + w)]) for r in self.rows[y:y + h]])


def _unfilter(data, width, height, bpp):
    stride = width * bpp
    if len(data) < (stride + 1) * height:
        raise PngError("image data shorter than its size")
    rows = []
    previous = bytearray(stride)
    pos = 0
    for _ in range(height):
        kind = data[pos]
        line = bytearray(data[pos + 1:pos + 1 + stride])
        pos += stride + 1
        if kind == 1:
            for i in range(bpp, stride):
                line[i] = (line[i] + line[i - bpp]) & 0xFF
        elif kind == 2:
            line = bytearray((a + b) & 0xFF for a, b in zip(line, previous))
        elif kind == 3:
            for i in range(stride):
                left = line[i - bpp] if i >= bpp else 0
                line[i] = (line[i] + ((left + previous[i]) >> 1)) & 0xFF
        elif kind == 4:
            for i in range(stride):
                a = line[i - bpp] if i >= bpp else 0
                b = previous[i]
                c = previous[i - bpp] if i >= bpp else 0
                p = a + b - c
                pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
                line[i] = (line[i] + (a if pa <= pb and pa <= pc else b if pb <= pc else c)) & 0xFF
        elif kind != 0:
            raise PngError(f"unknown row filter {kind}")
        rows.append(line)
        previous = line
    return rows


def read(data):
    """An Image from the bytes of a PNG file."""
    if data[:8] != SIGNATURE:
        raise PngError("not a PNG file")
    pos = 8
    header = None
    palette = None
    idat = []
    while pos + 8 <= len(data):
        length, kind = struct.unpack(">I4s", data[pos:pos + 8])
        body = data[pos + 8:pos + 8 + length]
        if len(body) != length:
            raise PngError("chunk cut short")
        pos += 12 + length
        if kind == b"IHDR":
            header = struct.unpack(">IIBBBBB", body)
        elif kind == b"PLTE":
            palette = body
        elif kind == b"IDAT":
            idat.append(body)
        elif kind == b"IEND":
            break
    if not header:
        raise PngError("no IHDR chunk")
    width, height, depth, colour, _, _, interlace = header
    if depth != 8 or colour not in CHANNELS or interlace:
        raise PngError(f"unsupported PNG: depth {depth}, colour type {colour}, interlace {interlace}")
    if colour == 3 and not palette:
        raise PngError("palette image without PLTE")
    bpp = CHANNELS[colour]
    rows = _unfilter(zlib.decompress(b"".join(idat)), width, height, bpp)
    rgb = []
    for line in rows:
        if colour == 2:
            out = bytes(line)
        elif colour == 6:
            # Composed on white, like a page without a background of its own.
            out = bytearray(width * 3)
            for x in range(width):
                r, g, b, a = line[4 * x:4 * x + 4]
                out[3 * x] = (r * a + 255 * (255 - a)) // 255
                out[3 * x + 1] = (g * a + 255 * (255 - a)) // 255
                out[3 * x + 2] = (b * a + 255 * (255 - a)) // 255
            out = bytes(out)
        elif colour == 0:
            out = bytes(v for v in line for _ in range(3))
        elif colour == 4:
            out = bytes(line[i] for i in range(0, len(line), 2) for _ in range(3))
        else:
            out = b"".join(palette[3 * v:3 * v + 3] for v in line)
        rgb.append(out)
    return Image(width, height, rgb)


def read_file(path):
    with open(path, "rb") as f:
        return read(f.read())


class Difference:
    """How two images of one size differ: the mean channel difference over all pixels,
    the largest channel difference, and the largest once both are averaged over each
    pixel's neighbours within `reach` (edges that antialiasing moves or spreads)."""

    def __init__(self, mean, max, max_near, differing):
        self.mean, self.max, self.max_near, self.differing = mean, max, max_near, differing

    def __repr__(self):
        return (f"mean {self.mean:.2f}, max {self.max}, max averaged over neighbours {self.max_near}, "
                f"{self.differing} pixels differ")


def compare(a, b, reach=1, near_from=24):
    if (a.width, a.height) != (b.width, b.height):
        raise PngError(f"sizes differ: {a.width}x{a.height} and {b.width}x{b.height}")
    total = 0
    largest = 0
    differing = 0
    largest_small = 0
    suspects = []
    for y in range(a.height):
        ra, rb = a.rows[y], b.rows[y]
        if ra == rb:
            continue
        for x in range(a.width):
            i = 3 * x
            d = max(abs(ra[i] - rb[i]), abs(ra[i + 1] - rb[i + 1]), abs(ra[i + 2] - rb[i + 2]))
            if d:
                differing += 1
                total += abs(ra[i] - rb[i]) + abs(ra[i + 1] - rb[i + 1]) + abs(ra[i + 2] - rb[i + 2])
                largest = max(largest, d)
                if d >= near_from:
                    suspects.append((x, y))
                else:
                    largest_small = max(largest_small, d)
    near = largest_small
    for x, y in suspects:
        # Both images averaged over the pixel's neighbourhood: an edge drawn a pixel off or
        # a thin line spread over two pixels differs little there, a wrong colour fully.
        ys = range(max(0, y - reach), min(a.height, y + reach + 1))
        xs = range(max(0, x - reach), min(a.width, x + reach + 1))
        count = len(ys) * len(xs)
        for c in range(3):
            sa = sum(a.rows[ny][3 * nx + c] for ny in ys for nx in xs)
            sb = sum(b.rows[ny][3 * nx + c] for ny in ys for nx in xs)
            near = max(near, round(abs(sa - sb) / count))
    mean = total / (3 * a.width * a.height) if a.width and a.height else 0.0
    return Difference(mean, largest, near, differing)
