# SPDX-License-Identifier: GPL-3.0-or-later
"""A real FTP server for the tests: pyftpdlib on 127.0.0.1, one account.

Prints "PORT <n>" once it listens and logs every command it receives, one a
line, to the --log file.
"""
import argparse
import sys

from pyftpdlib.authorizers import DummyAuthorizer
from pyftpdlib.handlers import FTPHandler
from pyftpdlib.servers import FTPServer

parser = argparse.ArgumentParser()
parser.add_argument("--root", required=True)
parser.add_argument("--user", required=True)
parser.add_argument("--password", required=True)
parser.add_argument("--log", required=True)
parser.add_argument("--banner")
parser.add_argument("--masquerade", help="the address the 227 reply names")
args = parser.parse_args()


class LoggingHandler(FTPHandler):
    auth_failed_timeout = 0  # answer a wrong password at once

    def pre_process_command(self, line, cmd, arg):
        with open(args.log, "a") as log:
            log.write(line + "\n")
        super().pre_process_command(line, cmd, arg)


authorizer = DummyAuthorizer()
authorizer.add_user(args.user, args.password, args.root, perm="elr")
LoggingHandler.authorizer = authorizer
if args.banner:
    LoggingHandler.banner = args.banner
if args.masquerade:
    LoggingHandler.masquerade_address = args.masquerade

server = FTPServer(("127.0.0.1", 0), LoggingHandler)
print("PORT", server.socket.getsockname()[1], flush=True)
sys.stdout.close()
server.serve_forever()
