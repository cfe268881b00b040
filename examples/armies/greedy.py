#!/usr/bin/env python3
"""A greedy Velmora army: every piece takes an enemy it beats when one is
next to it; otherwise it steps along a shortest passage towards the goal,
keeping off the nodes next to an enemy that beats it. It draws each piece's
planned next step as an arrow (orange to take an enemy, cyan otherwise).
Copy it and change play().

    velmora-sim --esferas "python3 examples/armies/greedy.py"
"""

from collections import deque

import velmora_army

FAR = 1 << 30  # the distance of a node the goal cannot be reached from


def distances_to(board, target):
    """Steps from every node to `target` along open passages, never through
    our own home corner (no piece of ours may enter it)."""
    dist = [FAR] * board.nodes
    dist[target] = 0
    queue = deque([target])
    while queue:
        node = queue.popleft()
        for _, next_node in board.neighbours(node):
            if dist[next_node] == FAR and next_node != board.home:
                dist[next_node] = dist[node] + 1
                queue.append(next_node)
    return dist


def threatened(board, at, node, piece):
    """True when an enemy next to `node` could take `piece` there on its
    next turn."""
    for _, next_node in board.neighbours(node):
        enemy = at.get(next_node)
        if enemy is not None and enemy.side != piece.side and velmora_army.beats(
                enemy.role, piece.role):
            return True
    return False


def play(game):
    board = game.board
    dist = distances_to(board, board.goal)
    at = {p.node: p for p in game.pieces if p.alive}  # who stands where, as our moves go
    moves = []
    # The pieces nearest the goal go first, so that those behind find room.
    for piece in sorted((p for p in game.mine if p.alive), key=lambda p: (dist[p.node], p.index)):
        # A step is ranked by (not a take, in reach of an enemy, distance to
        # the goal), smaller first. Staying put is ranked too, so that a piece
        # never steps sideways for nothing.
        best = (True, threatened(board, at, piece.node, piece), dist[piece.node])
        best_step = None
        for direction, node in board.neighbours(piece.node):
            there = at.get(node)
            if node == board.home or (there is not None and (
                    there.side == game.side or not velmora_army.beats(piece.role, there.role))):
                continue  # a step the rules would skip
            if node == board.goal:
                velmora_army.arrow(piece.node, node, "yellow")
                velmora_army.note("piece %d wins at %d" % (piece.index, node))
                return moves + [(piece.index, direction)]  # a win
            if there is not None:
                del at[node]  # a taken enemy threatens nobody
            rank = (there is None, threatened(board, at, node, piece), dist[node])
            if there is not None:
                at[node] = there
            if rank < best:
                best, best_step = rank, (direction, node)
        if best_step is not None:
            direction, node = best_step
            velmora_army.arrow(piece.node, node, "cyan" if best[0] else "orange")
            del at[piece.node]
            at[node] = piece
            moves.append((piece.index, direction))
    return moves


if __name__ == "__main__":
    velmora_army.run(play)
