#!/usr/bin/env python3
"""Authoring aid: writes the control points of every track to ../data/.

Each planet has a recipe of terrain features; a track's number raises the
feature sizes and its length. On top of them each track gets the features
that ask for skill (docs/tracks.md), sized from what the planet's typical
cart does under the planet's gravity. The output is plain data that the
game reads; re-running this script overwrites hand edits, so tune the
recipes here.

    python3 content/tracks/tools/make_tracks.py
"""
import json
import math
import random
from pathlib import Path

DATA = Path(__file__).resolve().parent.parent / "data"
START_Z = -60.0   # the start area behind the cart
RUNOFF = 260.0    # flat ground after the finish, for the slow-down
STEP = 10.0       # spacing of control points inside a feature, m


class Cart:
    """What a cart of the planet's typical power does there, in m and s.

    gravity is what the game applies (whole m/s², truncated), speed the top
    speed on the drive alone, boost_speed with the afterburner, jump the
    upward speed a jump adds."""

    def __init__(self, gravity, speed, boost_speed, jump):
        self.g, self.v, self.vb, self.jump = gravity, speed, boost_speed, jump

    def apex(self, v, angle, jump=0.0):
        vy = v * math.sin(angle) + jump
        return vy * vy / (2 * self.g)

    def times_at_height(self, v, angle, jump, h):
        """When a cart thrown from a lip is at height h above it: rising, falling."""
        vy = v * math.sin(angle) + jump
        root = math.sqrt(max(vy * vy - 2 * self.g * h, 0.0))
        return (vy - root) / self.g, (vy + root) / self.g


# The cart a player of each planet typically races (the level nearest the
# planet's average vehicle power): gravity, display speeds / 3, jump.
CARTS = {
    "ICE": Cart(9, 60 / 3, 75 / 3, 5.0),
    "SAND": Cart(6, 70 / 3, 88 / 3, 5.5),
    "MOON": Cart(1, 90 / 3, 114 / 3, 6.5),
    "POISON": Cart(8, 100 / 3, 127 / 3, 7.0),
    "MARS": Cart(3, 110 / 3, 140 / 3, 7.5),
    "RING": Cart(5, 132 / 3, 170 / 3, 8.5),
}


class Track:
    def __init__(self, track_id, seed):
        self.track_id = track_id
        self.rng = random.Random(seed)
        self.pieces = [[[START_Z, 0.0], [0.0, 0.0]]]
        self.fuel = []
        self.traps = []
        self.gaps = []

    @property
    def z(self):
        return self.pieces[-1][-1][0]

    @property
    def y(self):
        return self.pieces[-1][-1][1]

    def point(self, z, y):
        self.pieces[-1].append([round(z, 2), round(y, 2)])

    def curve(self, length, height_at):
        """Adds points along `length` with heights relative to the current end."""
        z0, y0 = self.z, self.y
        n = max(2, int(math.ceil(length / STEP)))
        for i in range(1, n + 1):
            t = i / n
            self.point(z0 + length * t, y0 + height_at(t))

    def flat(self, length):
        self.curve(length, lambda t: 0.0)

    def slope(self, length, rise):
        # Eased at both ends so the cart is not kicked at the seams.
        self.curve(length, lambda t: rise * (0.5 - 0.5 * math.cos(math.pi * t)))

    def hill(self, length, height):
        self.curve(length, lambda t: height * 0.5 * (1 - math.cos(2 * math.pi * t)))

    def dune(self, height, windward, leeward):
        self.slope(windward, height)
        self.slope(leeward, -height)

    def crater(self, width, depth, rim):
        # Rim up, bowl down and up again, rim down.
        self.slope(width * 0.15, rim)
        self.slope(width * 0.35, -(depth + rim))
        self.slope(width * 0.35, depth + rim)
        self.slope(width * 0.15, -rim)

    def kicker(self, rise, length):
        self.slope(length, rise)
        self.slope(length * 2.2, -rise)

    def acid_pit(self, width, depth):
        """A dip with steep walls; a cart that stalls inside is stuck."""
        z0 = self.z
        self.slope(width * 0.3, -depth)
        self.flat(width * 0.4)
        self.slope(width * 0.3, depth)
        self.traps.append([round(z0 + width * 0.2, 2), round(z0 + width * 0.8, 2),
                           round(self.y - depth * 0.35, 2)])

    def kick(self, length, rise):
        # Steepest at its end: a lip that throws the cart up and forward.
        self.curve(length, lambda t: rise * (1 - math.cos(0.5 * math.pi * t)))

    def gap(self, ramp_length, ramp_rise, gap_length, drop):
        """A ramp, a gap over a pit, and landing ground `drop` below the lip.

        The landing lies lower than a slow cart falls while crossing, so a
        cart that clears the gap never meets the far cliff face."""
        self.kick(ramp_length, ramp_rise)
        lip_z, lip_y = self.z, self.y
        pit_y = lip_y - 30.0
        self.pieces.append([[round(lip_z - 2, 2), round(pit_y, 2)],
                            [round(lip_z + gap_length + 2, 2), round(pit_y, 2)]])
        self.traps.append([round(lip_z, 2), round(lip_z + gap_length, 2), round(pit_y + 8, 2)])
        self.gaps.append((lip_z, lip_z + gap_length))
        land_y = lip_y - drop
        self.pieces.append([[round(lip_z + gap_length, 2), round(land_y, 2)]])
        # A long landing that runs downhill, so speed is kept; fast carts fly
        # far in low gravity.
        self.slope(140.0, -6.0)
        self.flat(self.rng.uniform(40, 80))

    def run_up(self, cart):
        """Level ground longer than a cart flies off what came before, so it
        meets a ramp on its wheels (long in low gravity)."""
        self.flat(40 + 0.4 * cart.v * cart.v / cart.g)

    def ledge_gap(self, cart, height_share, width_share, ramp=30.0, held_apex=1.5):
        """A ramp, a gap over a pit, and a ledge higher than the lip.

        The ledge stands higher than a cart at top speed flies off the ramp,
        so holding the drive alone meets the cliff face and falls into the
        pit; jumping at the lip with the afterburner lit clears it. The
        shares place the ledge's height and the gap's width inside what that
        jump allows (0: the least, 1: the most)."""
        # The ramp's lip is as steep as throws a cart at top speed held_apex
        # above it.
        angle = math.asin(math.sqrt(2 * cart.g * held_apex) / cart.v)
        self.run_up(cart)
        self.kick(ramp, math.tan(angle) * 2 * ramp / math.pi)
        held = cart.apex(cart.v, angle)
        jumped = cart.apex(cart.vb, angle, cart.jump)
        height = held + 1.0 + height_share * (jumped - held - 1.0)
        rising, falling = cart.times_at_height(cart.vb, angle, cart.jump, height + 1.0)
        vz = cart.vb * math.cos(angle)
        width = vz * (rising + width_share * (falling - rising))
        lip_z, lip_y = self.z, self.y
        pit_y = lip_y - 30.0
        self.pieces.append([[round(lip_z - 2, 2), round(pit_y, 2)],
                            [round(lip_z + width + 2, 2), round(pit_y, 2)]])
        self.traps.append([round(lip_z, 2), round(lip_z + width, 2), round(pit_y + 8, 2)])
        self.gaps.append((lip_z, lip_z + width))
        self.pieces.append([[round(lip_z + width, 2), round(lip_y + height, 2)]])
        self.flat(60)
        self.slope(80, -height)

    def wall(self, cart, share):
        """A climb steeper than the drive holds and higher than top speed
        carries the cart up: it needs the afterburner. `share` adds height."""
        height = (2.2 + share) * cart.v * cart.v / (2 * cart.g)
        steepest = 1.0
        self.flat(20)
        self.slope(math.pi * height / (2 * steepest), height)
        self.flat(40)
        self.slope(height / 0.2, -height)

    def fuel_here(self, offset, large=False):
        self.fuel.append([round(self.z + offset, 2), "FuelLarge" if large else "FuelSmall"])

    def to_json(self, finish_z):
        return {
            "trackId": self.track_id,
            "finishZ": round(finish_z, 2),
            "pieces": [{"points": p} for p in self.pieces],
            "traps": self.traps,
            "fuel": sorted(self.fuel),
        }


def drift_back(track, limit):
    """Pulls the height back toward 0 so tracks stay well below the ceiling."""
    if track.y > limit:
        track.slope(track.rng.uniform(80, 120), -track.rng.uniform(0.3, 0.6) * track.y)
    elif track.y < -limit:
        track.slope(track.rng.uniform(90, 130), -track.rng.uniform(0.3, 0.6) * track.y)


def ice(t, n):
    r = t.rng
    kind = r.random()
    if kind < 0.55:
        t.hill(r.uniform(80, 120), r.uniform(2, 3 + 1.5 * n))
    elif kind < 0.75 or n == 1:
        t.slope(r.uniform(60, 100), r.uniform(-4, 4 + n))
    else:
        t.kicker(r.uniform(1.0, 1.5 + 0.3 * n), r.uniform(10, 14))
    if r.random() < 0.4:
        t.flat(r.uniform(15, 40))
    drift_back(t, 15)


def sand(t, n):
    r = t.rng
    if r.random() < 0.7:
        t.dune(r.uniform(5, 8 + 2 * n), r.uniform(70, 110), r.uniform(35, 55))
    else:
        t.hill(r.uniform(90, 140), r.uniform(3, 6 + n))
    if r.random() < 0.3:
        t.flat(r.uniform(20, 40))
    drift_back(t, 20)


def moon(t, n):
    r = t.rng
    kind = r.random()
    if kind < 0.45:
        t.crater(r.uniform(60, 100), r.uniform(4, 6 + 2 * n), r.uniform(1.0, 2.0))
    elif kind < 0.7:
        t.kicker(r.uniform(1.5, 2.5 + 0.5 * n), r.uniform(12, 18))
    else:
        t.slope(r.uniform(100, 160), r.uniform(-8, 8))
    t.flat(r.uniform(30, 70))
    drift_back(t, 20)


def poison(t, n):
    r = t.rng
    kind = r.random()
    if kind < 0.35:
        rise = r.uniform(6, 9 + 2 * n)
        t.slope(rise / math.tan(math.radians(r.uniform(9, 13))), rise)
        t.flat(r.uniform(60, 110))
        t.slope(r.uniform(30, 45), -rise)
    elif kind < 0.6:
        t.flat(r.uniform(20, 30))
        t.acid_pit(r.uniform(40, 55), r.uniform(4, 5 + n))
        t.fuel_here(-5)
    else:
        t.hill(r.uniform(90, 130), r.uniform(4, 7 + n))
    t.flat(r.uniform(15, 35))
    drift_back(t, 20)


def mars(t, n):
    r = t.rng
    kind = r.random()
    if kind < 0.35:
        t.slope(r.uniform(90, 130), -r.uniform(6, 10))
        t.fuel_here(-20, large=True)
        t.gap(30, r.uniform(2.5, 4), r.uniform(14, 16 + 4 * n), r.uniform(4, 8))
    elif kind < 0.7:
        t.crater(r.uniform(90, 140), r.uniform(8, 10 + 3 * n), r.uniform(1, 2.5))
    else:
        t.dune(r.uniform(8, 12 + 2 * n), r.uniform(90, 130), r.uniform(40, 60))
    t.flat(r.uniform(30, 60))
    drift_back(t, 25)


def ring(t, n):
    r = t.rng
    kind = r.random()
    if kind < 0.45:
        t.slope(r.uniform(80, 120), -r.uniform(5, 9))
        t.fuel_here(-25, large=r.random() < 0.5)
        t.gap(30, r.uniform(2.5, 4), r.uniform(15, 18 + 4 * n), r.uniform(4, 8))
    elif kind < 0.75:
        t.hill(r.uniform(90, 140), r.uniform(5, 8 + 2 * n))
    else:
        t.kicker(r.uniform(2, 3 + 0.5 * n), r.uniform(14, 20))
    t.flat(r.uniform(25, 50))
    drift_back(t, 25)


def easy_gap(t, cart):
    """A gap onto lower ground that top speed on the drive alone clears."""
    ramp, rise, drop = 30.0, 3.0, 4.0
    angle = math.atan(rise * math.pi / (2 * ramp))
    vy, vz = cart.v * math.sin(angle), cart.v * math.cos(angle)
    flight = (vy + math.sqrt(vy * vy + 2 * cart.g * drop)) / cart.g
    t.run_up(cart)
    t.gap(ramp, rise, 0.5 * vz * flight, drop)


def skill(t, planet, n, k):
    """The k-th feature that asks for skill on track n: a ledge to jump
    onto, or on the ice a climb the drive alone cannot hold."""
    cart = CARTS[planet]
    t.fuel_here(8, large=True)
    if planet == "ICE" and k % 2 == 0:
        t.wall(cart, 0.2 * n)
    else:
        t.ledge_gap(cart, 0.25 + 0.1 * n, 0.35 + 0.05 * n)


# Skill features per track number; the first track has an easy gap instead.
SKILLS = {1: 0, 2: 2, 3: 4}

PLANETS = {
    "ICE": (ice, [700, 850, 1000]),
    "SAND": (sand, [1000, 1150, 1300]),
    "MOON": (moon, [1300, 1500, 1700]),
    "POISON": (poison, [1800, 2000, 2200]),
    "MARS": (mars, [2500, 2800, 3100]),
    "RING": (ring, [3400, 3800, 4300]),
}


def make(planet, n):
    feature, lengths = PLANETS[planet]
    track_id = f"{planet}{n}"
    t = Track(track_id, seed=sum(map(ord, track_id)) * 7919 + n)
    t.flat(40)
    length = lengths[n - 1]
    next_fuel = 150.0
    skills = SKILLS[n]
    # The skill features spread evenly over the track.
    skill_at = [length * (k + 1) / (skills + 1) for k in range(skills)]
    if n == 1:
        skill_at = [length * 0.5]
    done = 0
    while t.z < length - 60:
        if done < len(skill_at) and t.z >= skill_at[done]:
            if n == 1:
                easy_gap(t, CARTS[planet])
            else:
                skill(t, planet, n, done)
            done += 1
        feature(t, n)
        while next_fuel < t.z:
            t.fuel.append([round(next_fuel, 2), "FuelLarge" if t.rng.random() < 0.25 else "FuelSmall"])
            next_fuel += t.rng.uniform(120, 200)
    finish_z = max(t.z + 20, float(length))
    t.curve(finish_z + RUNOFF - t.z, lambda s: 0.0)
    # Fuel is never placed where no ground is under it.
    t.fuel = [f for f in t.fuel if 20 < f[0] < finish_z - 10 and not in_gap(t, f[0])]
    return t.to_json(finish_z)


def in_gap(t, z):
    return any(lo - 5 <= z <= hi + 5 for lo, hi in t.gaps)


def main():
    DATA.mkdir(exist_ok=True)
    for planet in PLANETS:
        for n in (1, 2, 3):
            track = make(planet, n)
            path = DATA / f"{track['trackId']}.json"
            path.write_text(json.dumps(track, separators=(",", ":")) + "\n")
            print(path.name, "finish", track["finishZ"], "pieces", len(track["pieces"]))


if __name__ == "__main__":
    main()
