#!/usr/bin/env python3
"""Reads a grid file of the suite with numpy and writes it as plain x,y,z rows.

    python3 tools/grid_to_xyz.py GRID [--header] [--vrt OUT.vrt]

With --header it prints the header fields instead. Null nodes (at or below
-1.0E30) are left out, so the rows can go straight to a plotting tool's
xyz-to-grid conversion (for example `xyz2grd -I<dx>/<dy> -R<x0>/<x1>/<y0>/<y1>`).
With --vrt it writes a GDAL virtual raster that reads the grid file as it
stands (keep OUT.vrt in the grid's folder), and nothing else.
"""
import argparse
import os
import sys
from xml.sax.saxutils import escape

import numpy as np

HEADER = np.dtype([
    ("element_size", "<i4"), ("storage_type", "<i4"), ("nx", "<i4"), ("ny", "<i4"), ("row_order", "<i4"),
    ("dx", "<f8"), ("dy", "<f8"), ("x0", "<f8"), ("y0", "<f8"), ("rotation", "<f8"), ("z_base", "<f8"),
    ("z_multiplier", "<f8"), ("label", "S48"), ("map_number", "S16"), ("reserved", "<i4", 5),
    ("zmin", "<f4"), ("zmax", "<f4"), ("zmedian", "<f4"), ("zmean", "<f4"), ("z_variance", "<f8"),
    ("processing_flag", "<i4"), ("user_area", "S324"),
])
assert HEADER.itemsize == 512
NULL_THRESHOLD = -1.0e30
# The null value -1.0E32 as the float32 the nodes hold, so that a reader that
# compares in double precision matches it too.
NULL_VALUE = float(np.float32(-1.0e32))


def read_header(path):
    return np.fromfile(path, dtype=HEADER, count=1)[0]


def read_grid(path):
    """The header (a numpy record) and the nodes as an (ny, nx) float32 array
    whose row 0 is the row at the y origin, whatever the stored row order."""
    header = read_header(path)
    nx, ny = int(header["nx"]), int(header["ny"])
    nodes = np.fromfile(path, dtype="<f4", count=nx * ny, offset=512).reshape(ny, nx)
    if header["row_order"] != 1:  # -2: rows stored last to first
        nodes = nodes[::-1]
    return header, nodes


def vrt_text(header, source):
    """A GDAL virtual raster over the grid file `source` (a path relative to
    the VRT). GDAL reads the top row (greatest y) first, and its geotransform
    gives cell corners, while X0 and Y0 are the positions of the first column
    and row of nodes: the raster's left edge lies half a cell before X0, its
    top edge half a cell beyond the top row of nodes."""
    nx, ny = int(header["nx"]), int(header["ny"])
    dx, dy = float(header["dx"]), float(header["dy"])
    x0, y0 = float(header["x0"]), float(header["y0"])
    row_bytes = nx * 4
    rising = dy > 0  # the top row is row NY, else row 1
    row_one_first = bool(header["row_order"] == 1)
    if rising == row_one_first:  # the top row is stored last: read the rows backwards
        image_offset, line_offset = 512 + (ny - 1) * row_bytes, -row_bytes
    else:
        image_offset, line_offset = 512, row_bytes
    top_row_y = y0 + (ny - 1) * dy if rising else y0
    transform = (x0 - dx / 2, dx, 0.0, top_row_y + abs(dy) / 2, 0.0, -abs(dy))
    return f"""<VRTDataset rasterXSize="{nx}" rasterYSize="{ny}">
  <GeoTransform>{", ".join(repr(v) for v in transform)}</GeoTransform>
  <VRTRasterBand dataType="Float32" band="1" subClass="VRTRawRasterBand">
    <NoDataValue>{NULL_VALUE!r}</NoDataValue>
    <SourceFilename relativeToVRT="1">{escape(source)}</SourceFilename>
    <ImageOffset>{image_offset}</ImageOffset>
    <PixelOffset>4</PixelOffset>
    <LineOffset>{line_offset}</LineOffset>
    <ByteOrder>LSB</ByteOrder>
  </VRTRasterBand>
</VRTDataset>
"""


def write_vrt(grid_path, vrt_path):
    source = os.path.relpath(os.path.abspath(grid_path), os.path.dirname(os.path.abspath(vrt_path)))
    with open(vrt_path, "w", encoding="utf-8") as vrt:
        vrt.write(vrt_text(read_header(grid_path), source))


def main(argv):
    parser = argparse.ArgumentParser(usage=__doc__.strip().splitlines()[2].strip())
    parser.add_argument("grid")
    parser.add_argument("--header", action="store_true", help="print the header fields")
    parser.add_argument("--vrt", metavar="OUT.vrt", help="write a GDAL virtual raster over the grid")
    args = parser.parse_args(argv[1:])
    if args.vrt:
        write_vrt(args.grid, args.vrt)
        return 0
    header, nodes = read_grid(args.grid)
    if args.header:
        for name in HEADER.names:
            if name not in ("label", "map_number", "user_area"):
                print(f"{name} {header[name]}")
        return 0
    x = header["x0"] + header["dx"] * np.arange(nodes.shape[1])
    y = header["y0"] + header["dy"] * np.arange(nodes.shape[0])
    xs, ys = np.meshgrid(x, y)
    keep = nodes > NULL_THRESHOLD
    np.savetxt(sys.stdout, np.column_stack([xs[keep], ys[keep], nodes[keep]]), fmt="%.6f %.6f %.7g")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
