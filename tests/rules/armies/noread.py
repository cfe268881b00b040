# Waits until the 510-node set-up lies in its input, shrinks that pipe to
# four pages, says ready without reading a line, and never reads: the first
# turn's message does not fit, and the engine must not wait on it.
import fcntl, os, struct, termios, time
with open(os.environ["VELMORA_TEST_DIR"] + "/noread.group", "w") as f:
    f.write(str(os.getpgrp()))
while struct.unpack("i", fcntl.ioctl(0, termios.FIONREAD, b"\0\0\0\0"))[0] < 15000:
    time.sleep(0.01)
fcntl.fcntl(0, 1031, 16384)  # F_SETPIPE_SZ
print("ready", flush=True)
time.sleep(60)
