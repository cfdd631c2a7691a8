"""The few measurements the scaling suite takes from a window's picture:
where the dark text lies, where a control's edge lines run and what they
enclose, and where a picture begins and ends.

Rectangles here are edges, (left, top, right, bottom) with right and
bottom exclusive, in the client coordinates of the window the shot shows:
a scaled window rounds each edge, not each size, so the suite measures
edges. edges() turns the support's (left, top, width, height) into them.
"""

import math

from designed import FACE
from pictures import keep


def edges(rect):
    left, top, width, height = rect
    return (left, top, left + width, top + height)


def scaled(rect, factor):
    left, top, right, bottom = rect
    return (round(left * factor), round(top * factor), round(right * factor), round(bottom * factor))


def grown(rect, by):
    left, top, right, bottom = rect
    return (left - by, top - by, right + by, bottom + by)


def size(rect):
    return (rect[2] - rect[0], rect[3] - rect[1])


def strictly_inside(inner, outer):
    """True when inner leaves at least one pixel of outer free on every side."""
    return (inner[0] > outer[0] and inner[1] > outer[1] and inner[2] < outer[2] and inner[3] < outer[3])


class Shot:
    """One window as the screen shows it, addressed in its client
    coordinates."""

    def __init__(self, picture, client):
        """picture: the window grabbed with its frame; client: its client
        area on the screen, (x, y, width, height)."""
        self.picture = picture
        self.dx, self.dy, self.client_width, self.client_height = client

    def pixel(self, x, y):
        """The colour at client coordinates x, y."""
        return self.picture.pixel(x + self.dx, y + self.dy)

    def clip(self, rect):
        """rect cut to the client area."""
        left, top, right, bottom = rect
        return (max(left, 0), max(top, 0), min(right, self.client_width), min(bottom, self.client_height))

    def ink(self, rect, background, dots=True):
        """The bounding box of the pixels in rect darker than half the
        background's brightness (text drawn over it at least half
        covering them), or None. Without dots, dark pixels that touch
        fewer than two others (through sides or corners, all together)
        are none of the text: the dotted focus rectangle round a button's
        caption is made of single dots and, at its corners, pairs of them,
        and no letter of a button's caption is so small."""
        limit = max(background) // 2
        left, top, right, bottom = self.clip(rect)
        dark = {(x, y) for y in range(top, bottom) for x in range(left, right) if max(self.pixel(x, y)) < limit}
        if not dots:
            dark = set().union(*[group for group in self._touching(dark) if len(group) >= 3])
        if not dark:
            return None
        xs, ys = [x for x, _ in dark], [y for _, y in dark]
        return (min(xs), min(ys), max(xs) + 1, max(ys) + 1)

    @staticmethod
    def _touching(pixels):
        """pixels in groups that touch through sides or corners."""
        left, groups = set(pixels), []
        while left:
            group, edge = set(), [left.pop()]
            while edge:
                x, y = edge.pop()
                group.add((x, y))
                for near in [(x + dx, y + dy) for dx in (-1, 0, 1) for dy in (-1, 0, 1)]:
                    if near in left:
                        left.remove(near)
                        edge.append(near)
            groups.append(group)
        return groups

    def not_colour(self, rect, colour):
        """The bounding box of the pixels in rect of any other colour, or None."""
        left, top, right, bottom = self.clip(rect)
        xs, ys = [], []
        for y in range(top, bottom):
            for x in range(left, right):
                if self.pixel(x, y) != colour:
                    xs.append(x)
                    ys.append(y)
        return (min(xs), min(ys), max(xs) + 1, max(ys) + 1) if xs else None

    def control_area(self, rect, background, factor):
        """(outer, inner) of a bevelled control near rect: outer from the
        pixels that differ from the window's face (its edge lines are the
        outermost of them), inner within its bevel. The bevel's width is
        read along the diagonals from the outer corners, which stay clear
        of a caption: the lines end where the background begins, after at
        least one pixel that is not the background (an edit's outer
        highlight is as white as its inside). None if nothing is there."""
        outer = self.not_colour(rect, FACE)
        if outer is None:
            return None
        left, top, right, bottom = outer
        # No bevel is thicker than this; a corner that never reaches the
        # background within it has lost its inner line, and its outer line
        # alone is taken as the edge.
        limit = min(right - left, bottom - top, 8 * math.ceil(factor) + 2) // 2

        def width(corner, step):
            seen_edge = False
            for i in range(limit):
                pixel = self.pixel(corner[0] + step * i, corner[1] + step * i)
                if pixel == background and seen_edge:
                    return i
                seen_edge = seen_edge or pixel != background
            return 1

        near, far = width((left, top), 1), width((right - 1, bottom - 1), -1)
        return outer, (left + near, top + near, right - far, bottom - far)

    def broken_sides(self, outer):
        """The sides of a control's outer rectangle whose edge line is not
        drawn along at least nine tenths of its length."""
        left, top, right, bottom = outer
        lines = {"top": [(x, top) for x in range(left, right)],
                 "bottom": [(x, bottom - 1) for x in range(left, right)],
                 "left": [(left, y) for y in range(top, bottom)],
                 "right": [(right - 1, y) for y in range(top, bottom)]}
        return [side for side, points in lines.items()
                if sum(self.pixel(x, y) != FACE for x, y in points) < 0.9 * len(points)]

    def runs(self, rect, colour):
        """The columns of rect that hold a pixel of colour, as (start, end) runs."""
        left, top, right, bottom = self.clip(rect)
        columns = [any(self.pixel(x, y) == colour for y in range(top, bottom)) for x in range(left, right)]
        found, start = [], None
        for x, hit in zip(range(left, right), columns + [False]):
            if hit and start is None:
                start = x
            elif not hit and start is not None:
                found.append((start, x))
                start = None
        return found


def capture(session, window, name):
    """The window with its frame, once the screen shows it still; kept for
    people where QUENTRO_SHOTS says."""
    picture = session.still_window(window, frame=True)
    keep(picture, name)
    return Shot(picture, session.client_geometry(window))
