#!/usr/bin/env python3
"""A local stand-in of the daily-rates service for the tests, on 127.0.0.1 and a free port.

The first path segment chooses the answer (the program appends "/scripts/XML_daily.asp?..."):
  /ok       the 34-currency answer in Windows-1251      /utf8    the same answer in UTF-8
  /echo     one currency whose name is the request line  /e500    HTTP 500
  /html     an HTML page                                 /novalcurs  XML without "ValCurs"
  /junk     binary junk                                  /bomb    an entity-expansion bomb
  /silent   accepts and never answers                    /big     an answer of 3 MB
Prints the port on the first line of standard output, then serves until killed.
"""
import http.server
import os
import random
import sys
import time

HERE = os.path.dirname(os.path.abspath(__file__))
with open(os.path.join(HERE, "daily_cp1251.xml"), "rb") as f:
    DAILY = f.read()

BOMB = b"""<?xml version="1.0"?>
<!DOCTYPE ValCurs [
 <!ENTITY lol "lol">
 <!ENTITY lol1 "&lol;&lol;&lol;&lol;&lol;&lol;&lol;&lol;&lol;&lol;">
 <!ENTITY lol2 "&lol1;&lol1;&lol1;&lol1;&lol1;&lol1;&lol1;&lol1;&lol1;&lol1;">
 <!ENTITY lol3 "&lol2;&lol2;&lol2;&lol2;&lol2;&lol2;&lol2;&lol2;&lol2;&lol2;">
 <!ENTITY lol4 "&lol3;&lol3;&lol3;&lol3;&lol3;&lol3;&lol3;&lol3;&lol3;&lol3;">
 <!ENTITY lol5 "&lol4;&lol4;&lol4;&lol4;&lol4;&lol4;&lol4;&lol4;&lol4;&lol4;">
 <!ENTITY lol6 "&lol5;&lol5;&lol5;&lol5;&lol5;&lol5;&lol5;&lol5;&lol5;&lol5;">
 <!ENTITY lol7 "&lol6;&lol6;&lol6;&lol6;&lol6;&lol6;&lol6;&lol6;&lol6;&lol6;">
 <!ENTITY lol8 "&lol7;&lol7;&lol7;&lol7;&lol7;&lol7;&lol7;&lol7;&lol7;&lol7;">
 <!ENTITY lol9 "&lol8;&lol8;&lol8;&lol8;&lol8;&lol8;&lol8;&lol8;&lol8;&lol8;">
]>
<ValCurs><Valute><Name>&lol9;</Name><Value>1,0</Value></Valute></ValCurs>"""


class Handler(http.server.BaseHTTPRequestHandler):
    def log_message(self, *args):
        pass

    def handle(self):
        try:
            super().handle()
        except (BrokenPipeError, ConnectionResetError):
            pass  # the program gave up on an answer it refuses, as it should

    def send(self, status, body, ctype="text/xml"):
        self.send_response(status)
        self.send_header("Content-Type", ctype)
        self.send_header("Content-Length", str(len(body)))
        self.end_headers()
        self.wfile.write(body)

    def do_GET(self):
        mode = self.path.split("/")[1]
        if mode == "ok":
            self.send(200, DAILY)
        elif mode == "utf8":
            text = DAILY.decode("cp1251").replace('encoding="windows-1251"', 'encoding="utf-8"')
            self.send(200, text.encode("utf-8"))
        elif mode == "echo":
            body = '<?xml version="1.0"?><ValCurs><Valute><Name>%s</Name><Value>1</Value></Valute></ValCurs>'
            self.send(200, (body % self.path.replace("&", "&amp;")).encode("ascii"))
        elif mode == "e500":
            self.send(500, b"Internal Server Error", "text/plain")
        elif mode == "html":
            self.send(200, b"<!DOCTYPE html><html><head><title>Error</title><body><p>Service unavailable<br></body></html>",
                      "text/html")
        elif mode == "novalcurs":
            self.send(200, b'<?xml version="1.0"?><Rates><Valute><Name>X</Name></Valute></Rates>')
        elif mode == "junk":
            rnd = random.Random(3)
            self.send(200, bytes(rnd.getrandbits(8) for _ in range(4096)), "application/octet-stream")
        elif mode == "bomb":
            self.send(200, BOMB)
        elif mode == "silent":
            time.sleep(60)
        elif mode == "big":
            self.send(200, b"<ValCurs>" + b" " * (3 << 20) + b"</ValCurs>")
        else:
            self.send(404, b"not found", "text/plain")


server = http.server.ThreadingHTTPServer(("127.0.0.1", 0), Handler)
server.daemon_threads = True
print(server.server_address[1], flush=True)
server.serve_forever()
