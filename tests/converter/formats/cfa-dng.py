"""Writes a small camera raw file as a DNG: cfa-dng.py <file> [<same header, no image data>]."""
import struct, sys

def dng(path, width, height, pixels=True):
    """A camera raw file as a DNG holds it: one 16-bit sample per pixel behind an RGGB colour
    filter, linear, with the colour matrix of sRGB's primaries and a neutral white."""
    data = bytearray()
    for y in range(height):
        for x in range(width):
            red, green, blue = 0.15 + 0.7 * x / width, 0.2 + 0.6 * y / height, 0.5
            value = (red, green)[x % 2] if y % 2 == 0 else (green, blue)[x % 2]
            data += struct.pack("<H", int(value * 4095))
    matrix = (3.2406, -1.5372, -0.4986, -0.9689, 1.8758, 0.0415, 0.0557, -0.2040, 1.0570)
    entries = [  # tag, type, values
        (254, 4, [0]), (256, 4, [width]), (257, 4, [height]), (258, 3, [16]), (259, 3, [1]),
        (262, 3, [32803]), (271, 2, b"Kv\0"), (272, 2, b"Fixture\0"), (273, 4, [None]),
        (277, 3, [1]), (278, 4, [height]), (279, 4, [len(data)]), (284, 3, [1]),
        (33421, 3, [2, 2]), (33422, 1, [0, 1, 1, 2]), (50706, 1, [1, 4, 0, 0]),
        (50708, 2, b"Kv Fixture\0"), (50714, 4, [0]), (50717, 4, [4095]),
        (50721, 10, [(round(v * 10000), 10000) for v in matrix]),
        (50728, 5, [(1, 1), (1, 1), (1, 1)]), (50778, 3, [21]),
    ]
    sizes = {1: 1, 2: 1, 3: 2, 4: 4, 5: 8, 10: 8}
    ifd_at = 8
    extra_at = ifd_at + 2 + 12 * len(entries) + 4
    extra = bytearray()
    def encode(kind, values):
        if kind in (1, 2):
            return bytes(values)
        if kind == 3:
            return b"".join(struct.pack("<H", v) for v in values)
        if kind == 4:
            return b"".join(struct.pack("<I", v) for v in values)
        return b"".join(struct.pack("<ii" if kind == 10 else "<II", *v) for v in values)
    # The strip comes after the IFD and its out-of-line values.
    for tag, kind, values in entries:
        size = sizes[kind] * len(values)
        if size > 4:
            extra += encode(kind, values) + (b"\0" if size % 2 else b"")
    strip_at = extra_at + len(extra)
    ifd = struct.pack("<H", len(entries))
    extra = bytearray()
    for tag, kind, values in entries:
        if values == [None]:
            values = [strip_at]
        raw = encode(kind, values)
        if len(raw) > 4:
            ifd += struct.pack("<HHII", tag, kind, len(values), extra_at + len(extra))
            extra += raw + (b"\0" if len(raw) % 2 else b"")
        else:
            ifd += struct.pack("<HHI", tag, kind, len(values)) + raw.ljust(4, b"\0")
    ifd += struct.pack("<I", 0)
    with open(path, "wb") as f:
        f.write(b"II*\0" + struct.pack("<I", ifd_at) + ifd + extra + (data if pixels else b""))

dng(sys.argv[1], 96, 64)
if len(sys.argv) > 2:
    dng(sys.argv[2], 96, 64, pixels=False)
