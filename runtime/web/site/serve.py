#!/usr/bin/env python3
"""serve.py DIR [--port N] [--idle SECONDS]: serves the site folder DIR on 127.0.0.1 only.

Port 0 (the default) takes a free port. The first line printed is the address, so that a
script can read it: "http://127.0.0.1:PORT/". Static files only, with the MIME types a
browser needs to run the pages (application/wasm among them), and no caching, so that a
rebuilt site is what the next load shows. A file's precompressed copy beside it (NAME.br,
NAME.gz, made by the site's build) is sent in its place to a client that accepts that coding.

Nothing outside DIR is served, not through a symbolic link either; a path that is not a
plain absolute path (a NUL, a control character, "..", bad percent-encoding) gets 400. A
connection idle for SECONDS (15 by default) is closed; one the client drops is let go
without a word."""

import argparse
import email.utils
import http.server
import os
import re
import sys
import urllib.parse

TYPES = {
    ".html": "text/html; charset=utf-8",
    ".js": "text/javascript; charset=utf-8",
    ".mjs": "text/javascript; charset=utf-8",
    ".css": "text/css; charset=utf-8",
    ".wasm": "application/wasm",
    ".png": "image/png",
    ".ico": "image/x-icon",
    ".ttf": "font/ttf",
    ".woff2": "font/woff2",
    ".txt": "text/plain; charset=utf-8",
    ".json": "application/json",
    ".map": "application/json",
}

# The precompressed copies the build writes, in the order they are preferred.
CODINGS = (("br", ".br"), ("gzip", ".gz"))

# How many connections the kernel holds before they are accepted: a page asks for a dozen
# files at once, several pages and tools at a time.
BACKLOG = 128

# A "%" that starts no escape of two hex digits.
BAD_ESCAPE = re.compile(r"%(?![0-9A-Fa-f]{2})")


def accepted_codings(header):
    """The content codings an Accept-Encoding header accepts (q above 0)."""
    weights = {}
    for item in (header or "").split(","):
        name, _, params = item.partition(";")
        name = name.strip().lower()
        if not name:
            continue
        q = 1.0
        for param in params.split(";"):
            key, _, value = param.partition("=")
            if key.strip().lower() == "q":
                try:
                    q = float(value)
                except ValueError:
                    q = 0.0
        weights[name] = q
    star = weights.get("*", 0.0)
    return {coding for coding, _ in CODINGS if weights.get(coding, star) > 0}


class Handler(http.server.BaseHTTPRequestHandler):
    protocol_version = "HTTP/1.1"
    # A request line too broken to name its version still gets a status line and headers.
    default_request_version = "HTTP/1.0"
    server_version = "serve.py"
    root = ""  # the site folder, resolved
    timeout = 15  # seconds a connection may stay idle (StreamRequestHandler sets it)
    # The headers and the file go out as two writes: with Nagle's algorithm the file would
    # wait for the client's delayed acknowledgement of the headers (40 ms on a kept-alive
    # connection), and every page's stylesheet with it.
    disable_nagle_algorithm = True

    def do_GET(self):
        self.respond(body=True)

    def do_HEAD(self):
        self.respond(body=False)

    def bad_request(self):
        self.close_connection = True
        self.send_error(400, "Bad request")

    def resolve(self):
        """The file a request's path names inside the site; None for none, False when the
        answer is sent already (400, or a folder's redirect)."""
        raw = self.path.split("?", 1)[0].split("#", 1)[0]
        try:
            path = "" if BAD_ESCAPE.search(raw) else urllib.parse.unquote(raw, errors="strict")
        except UnicodeDecodeError:
            path = ""
        parts = path.split("/")[1:]
        if (not path.startswith("/") or path.startswith("//")
                or any(ord(c) < 0x20 or c == "\x7f" for c in path)
                or any(p in (".", "..") for p in parts)):
            self.bad_request()
            return False
        name = os.path.join(self.root, *[p for p in parts if p])
        if path.endswith("/"):
            name = os.path.join(name, "index.html")
        elif os.path.isdir(name):
            # Only a folder of the site's own: a link out of it is as if it were not there.
            if not self.in_site(name):
                return None
            self.send_response(301)
            self.send_header("Location", urllib.parse.quote(path) + "/")
            self.send_header("Content-Length", "0")
            self.end_headers()
            return False
        return self.inside(name)

    def in_site(self, name):
        """name's real path (links followed) when it lies in the site, else None."""
        real = os.path.realpath(name)
        return real if os.path.commonpath([real, self.root]) == self.root else None

    def inside(self, name):
        """name's real file when it lies in the site (links followed), else None."""
        real = self.in_site(name)
        return real if real and os.path.isfile(real) else None

    def respond(self, body):
        name = self.resolve()
        if name is None:
            self.send_error(404, "Not found")
        if not name:
            return
        variants = [(c, self.inside(name + ext)) for c, ext in CODINGS]
        variants = [(c, v) for c, v in variants if v]
        accepted = accepted_codings(self.headers.get("Accept-Encoding"))
        coding, send = next(((c, v) for c, v in variants if c in accepted), (None, name))
        try:
            f = open(send, "rb")
        except OSError:
            self.send_error(404, "Not found")
            return
        with f:
            st = os.fstat(f.fileno())
            mtime = int(st.st_mtime)  # a copy keeps its original's time
            since = self.headers.get("If-Modified-Since")
            fresh = False
            if since:
                try:
                    fresh = email.utils.parsedate_to_datetime(since).timestamp() >= mtime
                except (TypeError, ValueError, IndexError, OverflowError):
                    fresh = False
            self.send_response(304 if fresh else 200)
            self.send_header("Content-Type", TYPES.get(os.path.splitext(name)[1].lower(),
                                                       "application/octet-stream"))
            self.send_header("Last-Modified", email.utils.formatdate(mtime, usegmt=True))
            if variants:
                self.send_header("Vary", "Accept-Encoding")
            if fresh:
                self.end_headers()
                return
            if coding:
                self.send_header("Content-Encoding", coding)
            self.send_header("Content-Length", str(st.st_size))
            self.end_headers()
            if body:
                self.wfile.flush()
                self.connection.sendfile(f)

    def version_string(self):
        return self.server_version

    def end_headers(self):
        self.send_header("Cache-Control", "no-cache")
        self.send_header("X-Content-Type-Options", "nosniff")
        super().end_headers()

    def log_message(self, format, *args):
        if os.environ.get("RT_WEB_LOG"):
            super().log_message(format, *args)


class Server(http.server.ThreadingHTTPServer):
    request_queue_size = BACKLOG

    def handle_error(self, request, client_address):
        # A client that went away (a closed tab, a cancelled load) is no fault of the server.
        if isinstance(sys.exc_info()[1], (ConnectionError, TimeoutError)):
            return
        super().handle_error(request, client_address)


def make_server(directory, port=0, idle=15.0):
    """The server on 127.0.0.1:port (0: a free one) for the site folder, not yet serving."""

    class SiteHandler(Handler):
        root = os.path.realpath(directory)
        timeout = idle

    return Server(("127.0.0.1", port), SiteHandler)


def main():
    parser = argparse.ArgumentParser(description="Serve the site folder on 127.0.0.1.")
    parser.add_argument("dir")
    parser.add_argument("--port", type=int, default=0)
    parser.add_argument("--idle", type=float, default=15.0,
                        help="seconds after which an idle connection is closed")
    args = parser.parse_args()
    if not os.path.isfile(os.path.join(args.dir, "index.html")):
        sys.exit(f"serve.py: {args.dir} holds no site (no index.html)")
    server = make_server(args.dir, args.port, args.idle)
    print(f"http://127.0.0.1:{server.server_address[1]}/", flush=True)
    try:
        server.serve_forever()
    except KeyboardInterrupt:
        pass


if __name__ == "__main__":
    main()
