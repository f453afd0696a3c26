#!/usr/bin/env python3
"""Usage: tsa_server.py PORT_FILE CONFIG

An RFC 3161 time stamp authority on 127.0.0.1, for tests: answers each POSTed time stamp query
with `openssl ts -reply -config CONFIG`, and writes the port it listens on to PORT_FILE. Runs
until killed.
"""
import http.server
import os
import subprocess
import sys
import tempfile


class TimeStamps(http.server.BaseHTTPRequestHandler):
    def do_POST(self):
        query = self.rfile.read(int(self.headers.get("Content-Length", "0")))
        with tempfile.TemporaryDirectory() as work:
            query_file = os.path.join(work, "query.tsq")
            reply_file = os.path.join(work, "reply.tsr")
            with open(query_file, "wb") as f:
                f.write(query)
            done = subprocess.run(
                ["openssl", "ts", "-reply", "-config", CONFIG, "-queryfile", query_file,
                 "-out", reply_file], capture_output=True)
            if done.returncode != 0:
                self.send_error(500, done.stderr.decode(errors="replace")[:200])
                return
            with open(reply_file, "rb") as f:
                reply = f.read()
        self.send_response(200)
        self.send_header("Content-Type", "application/timestamp-reply")
        self.send_header("Content-Length", str(len(reply)))
        self.end_headers()
        self.wfile.write(reply)

    def log_message(self, *args):
        pass


if __name__ == "__main__":
    PORT_FILE, CONFIG = sys.argv[1], os.path.abspath(sys.argv[2])
    server = http.server.HTTPServer(("127.0.0.1", 0), TimeStamps)
    with open(PORT_FILE + ".partial", "w") as f:
        f.write(str(server.server_address[1]))
    os.rename(PORT_FILE + ".partial", PORT_FILE)
    server.serve_forever()
