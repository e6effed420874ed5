#!/usr/bin/env python3
"""HTTP server on 127.0.0.1 for the network tests.

Usage: local_http_server.py LOGFILE [CERTFILE KEYFILE]
Binds a free port on 127.0.0.1 only, prints "PORT <n>" and serves until killed. Every
connection is appended to LOGFILE as a line "connection", and every GET request, before
it is answered, as one line per header: "<path> <Header-Name>: <value>" (a bare "<path>"
line when it carried no headers).

Paths:
  /status/<code>[...]       that status with the body "status <code>\n"; 301 and 302
                            point Location at /status/200
  /body/<quoted text>/...   status 200 with the unquoted text as the body
  /redirect/<quoted location>/...
                            status 302 with the unquoted text as its Location
  /size/<n>                 status 200 with n bytes and a Content-Length
  /unsized/<n>              status 200 with n bytes, no Content-Length (ends at close)
  /hang                     accepts the request and never answers
  /gated/<path>             waits until the file "gate-open" exists beside LOGFILE, then
                            answers as <path> would
"""
import http.server
import os
import ssl
import sys
import threading
import time
import urllib.parse

LOG_LOCK = threading.Lock()


class Handler(http.server.BaseHTTPRequestHandler):
    protocol_version = "HTTP/1.0"

    def log_message(self, format, *args):
        pass

    def setup(self):
        super().setup()
        self.write_log(["connection"])

    def record(self):
        lines = [f"{self.path} {name}: {value}" for name, value in self.headers.items()]
        self.write_log(lines or [self.path])

    def write_log(self, lines):
        with LOG_LOCK, open(self.server.log_path, "a", encoding="utf-8") as log:
            log.write("\n".join(lines) + "\n")

    def answer(self, status, body, headers=(), length=True):
        self.send_response(status)
        for name, value in headers:
            self.send_header(name, value)
        if length:
            self.send_header("Content-Length", str(len(body)))
        self.end_headers()
        self.wfile.write(body)

    def do_GET(self):
        self.record()
        parts = urllib.parse.urlsplit(self.path).path.split("/")
        if len(parts) > 1 and parts[1] == "gated":
            gate = os.path.join(os.path.dirname(self.server.log_path), "gate-open")
            while not os.path.exists(gate):
                time.sleep(0.05)
            parts = [""] + parts[2:]
        kind = parts[1] if len(parts) > 1 else ""
        argument = parts[2] if len(parts) > 2 else ""
        if kind == "status":
            code = int(argument)
            location = [("Location", "/status/200")] if code in (301, 302) else []
            self.answer(code, f"status {code}\n".encode(), location)
        elif kind == "redirect":
            location = urllib.parse.unquote(argument)
            self.answer(302, b"moved\n", [("Location", location)])
        elif kind == "body":
            self.answer(200, urllib.parse.unquote_to_bytes(argument))
        elif kind in ("size", "unsized"):
            self.answer(200, b"x" * int(argument), length=(kind == "size"))
        elif kind == "hang":
            time.sleep(3600)
        else:
            self.answer(404, b"not found\n")


def main():
    server = http.server.ThreadingHTTPServer(("127.0.0.1", 0), Handler)
    server.daemon_threads = True
    server.log_path = sys.argv[1]
    if len(sys.argv) == 4:
        context = ssl.SSLContext(ssl.PROTOCOL_TLS_SERVER)
        context.load_cert_chain(sys.argv[2], sys.argv[3])
        server.socket = context.wrap_socket(server.socket, server_side=True)
    print(f"PORT {server.server_address[1]}", flush=True)
    server.serve_forever()


if __name__ == "__main__":
    main()
