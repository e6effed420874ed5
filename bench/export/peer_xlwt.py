"""Writes 65,536 rows of 8 distinct texts or numbers with xlwt; prints the seconds taken.

usage: peer_xlwt.py text|number FILE
"""
import sys
import time

import xlwt

kind, path = sys.argv[1], sys.argv[2]
start = time.perf_counter()
book = xlwt.Workbook(encoding="utf-8")
sheet = book.add_sheet("Sheet1")
for r in range(65536):
    row = sheet.row(r)
    for c in range(8):
        row.write(c, "Cell 0:%d:%d" % (r, c) if kind == "text" else r * 8.0 + c + 0.5)
    if r % 4096 == 4095:
        sheet.flush_row_data()
book.save(path)
print("%.3f" % (time.perf_counter() - start))
