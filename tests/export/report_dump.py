"""Reads a report workbook with xlrd (formatting on) and prints what a user would see.

usage: report_dump.py FILE
One line per non-empty cell: "R C|text|bold|size|align|top", where align is xlrd's
horizontal alignment code and top the top border's line style; then "merged R0 R1 C0 C1"
lines and one "width C W" line per column record.
"""
import sys

import xlrd

book = xlrd.open_workbook(sys.argv[1], formatting_info=True)
sheet = book.sheet_by_index(0)
print("sheet", sheet.name, sheet.nrows, sheet.ncols)
for r in range(sheet.nrows):
    for c in range(sheet.ncols):
        cell = sheet.cell(r, c)
        if cell.ctype == xlrd.XL_CELL_EMPTY or cell.ctype == xlrd.XL_CELL_BLANK:
            continue
        xf = book.xf_list[cell.xf_index]
        font = book.font_list[xf.font_index]
        print(f"{r} {c}|{cell.value}|{int(font.bold)}|{font.height // 20}|"
              f"{xf.alignment.hor_align}|{xf.border.top_line_style}")
for r0, r1, c0, c1 in sorted(sheet.merged_cells):
    print("merged", r0, r1, c0, c1)
for c in sorted(sheet.colinfo_map):
    print("width", c, sheet.colinfo_map[c].width)
