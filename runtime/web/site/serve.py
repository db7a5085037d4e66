#!/usr/bin/env python3
"""serve.py DIR [--port N]: serves the site folder DIR on 127.0.0.1 only.

Port 0 (the default) takes a free port. The first line printed is the address, so that a
script can read it: "http://127.0.0.1:PORT/". Static files only, with the MIME types a
browser needs to run the pages (application/wasm among them), and no caching, so that a
rebuilt site is what the next load shows."""

import argparse
import http.server
import os
import sys

TYPES = {
    ".html": "text/html; charset=utf-8",
    ".js": "text/javascript; charset=utf-8",
    ".mjs": "text/javascript; charset=utf-8",
    ".css": "text/css; charset=utf-8",
    ".wasm": "application/wasm",
    ".png": "image/png",
    ".ttf": "font/ttf",
    ".woff2": "font/woff2",
    ".txt": "text/plain; charset=utf-8",
    ".json": "application/json",
}


class Handler(http.server.SimpleHTTPRequestHandler):
    def guess_type(self, path):
        return TYPES.get(os.path.splitext(path)[1].lower(), "application/octet-stream")

    def list_directory(self, path):
        self.send_error(404, "Not found")
        return None

    def end_headers(self):
        self.send_header("Cache-Control", "no-cache")
        self.send_header("X-Content-Type-Options", "nosniff")
        super().end_headers()

    def log_message(self, format, *args):
        if os.environ.get("RT_WEB_LOG"):
            super().log_message(format, *args)


def main():
    parser = argparse.ArgumentParser(description="Serve the site folder on 127.0.0.1.")
    parser.add_argument("dir")
    parser.add_argument("--port", type=int, default=0)
    args = parser.parse_args()
    if not os.path.isfile(os.path.join(args.dir, "index.html")):
        sys.exit(f"serve.py: {args.dir} holds no site (no index.html)")

    def handler(*a, **kw):
        return Handler(*a, directory=args.dir, **kw)

    server = http.server.ThreadingHTTPServer(("127.0.0.1", args.port), handler)
    print(f"http://127.0.0.1:{server.server_address[1]}/", flush=True)
    try:
        server.serve_forever()
    except KeyboardInterrupt:
        pass


if __name__ == "__main__":
    main()
