# The test pages' server: python's own, with the two headers that isolate a
# page from other origins, so that the page's clock is not coarsened to
# 0.1 ms. Serves the folder named first on a free port of 127.0.0.1.
import functools
import http.server
import sys


class Handler(http.server.SimpleHTTPRequestHandler):
    def end_headers(self):
        self.send_header('Cross-Origin-Opener-Policy', 'same-origin')
        self.send_header('Cross-Origin-Embedder-Policy', 'require-corp')
        super().end_headers()


http.server.test(HandlerClass=functools.partial(Handler, directory=sys.argv[1]), port=0, bind='127.0.0.1')
