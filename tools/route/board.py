# The 3 x 3 sliding board for the route planner: the player stands on its space, and each step onto a panel
# beside it slides that panel into the cell just left. A board is a tuple of nine panel ids by slot, row by
# row from the top left; id 3 is the space, solved is (0, 1, ..., 8) (as SlidingBoard in GridPuzzles.h).
from functools import lru_cache

from station import spread

SPACE = 3
SOLVED = tuple(range(9))
WAYS = {"up": (-1, 0), "down": (1, 0), "left": (0, -1), "right": (0, 1)}  # (rows, columns) of the space


def slides(board):
    """(key, board after it) for each step of the space's player onto a panel."""
    e = board.index(SPACE)
    r, c = divmod(e, 3)
    for key, (dr, dc) in WAYS.items():
        if 0 <= r + dr < 3 and 0 <= c + dc < 3:
            n = (r + dr) * 3 + c + dc
            b = list(board)
            b[e], b[n] = b[n], b[e]
            yield key, tuple(b)


@lru_cache(maxsize=1)
def distances():
    """Each board's fewest slides to solved."""
    return spread([SOLVED], lambda b: [n for _, n in slides(b)])


def space_at(board):
    """The space's (column, row) on the board."""
    r, c = divmod(board.index(SPACE), 3)
    return c, r


def next_move(board, safe, looks, slide_frames, wait_frames, solved_hold):
    """The first move ("wait" or a key) of the moves that come nearest solved over `looks` moves, among those
    `safe(from_cell, to_cell, start_frame, frames)` allows (cells on the board, frames from now; the slide
    that solves it holds the player `solved_hold` frames more); None when every move is caught. A way that
    lasts all the moves is taken over one that comes nearer but then has none."""
    dist = distances()
    frontier = {(board, 0): None}
    for _ in range(looks):
        nxt = {}
        for (b, t), first in frontier.items():
            here = space_at(b)
            for key, n in [("wait", b)] + list(slides(b)):
                frames = wait_frames if key == "wait" else slide_frames + (solved_hold if n == SOLVED else 0)
                if not safe(here, space_at(n), t, frames):
                    continue
                if n == SOLVED:
                    return first or key
                nxt.setdefault((n, t + frames), first or key)
        if not nxt:
            break
        frontier = nxt
    if frontier == {(board, 0): None}:
        return None
    (_, _), move = min(frontier.items(), key=lambda item: (dist[item[0][0]], item[0][1], item[1] == "wait"))
    return move
