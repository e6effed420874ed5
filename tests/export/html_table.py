"""Reads the tables of an HTML document as a browser builds them (python's html.parser) and
prints each cell with what its style class gives it.

Usage: html_table.py <document.html>
Prints, row by row (1-based, spans counted):
  cell <row> <column> <td|th> <scope or -> <text-align or -> <font-family> <font-size>
       <font-weight>|<text>
and at the end "pre <count>": how many PRE elements the document has.
"""
import html.parser
import re
import sys


class TableReader(html.parser.HTMLParser):
    def __init__(self):
        super().__init__(convert_charrefs=True)
        self.styles = {}
        self.cells = []
        self.pre = 0
        self.row = 0
        self.column = 0
        self.cell = None
        self.in_style = False
        self.style_text = ""

    def handle_starttag(self, tag, attrs):
        attrs = dict(attrs)
        if tag == "style":
            self.in_style = True
        elif tag == "pre":
            self.pre += 1
        elif tag == "tr":
            self.row += 1
            self.column = 0
        elif tag in ("td", "th"):
            self.column += 1
            self.cell = {"tag": tag, "scope": attrs.get("scope") or "-", "class": attrs.get("class"),
                         "row": self.row, "column": self.column, "text": ""}
            self.column += int(attrs.get("colspan") or 1) - 1
        elif tag == "br" and self.cell is not None:
            self.cell["text"] += "\n"

    def handle_endtag(self, tag):
        if tag == "style":
            self.in_style = False
            for name, body in re.findall(r"\.(c\d+)\s*\{([^}]*)\}", self.style_text):
                declarations = {}
                for part in body.split(";"):
                    if ":" in part:
                        key, value = part.split(":", 1)
                        declarations[key.strip()] = value.strip()
                self.styles[name.lower()] = declarations
        elif tag in ("td", "th") and self.cell is not None:
            self.cells.append(self.cell)
            self.cell = None

    def handle_data(self, data):
        if self.in_style:
            self.style_text += data
        elif self.cell is not None:
            self.cell["text"] += data


def main():
    reader = TableReader()
    with open(sys.argv[1], encoding="utf-8") as f:
        reader.feed(f.read())
    reader.close()
    for cell in reader.cells:
        style = reader.styles.get((cell["class"] or "").lower(), {})
        text = " ".join(cell["text"].split())
        print(f"cell {cell['row']} {cell['column']} {cell['tag']} {cell['scope']} "
              f"{style.get('text-align', '-')} {style.get('font-family', '-')} "
              f"{style.get('font-size', '-')} {style.get('font-weight', '-')}|{text}")
    print(f"pre {reader.pre}")


if __name__ == "__main__":
    main()
