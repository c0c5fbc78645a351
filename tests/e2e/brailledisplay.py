#!/usr/bin/python3
# A braille display of 40 cells for BRLTTY's virtual driver ("-b vr"), which
# writes down what it shows: each line BRLTTY sends it ("Visual" with the
# characters, "Braille" with the dots of each cell), as it comes.
# usage: brailledisplay.py SOCKET OUTPUT
# SOCKET is the Unix socket BRLTTY listens on (-d server:SOCKET); the display
# connects as soon as it is there, up to half a minute.
import os
import socket
import sys
import time

path, output = sys.argv[1], sys.argv[2]
for _ in range(300):
    if os.path.exists(path):
        break
    time.sleep(0.1)
display = socket.socket(socket.AF_UNIX)
display.connect(path)
display.sendall(b"cells 40\n")
with open(output, "ab", buffering=0) as shown:
    for line in display.makefile("rb"):
        shown.write(line)
