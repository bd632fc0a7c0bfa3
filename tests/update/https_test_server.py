#!/usr/bin/env python3
"""Throw-away HTTPS server for the update check's tests.

Makes a CA and two server certificates with the openssl command line, then serves fixed
answers on loopback. When it listens it prints one line:

    <port> <wrong_name_port> <closed_port> <ca_file> <foreign_ca_file>

port             certificate for localhost, signed by the CA
wrong_name_port  certificate for another host name, signed by the same CA
closed_port      a bound port that does not listen, so a connection is refused
foreign_ca_file  a CA that signed nothing here

It ends on GET /stop or when the process that started it ends.
"""

import argparse
import http.server
import os
import shutil
import socket
import ssl
import subprocess
import sys
import tempfile
import threading
import time


def make_certificates(openssl, folder):
    def run(*args):
        subprocess.run([openssl, *args], check=True, cwd=folder,
                       stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)

    key = ["-newkey", "ec", "-pkeyopt", "ec_paramgen_curve:prime256v1", "-nodes"]
    for ca in ("ca", "foreign_ca"):
        run("req", "-x509", *key, "-keyout", ca + ".key", "-out", ca + ".pem", "-days", "2",
            "-subj", "/CN=Test " + ca,
            "-addext", "basicConstraints=critical,CA:TRUE",
            "-addext", "keyUsage=critical,keyCertSign,cRLSign")
    # A name, not the address: Schannel's check of a custom CA's certificate (libcurl on
    # Windows) compares host names only.
    for name, alt_name in (("server", "DNS:localhost"),
                           ("wrong_name", "DNS:anderer-host.example")):
        with open(os.path.join(folder, name + ".ext"), "w") as ext:
            ext.write("subjectAltName=%s\nbasicConstraints=CA:FALSE\n"
                      "extendedKeyUsage=serverAuth\n" % alt_name)
        run("req", *key, "-keyout", name + ".key", "-out", name + ".csr",
            "-subj", "/CN=" + alt_name.split(":", 1)[1])
        run("x509", "-req", "-in", name + ".csr", "-CA", "ca.pem", "-CAkey", "ca.key",
            "-CAcreateserial", "-days", "2", "-extfile", name + ".ext", "-out", name + ".pem")


class Handler(http.server.BaseHTTPRequestHandler):
    protocol_version = "HTTP/1.1"

    def do_GET(self):
        settings = self.server.settings
        if self.path == "/stop":
            self.answer(200, b"")
            threading.Thread(target=settings["stop"]).start()
        elif self.path in settings["files"]:
            self.answer(200, settings["files"][self.path])
        elif self.path == "/umleitung":
            self.redirect("/neu")
        elif self.path == "/umleitung-http":
            self.redirect("http://127.0.0.1:%d/update.txt" % self.server.server_port)
        elif self.path == "/stockt":
            self.send_response(200)
            self.send_header("Content-Length", "1000")
            self.end_headers()
            self.wfile.write(b"version=")
            self.wfile.flush()
            settings["stopping"].wait(60)
        elif self.path == "/gross":
            self.answer(200, b"x" * settings["large_size"])
        else:
            self.answer(404, b"nicht gefunden")

    def answer(self, status, body):
        self.send_response(status)
        self.send_header("Content-Type", "text/plain; charset=utf-8")
        self.send_header("Content-Length", str(len(body)))
        self.end_headers()
        self.wfile.write(body)

    def redirect(self, location):
        self.send_response(302)
        self.send_header("Location", location)
        self.send_header("Content-Length", "0")
        self.end_headers()

    def log_message(self, *args):
        pass


class Server(http.server.ThreadingHTTPServer):
    daemon_threads = True

    def __init__(self, certificate, key, settings):
        super().__init__(("127.0.0.1", 0), Handler)
        context = ssl.SSLContext(ssl.PROTOCOL_TLS_SERVER)
        context.load_cert_chain(certificate, key)
        # The handshake runs in the request's thread, so a refused certificate never
        # holds up the accepting loop.
        self.socket = context.wrap_socket(self.socket, server_side=True,
                                          do_handshake_on_connect=False)
        self.settings = settings

    def handle_error(self, request, client_address):
        pass  # clients that reject the certificate are part of the tests


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--openssl", default="openssl")
    parser.add_argument("--current-version", required=True)
    parser.add_argument("--large-size", type=int, required=True)
    args = parser.parse_args()

    folder = tempfile.mkdtemp(prefix="zensomat-update-test-")
    try:
        make_certificates(args.openssl, folder)
        stopping = threading.Event()
        settings = {
            "files": {
                "/update.txt": "version=1.7.0\nnotes=Schnellere Übersicht.\n"
                               "url=https://example.org/download?v=1.7.0\n".encode(),
                "/neu": b"version=2.0.0\n",
                "/aktuell": ("version=%s\n" % args.current_version).encode(),
                "/ohne-version": b"notes=Nur eine Notiz.\n",
            },
            "large_size": args.large_size,
            "stopping": stopping,
        }
        path = lambda name: os.path.join(folder, name)
        good = Server(path("server.pem"), path("server.key"), settings)
        wrong_name = Server(path("wrong_name.pem"), path("wrong_name.key"), settings)
        closed = socket.socket()
        closed.bind(("127.0.0.1", 0))

        def stop():
            stopping.set()
            good.shutdown()
            wrong_name.shutdown()

        settings["stop"] = stop
        threading.Thread(target=wrong_name.serve_forever, daemon=True).start()
        parent = os.getppid()

        def watch_parent():
            while os.getppid() == parent:
                time.sleep(1)
            stop()

        threading.Thread(target=watch_parent, daemon=True).start()
        print(good.server_port, wrong_name.server_port, closed.getsockname()[1],
              path("ca.pem"), path("foreign_ca.pem"), flush=True)
        good.serve_forever()
    finally:
        shutil.rmtree(folder, ignore_errors=True)


if __name__ == "__main__":
    sys.exit(main())
