"""A program that leaves a process behind, a `sleep 613` whose id goes to
$VELMORA_TEST_DIR/KIND.left, then plays as MODE says.

KIND: setsid  a child in a session of its own, holding the program's pipes
      double  a grandchild whose parent has exited, holding them too
      daemon  forked, setsid, forked again, every descriptor closed
MODE: exit    exits at its first turn (the program gone before its match ends)
      play    answers every turn with no move, to the end
      hang    never answers a turn
"""
import os
import sys

kind, mode = sys.argv[1], sys.argv[2]
left = os.path.join(os.environ["VELMORA_TEST_DIR"], kind + ".left")


def linger(close_all):
    if close_all:
        os.closerange(0, 1024)
    os.execvp("sleep", ["sleep", "613"])


def note(pid):
    with open(left + ".part", "w") as f:
        f.write(str(pid))
    os.rename(left + ".part", left)


if kind == "setsid":
    child = os.fork()
    if child == 0:
        os.setsid()
        note(os.getpid())
        linger(False)
    while not os.path.exists(left):
        pass
elif kind in ("double", "daemon"):
    child = os.fork()
    if child == 0:
        if kind == "daemon":
            os.setsid()
        if os.fork() == 0:
            note(os.getpid())
            linger(kind == "daemon")
        os._exit(0)
    os.waitpid(child, 0)
    while not os.path.exists(left):
        pass


def next_go():
    for line in sys.stdin:
        if line.strip() == "go":
            return True
    sys.exit(0)


next_go()
print("ready", flush=True)
while next_go():
    if mode == "exit":
        sys.exit(0)
    if mode == "play":
        print("done", flush=True)
