"""The site's server (runtime/web/site/serve.py) under what a static host meets: clients that
take the precompressed copies or not, links out of the folder, broken request lines, clients
that stay idle, come all at once or go away mid-file. Each test runs the server in this
process over a small folder of its own and reads what it wrote to stderr: nothing."""

import contextlib
import http.client
import io
import os
import select
import socket
import struct
import sys
import tempfile
import threading
import unittest

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "site"))
import serve  # noqa: E402


class ServerTest(unittest.TestCase):
    idle = 15.0

    def setUp(self):
        os.environ.pop("RT_WEB_LOG", None)
        self.tmp = tempfile.TemporaryDirectory()
        base = self.tmp.name
        self.site = os.path.join(base, "site")
        outside = os.path.join(base, "outside")
        os.makedirs(os.path.join(self.site, "icons"))
        os.makedirs(outside)
        files = {
            "index.html": b"<!DOCTYPE html><title>index</title>",
            "app.js": b"console.log('plain');\n" * 50,
            "app.js.br": b"BROTLI",
            "app.js.gz": b"GZIP",
            "only.css": b"body{}" * 50,
            "only.css.gz": b"GZIP-CSS",
            "robots.txt": b"User-agent: *\n",
            "big.wasm": os.urandom(8 << 20),
            "icons/a.png": b"\x89PNG",
            "linked.js": b"real",
        }
        for name, data in files.items():
            with open(os.path.join(self.site, name), "wb") as f:
                f.write(data)
        self.files = files
        with open(os.path.join(outside, "secret.txt"), "wb") as f:
            f.write(b"SECRET")
        # Links out of the folder, to a file and to a folder; one that stays inside; and a
        # precompressed copy that points out.
        os.symlink(os.path.join(outside, "secret.txt"), os.path.join(self.site, "secret.txt"))
        os.symlink(outside, os.path.join(self.site, "out"))
        os.symlink(os.path.join(self.site, "robots.txt"), os.path.join(self.site, "inner.txt"))
        os.symlink(os.path.join(outside, "secret.txt"), os.path.join(self.site, "linked.js.br"))

        self.stderr = io.StringIO()
        self.redirect = contextlib.redirect_stderr(self.stderr)
        self.redirect.__enter__()
        self.server = serve.make_server(self.site, 0, self.idle)
        # Handler threads joined on close, so that all they printed is there to read.
        self.server.daemon_threads = False
        self.port = self.server.server_address[1]
        self.thread = None

    def serve(self):
        self.thread = threading.Thread(target=self.server.serve_forever, daemon=True)
        self.thread.start()

    def tearDown(self):
        if self.thread:
            self.server.shutdown()
        self.server.server_close()
        self.redirect.__exit__(None, None, None)
        self.tmp.cleanup()
        self.assertEqual(self.stderr.getvalue(), "", "the server printed")

    def get(self, path, headers=None, method="GET"):
        conn = http.client.HTTPConnection("127.0.0.1", self.port, timeout=10)
        try:
            conn.request(method, path, headers=headers or {})
            res = conn.getresponse()
            return res.status, dict((k.lower(), v) for k, v in res.getheaders()), res.read()
        finally:
            conn.close()

    def raw(self, request):
        """The status of a raw request line, sent as bytes."""
        with socket.create_connection(("127.0.0.1", self.port), timeout=10) as s:
            s.sendall(request)
            data = b""
            while b"\r\n" not in data:
                chunk = s.recv(4096)
                if not chunk:
                    break
                data += chunk
        return int(data.split(b" ", 2)[1]) if data.startswith(b"HTTP/") else None


class Precompressed(ServerTest):
    def test_the_copy_the_client_accepts_is_sent_with_vary(self):
        self.serve()
        cases = [
            ("br, gzip, deflate", "br", b"BROTLI"),
            ("gzip, deflate, br", "br", b"BROTLI"),
            ("gzip", "gzip", b"GZIP"),
            ("br;q=0, gzip;q=0.5", "gzip", b"GZIP"),
            ("*", "br", b"BROTLI"),
            ("br;q=0, *", "gzip", b"GZIP"),
            ("identity", None, self.files["app.js"]),
            ("br;q=0, gzip;q=0", None, self.files["app.js"]),
            ("BR;Q=1", "br", b"BROTLI"),
            ("gzip;q=x", None, self.files["app.js"]),
            (None, None, self.files["app.js"]),
        ]
        for accept, coding, body in cases:
            with self.subTest(accept=accept):
                status, headers, got = self.get("/app.js", {"Accept-Encoding": accept} if accept else {})
                self.assertEqual(status, 200)
                self.assertEqual(headers.get("content-encoding"), coding)
                self.assertEqual(got, body)
                self.assertEqual(headers["content-length"], str(len(body)))
                self.assertEqual(headers["vary"], "Accept-Encoding")
                self.assertTrue(headers["content-type"].startswith("text/javascript"))

    def test_only_the_copies_that_exist(self):
        self.serve()
        status, headers, got = self.get("/only.css", {"Accept-Encoding": "br, gzip"})
        self.assertEqual((status, headers.get("content-encoding"), got), (200, "gzip", b"GZIP-CSS"))
        self.assertTrue(headers["content-type"].startswith("text/css"))
        # No copies: no coding, and nothing varies.
        status, headers, got = self.get("/robots.txt", {"Accept-Encoding": "br, gzip"})
        self.assertEqual((status, got), (200, self.files["robots.txt"]))
        self.assertNotIn("content-encoding", headers)
        self.assertNotIn("vary", headers)

    def test_head_and_a_revalidation_tell_the_same(self):
        self.serve()
        status, headers, got = self.get("/app.js", {"Accept-Encoding": "br"}, method="HEAD")
        self.assertEqual((status, got, headers["content-encoding"], headers["content-length"]),
                         (200, b"", "br", "6"))
        status, headers, got = self.get("/app.js", {"Accept-Encoding": "br",
                                                    "If-Modified-Since": headers["last-modified"]})
        self.assertEqual((status, got, headers["vary"]), (304, b"", "Accept-Encoding"))


class Paths(ServerTest):
    def test_links_out_of_the_folder_are_not_followed(self):
        self.serve()
        for path in ["/secret.txt", "/out/secret.txt", "/out/", "/out", "//outside/secret.txt"]:
            with self.subTest(path=path):
                status, _, body = self.get(path)
                self.assertEqual(status, 404)
                self.assertNotIn(b"SECRET", body)
        # The server names itself with no trailing blank.
        self.assertEqual(self.get("/")[1]["server"], "serve.py")
        # A link that stays inside is served; a copy that points out is not taken.
        self.assertEqual(self.get("/inner.txt")[::2], (200, self.files["robots.txt"]))
        status, headers, body = self.get("/linked.js", {"Accept-Encoding": "br"})
        self.assertEqual((status, headers.get("content-encoding"), body), (200, None, b"real"))

    def test_a_broken_path_gets_400_and_the_server_goes_on(self):
        self.serve()
        for request in [b"GET /%00 HTTP/1.1", b"GET /index.html%00.png HTTP/1.1",
                        b"GET /a\x00b HTTP/1.1", b"GET /%ff%fe HTTP/1.1", b"GET /%0d%0aX:%20y HTTP/1.1",
                b"GET /%zz HTTP/1.1", b"GET /index.html% HTTP/1.1", b"GET /%4 HTTP/1.1",
                        b"GET /../outside/secret.txt HTTP/1.1", b"GET /%2e%2e/outside/secret.txt HTTP/1.1",
                        b"GET /icons/./a.png HTTP/1.1", b"GET index.html HTTP/1.1",
                        b"GET http://127.0.0.1/ HTTP/1.1",
                        b"GET / HTTP/1.1 extra", b"\xff\xfe\xfd", b"GET /" + b"a" * 70000 + b" HTTP/1.1"]:
            with self.subTest(request=request[:60]):
                self.assertIn(self.raw(request + b"\r\nHost: x\r\n\r\n"), (400, 414))
        self.assertEqual(self.get("/")[0], 200)
        self.assertEqual(self.get("/icons/a.png")[::2], (200, b"\x89PNG"))
        # A folder: its index, or the address with its slash.
        status, headers, _ = self.get("/icons")
        self.assertEqual((status, headers["location"]), (301, "/icons/"))
        self.assertEqual(self.get("/icons/")[0], 404)


class Connections(ServerTest):
    idle = 0.3

    def closed_by_server(self, sock):
        # recv() gives b"" once the server closes; the client's own timeout is far longer.
        sock.settimeout(10)
        data = b""
        while True:
            chunk = sock.recv(65536)
            if not chunk:
                return data
            data += chunk

    def test_an_idle_connection_is_closed(self):
        self.serve()
        for sent in [b"", b"GET /ind", b"GET /robots.txt HTTP/1.1\r\nHost: x\r\n\r\n"]:
            with self.subTest(sent=sent), socket.create_connection(("127.0.0.1", self.port)) as s:
                s.sendall(sent)
                data = self.closed_by_server(s)
                # A whole request is answered first, and then the kept-alive connection times out.
                self.assertEqual(data.startswith(b"HTTP/1.1 200"), sent.endswith(b"\r\n\r\n"))

    def test_many_clients_at_once_wait_in_the_backlog(self):
        # Not yet accepting: every connection must find room in the kernel's queue. With a
        # backlog of 5, most of 100 wait for the SYN to be sent again, a second on.
        socks = []
        try:
            for _ in range(100):
                s = socket.socket()
                s.setblocking(False)
                s.connect_ex(("127.0.0.1", self.port))
                socks.append(s)
            pending = set(socks)
            while pending:
                _, ready, _ = select.select([], list(pending), [], 0.5)
                if not ready:
                    break
                pending -= set(ready)
            self.assertEqual(len(pending), 0, "connections left waiting")
            self.assertTrue(all(s.getsockopt(socket.SOL_SOCKET, socket.SO_ERROR) == 0 for s in socks))
            self.serve()
            for s in socks[:3]:
                s.setblocking(True)
                s.sendall(b"GET /robots.txt HTTP/1.1\r\nHost: x\r\nConnection: close\r\n\r\n")
                self.assertTrue(self.closed_by_server(s).startswith(b"HTTP/1.1 200"))
        finally:
            for s in socks:
                s.close()

    def test_a_client_that_goes_away_mid_file_leaves_no_trace(self):
        self.serve()
        for _ in range(3):
            s = socket.socket()
            s.setsockopt(socket.SOL_SOCKET, socket.SO_RCVBUF, 4096)
            s.connect(("127.0.0.1", self.port))
            s.sendall(b"GET /big.wasm HTTP/1.1\r\nHost: x\r\n\r\n")
            self.assertTrue(s.recv(1024).startswith(b"HTTP/1.1 200"))
            # Closed with a reset, mid-file.
            s.setsockopt(socket.SOL_SOCKET, socket.SO_LINGER, struct.pack("ii", 1, 0))
            s.close()
        self.assertEqual(self.get("/robots.txt")[0], 200)


if __name__ == "__main__":
    unittest.main()
