# The route planner's walks in time: past flyers that keep going along a row or column (ghosts, mice), and
# past the step-copying ghosts that move only when the player does.
import heapq

from station import STEPS, keys_to, neighbours, spread

STEP_FRAMES = 16          # one cell's walk
CATCH_PT = 26             # a flyer this close on both axes (points) catches the player
HORIZON = 24              # cells' walks ahead the walk among flyers looks
COPIER_STATES = 400000    # (player, ghosts) places the walk past them looks through before giving up


def clear(flyers, a, b, start, frames, reach=CATCH_PT):
    """Whether no flyer (x, y, vx, vy: points, points a frame) comes `reach` points near on both axes of a
    player walking from point `a` to point `b` over the first step of `frames` frames from frame `start`
    (then standing at `b`), looked at every 4 frames."""
    (ax, ay), (bx, by) = a, b
    for f in range(0, frames + 1, 4):
        k = f / STEP_FRAMES if f < STEP_FRAMES else 1.0
        px, py, at = ax + (bx - ax) * k, ay + (by - ay) * k, start + f
        if any(abs(x + vx * at - px) < reach and abs(y + vy * at - py) < reach for x, y, vx, vy in flyers):
            return False
    return True


def walk_distances(here, goals, open_cell):
    """Each cell's walk to the nearest of `goals` (from `here` too), as if nothing moved."""
    return spread(goals, lambda c: [n for n in neighbours(c) if open_cell(n) or n == here])


def timed_walk(m, here, goals, open_cell, flyers):
    """The first move ("wait" or a direction) of the quickest walk to `goals` that no flyer meets, the flyers
    going on as they go now (beyond its horizon, towards the goals); None when no walk leads there."""
    def safe(a, b, t):
        return clear(flyers, m.centre_of(a), m.centre_of(b), t * STEP_FRAMES, STEP_FRAMES)

    # Beyond the horizon, the walk aims to be near the goals.
    dist = walk_distances(here, goals, open_cell)
    if here not in dist:
        return None
    first = {(here, 0): None}
    frontier = [here]
    for t in range(HORIZON):
        nxt = []
        for c in frontier:
            for key, (dc, dr) in [("wait", (0, 0))] + list(STEPS.items()):
                n = (c[0] + dc, c[1] + dr)
                if (n, t + 1) in first or (key != "wait" and not open_cell(n)) or not safe(c, n, t):
                    continue
                first[(n, t + 1)] = first[(c, t)] or key
                if n in goals and key != "wait":
                    return first[(n, t + 1)]
                nxt.append(n)
        frontier = nxt
    ends = [(dist.get(c, len(dist)), t, c) for (c, t), key in first.items() if key]
    if not ends:
        return None
    _, t, c = min(ends)
    return first[(c, t)]


def copier_walk(m, here, goals, open_cell, copiers):
    """The keys of the shortest walk to `goals` past the step-copying ghosts ((cell, way) each), or None: each
    ghost takes the player's step the same way or the opposite onto a cell of the map's collision layer (or
    stays), and a step onto a ghost's cell or one next to it is caught (RogueGhost::answerStep). A search
    over (player, ghosts) places, nearest the goals first by the walk that ignores the ghosts."""
    dist = walk_distances(here, goals, open_cell)
    if here not in dist:
        return None
    ways = [w for _, w in copiers]
    start = (here, tuple(c for c, _ in copiers))
    came = {start: None}
    heap = [(dist[here], 0, start)]
    while heap and len(came) < COPIER_STATES:
        _, walked, place = heapq.heappop(heap)
        p, ghosts = place
        for key, (dc, dr) in STEPS.items():
            n = (p[0] + dc, p[1] + dr)
            if n not in dist or any(abs(n[0] - g[0]) + abs(n[1] - g[1]) <= 1 for g in ghosts):
                continue
            moved = tuple(t if (t := (g[0] + dc * w, g[1] + dr * w)) in m.walkable else g
                          for g, w in zip(ghosts, ways))
            nxt = (n, moved)
            if n in moved or nxt in came:
                continue
            came[nxt] = (place, key)
            if n in goals:
                return keys_to(came, nxt)
            heapq.heappush(heap, (walked + 1 + dist[n], walked + 1, nxt))
    return None
