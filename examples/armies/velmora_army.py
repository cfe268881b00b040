"""The Velmora army protocol for Python armies, as plain objects.

velmora-sim runs an army program once per match and talks to it over its
standard input and output. This module reads the set-up and every turn,
calls your function once per turn with the game as it stands, and writes
your moves back. A complete army that moves every piece it can to the
right:

    import velmora_army

    def play(game):
        return [(p.index, "R") for p in game.mine if p.alive]

    velmora_army.run(play)

`game` has: side, turn, turntime (ms), board, pieces (both sides), mine
and theirs (your side's and the other side's pieces, by index), outcomes
(how your previous turn's moves went). play returns (index, direction)
pairs, direction one of "L", "R", "U", "D", at most one per piece; they are
carried out in that order. Only the standard library is used.

To see what your army thinks, draw on the board while play() runs:

    velmora_army.mark(node, "yellow")       # a ring round a node
    velmora_army.arrow(node, other, "cyan")  # an arrow between two nodes
    velmora_army.note("going for 117")       # a line of text for the turn

They go out with the turn's moves, and the game, the recorder and the
replays show them; they never change the match. Where the engine takes no
drawings (its set-up said none), and past the limits it said, they are
dropped here. game.drawings says whether the engine takes them.
"""

import sys

DIRECTIONS = ("L", "R", "U", "D")

# Each role beats the next: red beats green, green beats blue, blue beats red.
BEATS = {"red": "green", "green": "blue", "blue": "red"}


def beats(role, other):
    return BEATS[role] == other


class Board:
    """The grid: node i lies in row i // columns, column i % columns."""

    def __init__(self, nodes, rows, columns, home, goal):
        self.nodes, self.rows, self.columns = nodes, rows, columns
        self.home, self.goal = home, goal
        self.passages = [""] * nodes  # the open directions of each node, e.g. "RD"

    def step(self, node, direction):
        """The node one step away in `direction` (whether open or not)."""
        return node + {"L": -1, "R": 1, "U": -self.columns, "D": self.columns}[direction]

    def neighbours(self, node):
        """(direction, node) for each open passage of `node`."""
        return [(d, self.step(node, d)) for d in self.passages[node]]


class Piece:
    def __init__(self, side, index, role, node, alive, state):
        self.side, self.index, self.role, self.node = side, index, role, node
        self.alive, self.state = alive, state  # alive: bool; state: free, chasing, returning

    def __repr__(self):
        return "Piece(%s %d %s at %d%s)" % (self.side, self.index, self.role, self.node,
                                             "" if self.alive else ", dead")


class Outcome:
    """How one move of the previous turn went: result is moved, took or
    skipped; reason why it was skipped (dead, wall, home, friend, enemy);
    taken the index of the enemy piece it took."""

    def __init__(self, index, direction, result, reason=None, taken=None):
        self.index, self.direction, self.result = index, direction, result
        self.reason, self.taken = reason, taken


class Game:
    def __init__(self):
        self.side = None
        self.turn = 0
        self.turntime = 1000
        self.board = None
        self.pieces, self.mine, self.theirs, self.outcomes = [], [], [], []
        # What the engine's set-up said may be drawn: False where it said
        # nothing (it takes no drawings); else the most marks and arrows,
        # notes and characters of a note an answer may hold, and the colours.
        self.drawings = False
        self.most_shapes, self.most_notes, self.most_note_chars = 0, 0, 0
        self.colours = ()


# The drawings of the answer being made, and the game they are for.
_game = None
_shapes, _notes = [], []


def mark(node, colour="yellow"):
    """A ring round `node`, for this turn."""
    if _game and _game.drawings and len(_shapes) < _game.most_shapes and colour in _game.colours:
        _shapes.append("mark %d %s\n" % (node, colour))


def arrow(from_node, to_node, colour="cyan"):
    """An arrow from one node to another (any two), for this turn."""
    if _game and _game.drawings and len(_shapes) < _game.most_shapes and colour in _game.colours:
        _shapes.append("arrow %d %d %s\n" % (from_node, to_node, colour))


def note(text):
    """A line of text for this turn, shown in a panel of your side's colour."""
    if _game and _game.drawings and len(_notes) < _game.most_notes:
        text = " ".join(str(text).split())[:_game.most_note_chars]
        if text:
            _notes.append("note %s\n" % text)


def _read_message(game):
    """Reads one message of the engine, up to its `go`, into `game`. Returns
    "setup", "turn", or "end" (at `end` or at the end of the input)."""
    kind = "turn"
    game.pieces, game.outcomes = [], []
    for line in sys.stdin:
        words = line.split()
        key = words[0] if words else ""
        if key == "go":
            game.mine = sorted((p for p in game.pieces if p.side == game.side),
                               key=lambda p: p.index)
            game.theirs = sorted((p for p in game.pieces if p.side != game.side),
                                 key=lambda p: p.index)
            return kind
        if key == "end":
            return "end"
        if key == "velmora":
            kind = "setup"
        elif key == "side":
            game.side = words[1]
        elif key == "turntime":
            game.turntime = int(words[1])
        elif key == "drawings":
            game.drawings = True
            game.most_shapes, game.most_notes, game.most_note_chars = map(int, words[1:4])
            game.colours = tuple(words[4:])
        elif key == "board":
            game.board = Board(int(words[1]), int(words[2]), int(words[3]), 0, 0)
        elif key == "home":
            game.board.home = int(words[1])
        elif key == "goal":
            game.board.goal = int(words[1])
        elif key == "node":
            game.board.passages[int(words[1])] = "".join(w for w in words[2:] if w in DIRECTIONS)
        elif key == "turn":
            game.turn = int(words[1])
        elif key == "outcome":
            outcome = Outcome(int(words[1]), words[2], words[3])
            if outcome.result == "took":
                outcome.taken = int(words[4])
            elif outcome.result == "skipped":
                outcome.reason = words[4]
            game.outcomes.append(outcome)
        elif key == "piece":
            game.pieces.append(Piece(words[1], int(words[2]), words[3], int(words[4]),
                                     words[5] == "alive", words[6]))
    return "end"


def run(play):
    """Plays one match: answers the set-up, then calls play(game) each turn."""
    global _game
    game = Game()
    while True:
        kind = _read_message(game)
        if kind == "end":
            return
        if kind == "setup":
            sys.stdout.write("ready\n")
        else:
            _game = game
            del _shapes[:], _notes[:]
            answer = ["move %d %s\n" % (index, direction) for index, direction in play(game)]
            sys.stdout.write("".join(answer) + "".join(_shapes) + "".join(_notes) + "done\n")
            _game = None
        sys.stdout.flush()
