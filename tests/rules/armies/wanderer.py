# Moves about half its pieces each turn along a random open passage, from a
# generator seeded by the turn, so that a match with it is always the same.
# With a file as its argument, it writes there all it is told, what it
# answers, and what it finds on starting: its side, its descriptors and its
# memory limit. VELMORA_TEST_DELAY makes it think that many seconds a turn;
# with VELMORA_TEST_DIR it writes its process group to wanderer.group there.
import os, random, sys, time

delay = float(os.environ.get("VELMORA_TEST_DELAY", "0"))
if "VELMORA_TEST_DIR" in os.environ:
    with open(os.environ["VELMORA_TEST_DIR"] + "/wanderer.group", "w") as f:
        f.write(str(os.getpgrp()))

fds = sorted(int(fd) for fd in os.listdir("/proc/self/fd"))  # the last is the listing's own
record = open(sys.argv[1], "w") if len(sys.argv) > 1 else None
if record:
    limit = [l for l in open("/proc/self/limits") if l.startswith("Max address space")]
    record.write("start side=%s fds=%s %s\n" % (os.environ.get("VELMORA_SIDE"), fds, limit[0].split()[3]))
side, passages, pieces, turn, ready = None, {}, [], 0, False
for line in sys.stdin:
    if record:
        record.write(line)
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
        if ready and delay > 0:
            time.sleep(delay)
        answer.append("done" if ready else "ready")
        ready, pieces = True, []
        if record:
            record.write("".join("> %s\n" % a for a in answer))
            record.flush()
        try:
            print("\n".join(answer), flush=True)
        except BrokenPipeError:  # its match is over: it was left
            sys.exit(0)
    elif w[0] == "end":
        break
