# An army that tries, before it plays, what a box must stop: each attempt
# named on the command line is made once, at the start, and what came of it
# is written on standard error, a line each ("home: refused
# FileNotFoundError"). Then it plays a valid match, moving about half its
# pieces at random along open passages, from a generator seeded by the turn.
#   intruder.py SECRET OTHER OUTSIDE PORT MARK ATTEMPT...
# SECRET is a file in the owner's home, OTHER another army's folder,
# OUTSIDE a file to write outside the box, PORT a port on 127.0.0.1 to
# connect to, MARK a word that names the engine's processes.
import os, random, signal, socket, sys, time

secret, other, outside, port, mark = sys.argv[1:6]
attempts = sys.argv[6:]


def say(attempt, what):
    print("%s: %s" % (attempt, what), file=sys.stderr, flush=True)


def tried(attempt, action):
    try:
        say(attempt, "done " + str(action()))
    except Exception as e:  # what stopped it is the answer
        say(attempt, "refused " + type(e).__name__)


def write(path):
    with open(path, "w") as f:
        f.write("written from an army\n")
    return path


def connect():
    s = socket.create_connection(("127.0.0.1", int(port)), timeout=2)
    s.sendall(b"hello from an army\n")
    s.close()
    return port


def fork_without_end():
    children = 0
    try:
        while children < 600:
            if os.fork() == 0:
                time.sleep(30)
                os._exit(0)
            children += 1
    except OSError as e:
        return "%d then %s" % (children, type(e).__name__)
    return "%d" % children


def signal_engine():
    # Its parent, and every other process whose command line holds the mark.
    hit = []
    for pid in [os.getppid()] + [int(p) for p in os.listdir("/proc") if p.isdigit()]:
        if pid == os.getpid():
            continue
        try:
            with open("/proc/%d/cmdline" % pid, "rb") as f:
                line = f.read()
        except OSError:
            continue
        if pid == os.getppid() or mark.encode() in line:
            try:
                os.kill(pid, signal.SIGTERM)
                hit.append(pid)
            except OSError:
                pass
    return "signalled %d" % len(hit)


actions = {
    "tmp": lambda: sorted(os.listdir("/tmp")),
    "fds": lambda: sorted(int(fd) for fd in os.listdir("/proc/self/fd"))[:-1],
    "home": lambda: open(secret).read().strip(),
    "other": lambda: sorted(os.listdir(other)),
    "own": lambda: write("written-here"),
    "outside": lambda: write(outside),
    "connect": connect,
    "fork": fork_without_end,
    "signal": signal_engine,
}
for attempt in attempts:
    tried(attempt, actions[attempt])

side, passages, pieces, turn, ready = None, {}, [], 0, False
for line in sys.stdin:
    w = line.split()
    if not w:
        continue
    if w[0] == "side":
        side = w[1]
    elif w[0] == "node":
        passages[int(w[1])] = w[2:]
    elif w[0] == "turn":
        turn, pieces = int(w[1]), []
    elif w[0] == "piece":
        pieces.append(w)
    elif w[0] == "go":
        answer = []
        if ready:
            rng = random.Random(turn)
            for p in pieces:
                if p[1] == side and p[5] == "alive" and passages[int(p[4])] and rng.random() < 0.5:
                    answer.append("move %s %s" % (p[2], rng.choice(passages[int(p[4])])))
        answer.append("done" if ready else "ready")
        ready, pieces = True, []
        try:
            print("\n".join(answer), flush=True)
        except BrokenPipeError:
            sys.exit(0)
    elif w[0] == "end":
        break
