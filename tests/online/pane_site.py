#!/usr/bin/env python3
"""A stand-in for the product web site, on 127.0.0.1 only, for the web pane tests.

Usage: pane_site.py LOGFILE [--port N] [--silent] [--fail PATH]... [--svg PATH]...
Prints "PORT <n>" once listening (a free port unless --port names one). Every
request is appended to LOGFILE as one line "<path with query>\t<User-Agent>". The
four pane pages answer with a small HTML page that reports right-clicks in its title;
with --silent every request is accepted and never answered;
a path given to --fail answers 404, one given to --svg answers with an SVG document
(a document without a body). /popup.html and
/dialogs.html exercise new windows and script dialogs.
"""
import http.server
import os
import sys
import threading
import time
import urllib.parse

LOG_LOCK = threading.Lock()
PANE_PATHS = {"/rates/view.php", "/software/tools.php", "/software/articles.php",
              "/software/lenders.php"}

PANE_PAGE = """<!DOCTYPE html><html><head><title>{path}</title></head>
<body><p>{path}</p><p style="height:2000px">long</p>
<script>document.addEventListener('contextmenu', function () {{ document.title = 'right-clicked'; }});</script>
</body></html>"""

POPUP_PAGE = """<!DOCTYPE html><html><head><title>popup</title></head><body>
<script>function openWindow(address) { window.open(address); return 'asked'; }</script>
</body></html>"""

DIALOGS_PAGE = """<!DOCTYPE html><html><head><title>dialogs</title></head><body><script>
alert('hello');
var answers = [confirm('sure?'), prompt('name?', 'default')];
document.title = JSON.stringify(answers);
</script></body></html>"""

SVG_PAGE = """<?xml version="1.0"?><svg xmlns="http://www.w3.org/2000/svg" width="10" height="10"/>"""


class Handler(http.server.BaseHTTPRequestHandler):
    protocol_version = "HTTP/1.0"

    def log_message(self, format, *args):
        pass

    def do_GET(self):
        with LOG_LOCK, open(self.server.log_path, "a", encoding="utf-8") as log:
            log.write(f"{self.path}\t{self.headers.get('User-Agent', '')}\n")
        if self.server.silent:
            time.sleep(3600)
            return
        path = urllib.parse.urlsplit(self.path).path
        if path in self.server.failing:
            self.answer(404, "text/plain", "not found\n")
        elif path in self.server.svg:
            self.answer(200, "image/svg+xml", SVG_PAGE)
        elif path in PANE_PATHS:
            self.answer(200, "text/html", PANE_PAGE.format(path=path))
        elif path == "/popup.html":
            self.answer(200, "text/html", POPUP_PAGE)
        elif path == "/dialogs.html":
            self.answer(200, "text/html", DIALOGS_PAGE)
        else:
            self.answer(404, "text/plain", "not found\n")

    def answer(self, status, content_type, text):
        body = text.encode("utf-8")
        self.send_response(status)
        self.send_header("Content-Type", content_type + "; charset=utf-8")
        self.send_header("Content-Length", str(len(body)))
        self.send_header("Cache-Control", "no-store")
        try:
            self.end_headers()
            self.wfile.write(body)
        except (BrokenPipeError, ConnectionResetError):
            pass  # the program quit, or dropped a page it no longer shows


def main():
    args = sys.argv[1:]
    port = int(args[args.index("--port") + 1]) if "--port" in args else 0
    server = http.server.ThreadingHTTPServer(("127.0.0.1", port), Handler)
    server.daemon_threads = True
    server.log_path = args[0]
    server.failing = {args[i + 1] for i, a in enumerate(args) if a == "--fail"}
    server.svg = {args[i + 1] for i, a in enumerate(args) if a == "--svg"}
    server.silent = "--silent" in args
    print(f"PORT {server.server_address[1]}", flush=True)
    threading.Thread(target=exit_with_parent, args=(os.getppid(),), daemon=True).start()
    server.serve_forever()


def exit_with_parent(parent):
    """A test that crashes leaves no server behind."""
    while os.getppid() == parent:
        time.sleep(0.2)
    os._exit(0)


if __name__ == "__main__":
    main()
