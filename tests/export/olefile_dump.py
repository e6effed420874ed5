"""Opens a compound file with olefile, strict about defects, and reports what it holds.

usage: olefile_dump.py FILE STREAM OUT
Prints one line per entry ("path size"), then copies STREAM's bytes to OUT (if present).
"""
import sys

import olefile

path, stream, out = sys.argv[1:4]
ole = olefile.OleFileIO(path, raise_defects=olefile.DEFECT_INCORRECT)
for entry in ole.listdir(streams=True, storages=True):
    name = "/".join(entry)
    print(name, ole.get_size(name))
if ole.exists(stream):
    with open(out, "wb") as f:
        f.write(ole.openstream(stream).read())
ole.close()
