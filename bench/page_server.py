#!/usr/bin/env python3
"""A small HTTP server on loopback that is not the share-service simulator:
every GET gets one share page of the given size with its markers at the end,
its length announced and "Connection: close", written 64 KiB at a time as a
file server sends a file (Python's own http.server among them).
Prints its base URL on the first line.
Usage: bench/page_server.py PAGE_BYTES
"""
import http.server
import socketserver
import sys

SHARE_ID = "12345678"
USER_KEY = "3456789012"
PIECE_BYTES = 64 * 1024


def page_of(size):
    markers = ('<script>yunData.SHARE_ID = "%s";yunData.SHARE_UK = "%s";</script></html>'
               % (SHARE_ID, USER_KEY)).encode()
    head = b"<html><head><title>share</title></head><body>\n"
    filler = size - len(head) - len(markers)
    line = b"<p>filler text of a large share page</p>\n"
    return head + (line * (filler // len(line) + 1))[:max(filler, 0)] + markers


class PageHandler(http.server.BaseHTTPRequestHandler):
    protocol_version = "HTTP/1.1"
    page = b""

    def do_GET(self):
        self.send_response(200)
        self.send_header("Content-Type", "text/html")
        self.send_header("Content-Length", str(len(self.page)))
        self.send_header("Connection", "close")
        self.end_headers()
        view = memoryview(self.page)
        for start in range(0, len(view), PIECE_BYTES):
            self.wfile.write(view[start:start + PIECE_BYTES])
        self.close_connection = True

    def log_message(self, *args):
        pass


class Server(socketserver.ThreadingMixIn, http.server.HTTPServer):
    daemon_threads = True


def main():
    PageHandler.page = page_of(int(sys.argv[1]))
    server = Server(("127.0.0.1", 0), PageHandler)
    print("http://127.0.0.1:%d" % server.server_address[1], flush=True)
    server.serve_forever()


if __name__ == "__main__":
    main()
