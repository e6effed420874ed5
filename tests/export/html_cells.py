"""Opens an HTML document (or an .xls workbook) with LibreOffice Calc (headless) and prints
its non-empty cells.

Usage: html_cells.py <document.html|workbook.xls> <scratch folder>
Prints one line per non-empty cell, row by row: R<row>C<column>=<text>, 1-based, with the
text's surrounding blanks removed and line feeds shown as \\n.
"""
import csv
import pathlib
import subprocess
import sys


def main():
    document = pathlib.Path(sys.argv[1]).resolve()
    scratch = pathlib.Path(sys.argv[2]).resolve()
    out = scratch / "csv"
    # Calc, not Writer, reads the HTML; a workbook needs no filter named.
    infilter = ["--infilter=HTML (StarCalc)"] if document.suffix.lower() in (".html", ".htm") else []
    subprocess.run(
        ["soffice", f"-env:UserInstallation=file://{scratch / 'profile'}", "--headless",
         *infilter,
         "--convert-to", "csv:Text - txt - csv (StarCalc):44,34,76",
         "--outdir", str(out), str(document)],
        check=True, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, timeout=300)
    with open(out / (document.stem + ".csv"), newline="", encoding="utf-8") as f:
        for r, row in enumerate(csv.reader(f), start=1):
            for c, text in enumerate(row, start=1):
                text = text.strip()
                if text:
                    print(f"R{r}C{c}=" + text.replace("\n", "\\n"))


if __name__ == "__main__":
    main()
