# SPDX-License-Identifier: GPL-3.0-or-later
"""A scripted FTP server for the tests' failure cases: one connection on
127.0.0.1, played from a script of "expected command<TAB>reply" lines.

The first line's command is "CONNECT": its reply is the greeting. A reply is
sent as it stands, with "\\n" between the lines of a long reply, and may hold
these actions, each a line of its own:
  {send}      accept the data connection, send the --data file, close it
  {sleep S}   wait S seconds
  {hold}      say nothing more and keep the connection open
  {close}     close the connection and end
  {send N}    as {send}, with N bytes: "2.3\r\n" and then "x" to fill
  {reset N}   accept the data connection, send the first N bytes of the
              --data file, reset the connection (RST, not FIN)
  {flood}     bytes without a line end, at full speed until the client goes
  {flood L}   the line L again and again, the same way
  {trickle S} what follows in this reply goes out a byte every S seconds
A flood ends after a minute at most, and the server with it.
In a reply, {pasv} becomes the six numbers of the data listener and
{pasv A.B.C.D} the same port under another address.
A command that differs from the script is answered "500 Unexpected".
Prints "PORT <n>" once it listens; logs every command to --log.
"""
import argparse
import re
import socket
import struct
import sys
import time

FLOOD_SECONDS = 60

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


def emit(connection, data, delay):
    if not delay:
        connection.sendall(data)
        return
    for i in range(len(data)):
        connection.sendall(data[i:i + 1])
        time.sleep(delay)


def flood(connection, piece, delay):
    end = time.monotonic() + FLOOD_SECONDS
    while time.monotonic() < end:
        emit(connection, piece, delay)


def send_data(size):
    data, _ = data_listener.accept()
    if size is None:
        with open(args.data, "rb") as payload:
            data.sendall(payload.read())
    else:
        data.sendall(b"2.3\r\n"[:size])
        left = size - 5
        while left > 0:
            data.sendall(b"x" * min(left, 65536))
            left -= 65536
    data.close()


def reset_data(size):
    data, _ = data_listener.accept()
    with open(args.data, "rb") as payload:
        data.sendall(payload.read()[:size])
    # A linger of no time makes close() send RST.
    data.setsockopt(socket.SOL_SOCKET, socket.SO_LINGER, struct.pack("ii", 1, 0))
    data.close()


def play(connection, lines):
    try:
        play_lines(connection, lines)
    except OSError:
        # The client has gone, as it should from a flood.
        sys.exit(0)


def play_lines(connection, lines):
    global data_listener
    delay = 0
    for line in lines:
        if line == "{hold}":
            time.sleep(3600)
        elif line == "{close}":
            connection.close()
            sys.exit(0)
        elif line == "{send}" or line.startswith("{send "):
            send_data(int(line[6:-1]) if line != "{send}" else None)
        elif line == "{flood}":
            flood(connection, b"9" * 65536, delay)
        elif line.startswith("{reset "):
            reset_data(int(line[7:-1]))
        elif line.startswith("{flood "):
            flood(connection, (line[7:-1] + "\r\n").encode() * 64, delay)
        elif line.startswith("{trickle "):
            delay = float(line[9:-1])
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
            emit(connection, line.encode() + b"\r\n", delay)


def serve(connection):
    reader = connection.makefile("rb")
    play(connection, steps[0][1])
    for expected, reply in steps[1:]:
        received = reader.readline()
        if not received:
            return
        command = received.decode().rstrip("\r\n")
        with open(args.log, "a") as log:
            log.write(command + "\n")
        play(connection, reply if command == expected else ["500 Unexpected " + command])
    # Whatever comes after the script is logged and gets no answer.
    for received in reader:
        with open(args.log, "a") as log:
            log.write(received.decode().rstrip("\r\n") + "\n")


try:
    serve(control.accept()[0])
except OSError:
    pass  # the client dropped the connection, as it does from a server it gives up on
