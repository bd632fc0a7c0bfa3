#!/usr/bin/env python3
"""The Windows icon file: every size asked for, each a PNG image of that size, and the
directory pointing at exactly the bytes of each image."""
import os
import struct
import subprocess
import sys
import tempfile

tool, logo = sys.argv[1], sys.argv[2]
sizes = [16, 24, 32, 48, 256]

with tempfile.TemporaryDirectory() as folder:
    ico = os.path.join(folder, "zensomat.ico")
    subprocess.run([tool, "--ico", logo, ico, *map(str, sizes)], check=True)
    data = open(ico, "rb").read()

    reserved, kind, count = struct.unpack_from("<HHH", data, 0)
    assert (reserved, kind, count) == (0, 1, len(sizes)), (reserved, kind, count)
    end_of_directory = 6 + 16 * count
    next_offset = end_of_directory
    for i, size in enumerate(sizes):
        width, height, colours, _, planes, bits, length, offset = struct.unpack_from(
            "<BBBBHHII", data, 6 + 16 * i)
        expected_side = 0 if size == 256 else size
        assert (width, height, planes, bits) == (expected_side, expected_side, 1, 32), (size, width, height)
        assert offset == next_offset, (size, offset, next_offset)
        image = data[offset:offset + length]
        assert image[:8] == b"\x89PNG\r\n\x1a\n", size
        png_width, png_height = struct.unpack_from(">II", image, 16)
        assert (png_width, png_height) == (size, size), (size, png_width, png_height)
        next_offset = offset + length
    assert next_offset == len(data), (next_offset, len(data))

    # A size beyond what an icon file can hold is refused, and nothing is left behind.
    refused = os.path.join(folder, "too_big.ico")
    result = subprocess.run([tool, "--ico", logo, refused, "512"], capture_output=True)
    assert result.returncode != 0 and not os.path.exists(refused), result

print("ok")
