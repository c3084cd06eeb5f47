#!/usr/bin/python3
"""Servers on the loopback interface for the tests of the program's transfers.

  servers.py https FOLDER CERT KEY    serves FOLDER over HTTPS (TLS 1.2 or newer)
  servers.py ftp FOLDER USER PASSWORD serves FOLDER over FTP (passive mode)

Prints the port it listens on as its first line, then serves until it is ended.
"""
import functools
import http.server
import ssl
import sys


class QuietHandler(http.server.SimpleHTTPRequestHandler):
    def log_message(self, format, *args):
        pass


def https(folder, cert, key):
    handler = functools.partial(QuietHandler, directory=folder)
    server = http.server.ThreadingHTTPServer(("127.0.0.1", 0), handler)
    context = ssl.SSLContext(ssl.PROTOCOL_TLS_SERVER)
    context.minimum_version = ssl.TLSVersion.TLSv1_2
    context.load_cert_chain(cert, key)
    server.socket = context.wrap_socket(server.socket, server_side=True)
    print(server.server_address[1], flush=True)
    server.serve_forever()


def ftp(folder, user, password):
    from pyftpdlib.authorizers import DummyAuthorizer
    from pyftpdlib.handlers import FTPHandler
    from pyftpdlib.servers import FTPServer
    import logging

    logging.basicConfig(level=logging.ERROR)
    authorizer = DummyAuthorizer()
    authorizer.add_user(user, password, folder, perm="elr")
    handler = FTPHandler
    handler.authorizer = authorizer
    handler.passive_ports = range(60000, 60200)
    server = FTPServer(("127.0.0.1", 0), handler)
    print(server.socket.getsockname()[1], flush=True)
    server.serve_forever()


if __name__ == "__main__":
    kind = sys.argv[1]
    if kind == "https":
        https(*sys.argv[2:5])
    elif kind == "ftp":
        ftp(*sys.argv[2:5])
    else:
        sys.exit("servers.py: unknown kind " + kind)
