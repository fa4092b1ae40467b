"""A scripted FTP server for the tests' failure cases: one connection on
127.0.0.1, played from a script of "expected command<TAB>reply" lines.

The first line's command is "CONNECT": its reply is the greeting. A reply is
sent as it stands, with "\\n" between the lines of a long reply, and may hold
these actions, each a line of its own:
  {send}      accept the data connection, send the --data file, close it
  {sleep S}   wait S seconds
  {hold}      say nothing more and keep the connection open
  {close}     close the connection and end
In a reply, {pasv} becomes the six numbers of the data listener and
{pasv A.B.C.D} the same port under another address.
A command that differs from the script is answered "500 Unexpected".
Prints "PORT <n>" once it listens; logs every command to --log.
"""
import argparse
import re
import socket
import sys
import time

parser = argparse.ArgumentParser()
parser.add_argument("--script", required=True)
parser.add_argument("--log", required=True)
parser.add_argument("--data", default="")
args = parser.parse_args()

steps = []
with open(args.script) as script:
    for line in script.read().splitlines():
        if line:
            command, reply = line.split("\t", 1)
            steps.append((command, reply.split("\\n")))

control = socket.socket()
control.bind(("127.0.0.1", 0))
control.listen(1)
print("PORT", control.getsockname()[1], flush=True)
sys.stdout.close()
data_listener = None


def pasv_numbers(address):
    port = data_listener.getsockname()[1]
    return ",".join(address.split(".") + [str(port // 256), str(port % 256)])


def play(connection, lines):
    global data_listener
    for line in lines:
        if line == "{hold}":
            time.sleep(3600)
        elif line == "{close}":
            connection.close()
            sys.exit(0)
        elif line == "{send}":
            data, _ = data_listener.accept()
            with open(args.data, "rb") as payload:
                data.sendall(payload.read())
            data.close()
        elif line.startswith("{sleep "):
            time.sleep(float(line[7:-1]))
        else:
            match = re.search(r"\{pasv( [0-9.]+)?\}", line)
            if match:
                data_listener = socket.socket()
                data_listener.bind(("127.0.0.1", 0))
                data_listener.listen(1)
                address = (match.group(1) or " 127.0.0.1").strip()
                line = line[:match.start()] + pasv_numbers(address) + line[match.end():]
            connection.sendall(line.encode() + b"\r\n")


connection, _ = control.accept()
reader = connection.makefile("rb")
play(connection, steps[0][1])
for expected, reply in steps[1:]:
    received = reader.readline()
    if not received:
        break
    command = received.decode().rstrip("\r\n")
    with open(args.log, "a") as log:
        log.write(command + "\n")
    play(connection, reply if command == expected else ["500 Unexpected " + command])
# Whatever comes after the script is logged and gets no answer.
for received in reader:
    with open(args.log, "a") as log:
        log.write(received.decode().rstrip("\r\n") + "\n")
