#!/usr/bin/env bash
# The GDAL recipe of docs/grid-file.md: the VRT that grid_to_xyz.py --vrt
# writes must let GDAL read a grid file as it stands. A grid of 3 x 2 nodes,
# node (i, j) holding 10 j + i (one of them null), is written in both row
# orders and with y falling; GDAL must give the top row first, the null as
# nodata, and cell corners half a cell around the nodes.
# Usage: grid_vrt_test.sh <tools folder>; exit 77 (skipped) when GDAL's
# Python module is not there.
set -euo pipefail
recipe=$(cd "$1" && pwd)/grid_to_xyz.py
python=$(command -v /usr/bin/python3 python3 | while read -r p; do
    "$p" -c 'import numpy; from osgeo import gdal' 2>/dev/null && echo "$p" && break; done || true)
[ -n "$python" ] || { echo "GDAL's Python module (osgeo.gdal) is not installed: skipped"; exit 77; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"
"$python" - "$recipe" <<'PY'
import struct, subprocess, sys
from osgeo import gdal

gdal.UseExceptions()
NULL = -1.0e32
ROW1, ROW2 = [11.0, 12.0, 13.0], [21.0, 22.0, NULL]

def write_grid(name, row_order, dy, stored_rows):
    header = bytearray(b" " * 512)
    struct.pack_into("<5i", header, 0, 4, 2, 3, 2, row_order)
    struct.pack_into("<7d", header, 20, 10.0, dy, 100.0, 50.0, 0.0, 0.0, 1.0)
    with open(name, "wb") as f:
        f.write(bytes(header) + struct.pack("<6f", *stored_rows[0], *stored_rows[1]))

# (row order flag, DY, rows as stored, GDAL's rows top first, its geotransform)
cases = [
    (1, 5.0, (ROW1, ROW2), (ROW2, ROW1), (95.0, 10.0, 0.0, 57.5, 0.0, -5.0)),
    (-2, 5.0, (ROW2, ROW1), (ROW2, ROW1), (95.0, 10.0, 0.0, 57.5, 0.0, -5.0)),
    (1, -5.0, (ROW1, ROW2), (ROW1, ROW2), (95.0, 10.0, 0.0, 52.5, 0.0, -5.0)),
]
for flag, dy, stored, top_first, transform in cases:
    grid, vrt = f"g{flag}{dy:+}.grd", f"g{flag}{dy:+}.vrt"
    write_grid(grid, flag, dy, stored)
    subprocess.run([sys.executable, sys.argv[1], grid, "--vrt", vrt], check=True)
    dataset = gdal.Open(vrt)  # held: a band does not keep its dataset alive
    band = dataset.GetRasterBand(1)
    got = struct.unpack("<6f", band.ReadRaster(0, 0, 3, 2, buf_type=gdal.GDT_Float32))
    want = tuple(v for row in top_first for v in row)
    assert got == struct.unpack("<6f", struct.pack("<6f", *want)), (grid, got)
    assert dataset.GetGeoTransform() == transform, (grid, dataset.GetGeoTransform())
    valid = band.GetMaskBand().ReadRaster(0, 0, 3, 2)
    assert list(valid) == [0 if v == NULL else 255 for v in want], (grid, list(valid))
print("grid VRT recipe: GDAL reads both row orders and falling y with the null masked")
PY
