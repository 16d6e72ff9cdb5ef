# The test pages' server: python's own, with the two headers that isolate a
# page from other origins, so that the page's clock is not coarsened to
# 0.1 ms. Serves the folder named first on a free port of 127.0.0.1.
# Like most hosts, it gzips the types it knows (pages, scripts, styles,
# WebAssembly) for a browser that takes gzip, and sends other files as
# they are.
import functools
import gzip
import http.server
import os
import sys

COMPRESSED_TYPES = ('text/html', 'text/css', 'text/javascript', 'application/javascript', 'application/wasm')


class Handler(http.server.SimpleHTTPRequestHandler):
    def end_headers(self):
        self.send_header('Cross-Origin-Opener-Policy', 'same-origin')
        self.send_header('Cross-Origin-Embedder-Policy', 'require-corp')
        super().end_headers()

    def do_GET(self):
        path = self.translate_path(self.path)
        kind = self.guess_type(path)
        if (not os.path.isfile(path) or kind not in COMPRESSED_TYPES or
                'gzip' not in self.headers.get('Accept-Encoding', '')):
            return super().do_GET()
        with open(path, 'rb') as f:
            body = gzip.compress(f.read(), 6)
        self.send_response(200)
        self.send_header('Content-Type', kind)
        self.send_header('Content-Encoding', 'gzip')
        self.send_header('Content-Length', str(len(body)))
        self.end_headers()
        self.wfile.write(body)


http.server.test(HandlerClass=functools.partial(Handler, directory=sys.argv[1]), port=0, bind='127.0.0.1')
