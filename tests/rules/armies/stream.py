# One fixed stream of answers, written at the moments $1 says: "ahead" all at
# once before reading anything, "asked" each answer after its question's go,
# "late" each answer's first line 50 ms after the answer before it, so after
# its done. The bytes are the same in every case, so the match must be too.
# Its eighth turn's answer moves piece 3 twice.
import sys, time

answers = ["ready\n"]
for k in range(1, 300):
    lines = ["move %d %s\n" % ((k * 7 + i) % 24, "LRUD"[(k + i) % 4]) for i in range(3)]
    if k == 8:
        lines = ["move 3 L\n", "move 3 R\n"]
    answers.append("".join(lines) + "done\n")

mode = sys.argv[1]
if mode == "ahead":
    sys.stdout.write("".join(answers))
    sys.stdout.flush()
    sys.stdin.read()
    sys.exit(0)

asked = 0
written = 0  # of the answer asked for, the bytes written before its question
for line in sys.stdin:
    if line.strip() != "go" or asked == len(answers):
        continue
    sys.stdout.write(answers[asked][written:])
    sys.stdout.flush()
    asked += 1
    written = 0
    if mode == "late" and asked < len(answers):
        time.sleep(0.05)
        first = answers[asked][: answers[asked].index("\n") + 1]
        sys.stdout.write(first)
        sys.stdout.flush()
        written = len(first)
