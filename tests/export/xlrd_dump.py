"""Reads an .xls file with xlrd (formatting_info=True) and prints what it found, one fact
per line, for the tests to look up:

  sheets N
  sheet S name=NAME nrows=R ncols=C
  merged S RLO RHI CLO CHI          (xlrd's half-open ranges)
  colwidth S COL WIDTH
  cell S R C TYPE VALUE             (TYPE text, number or blank; VALUE as Python repr)
  fmt S R C bold=B weight=W size=PT italic=I halign=H valign=V wrap=W top=T bottom=B pattern=P fg=RGB
  log: LINE                         (anything xlrd complained about)

usage: xlrd_dump.py FILE [--summary]   (--summary: sheet lines and cell counts only)
"""
import io
import sys

import xlrd

path = sys.argv[1]
summary = "--summary" in sys.argv[2:]
log = io.StringIO()
book = xlrd.open_workbook(path, formatting_info=True, logfile=log)
TYPES = {xlrd.XL_CELL_TEXT: "text", xlrd.XL_CELL_NUMBER: "number", xlrd.XL_CELL_BLANK: "blank"}


def rgb(index):
    colour = book.colour_map.get(index)
    return "none" if colour is None else "%d,%d,%d" % colour


print("sheets", book.nsheets)
for s in range(book.nsheets):
    sheet = book.sheet_by_index(s)
    print("sheet %d name=%s nrows=%d ncols=%d" % (s, sheet.name, sheet.nrows, sheet.ncols))
    for rlo, rhi, clo, chi in sheet.merged_cells:
        print("merged", s, rlo, rhi, clo, chi)
    for col, info in sorted(sheet.colinfo_map.items()):
        print("colwidth", s, col, info.width)
    counts = {}
    for r in range(sheet.nrows):
        for c in range(sheet.row_len(r)):
            cell = sheet.cell(r, c)
            if cell.ctype == xlrd.XL_CELL_EMPTY:
                continue
            kind = TYPES.get(cell.ctype, "other%d" % cell.ctype)
            counts[kind] = counts.get(kind, 0) + 1
            if summary:
                continue
            print("cell", s, r, c, kind, repr(cell.value))
            xf = book.xf_list[cell.xf_index]
            font = book.font_list[xf.font_index]
            print("fmt %d %d %d bold=%d weight=%d size=%g italic=%d halign=%d valign=%d wrap=%d "
                  "top=%d bottom=%d pattern=%d fg=%s" % (
                      s, r, c, font.bold, font.weight, font.height / 20.0, font.italic,
                      xf.alignment.hor_align, xf.alignment.vert_align, xf.alignment.text_wrapped,
                      xf.border.top_line_style, xf.border.bottom_line_style,
                      xf.background.fill_pattern, rgb(xf.background.pattern_colour_index)))
    for kind, n in sorted(counts.items()):
        print("count", s, kind, n)
for line in log.getvalue().splitlines():
    if line.strip():
        print("log:", line)
