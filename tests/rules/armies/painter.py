# The wanderer's moves (about half its pieces along a random open passage,
# from a generator seeded by the turn), and drawings with them, where the
# set-up says the engine takes them:
#   painter.py SHAPES NOTES [MODE]
# draws SHAPES marks and arrows a turn, by turns, across the board in every
# colour of the palette, and NOTES notes. MODE "still" makes no move;
# "bad" adds lines that cannot be drawn (a colour not in the palette, a
# node off the board, a note past 80 characters with bytes that are not
# ASCII); "fixed" draws, each turn, a magenta ring on node 10, a cyan arrow
# from node 96 to node 99 and the note "NOTA DE PRUEBA" and nothing else.
import random, sys

shapes_a_turn = int(sys.argv[1]) if len(sys.argv) > 1 else 0
notes_a_turn = int(sys.argv[2]) if len(sys.argv) > 2 else 0
mode = sys.argv[3] if len(sys.argv) > 3 else ""

side, passages, pieces, turn, ready = None, {}, [], 0, False
nodes, colours = 0, []
for line in sys.stdin.buffer:
    w = line.decode("ascii").split()
    if not w:
        continue
    if w[0] == "side":
        side = w[1]
    elif w[0] == "board":
        nodes = int(w[1])
    elif w[0] == "drawings":
        colours = w[4:]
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
                    if mode != "still":
                        answer.append("move %s %s" % (p[2], rng.choice(passages[int(p[4])])))
            if colours and mode == "fixed":
                answer += ["mark 10 magenta", "arrow 96 99 cyan", "note NOTA DE PRUEBA"]
            elif colours:
                for i in range(shapes_a_turn):
                    a = (turn * 7 + i * 13) % nodes
                    b = (turn * 11 + i * 29 + 1) % nodes
                    colour = colours[(turn + i) % len(colours)]
                    answer.append("mark %d %s" % (a, colour) if i % 2 else
                                  "arrow %d %d %s" % (a, b, colour))
                for i in range(notes_a_turn):
                    answer.append("note turno %d, nota %d" % (turn, i))
                if mode == "bad":
                    answer += ["mark 3 purple", "arrow 1 %d white" % nodes,
                               "note " + "\u00f1and\u00fa! " * 20, "mark 5"]
        answer.append("done" if ready else "ready")
        ready, pieces = True, []
        try:
            sys.stdout.buffer.write(("\n".join(answer) + "\n").encode("utf-8"))
            sys.stdout.flush()
        except BrokenPipeError:  # its match is over: it was left
            sys.exit(0)
    elif w[0] == "end":
        break
