#!/usr/bin/env python3
"""Writes the shipped restaurant levels, assets/Levels/Level1..3.json.

Every restaurant starts small: only the first truck bay is open, and the
starting coins on the floor by the cook pay for the first cooker and the
first table. Everything else sits behind an unlock pad (Economy/UnlockArea)
whose guarded object is a child of the pad, hidden in the file. The pads
appear through the level's one upgrade group ("Unlocks"), in the order the
level lists them: the first table's pad is no member and is there from the
start with the first cooker's (member 0); every unlock shows the next member.
So the first unlock shows a pad the rest of the starting coins cannot pay,
and the second kitchen station never takes the first table's money. The first
truck's upgrade pad starts disarmed and is armed by an UpgradeEnabler inside
the first cooker.
Every station and worker has an upgrade pad (Economy/UpgradePad): cookers,
drink machines and truck bays have one station per form (Forms/FormN, the
station on FormN at level N); a worker stays one object beside its pad's
forms, which only show badges.

A layout is refused (nothing written for it) where a pad overlaps a pile or
another pad, or where a worker cannot stand on its standing point or, standing
there, would not reach into the pile it serves: the unloader at a cooker's raw
pile and a truck's pile, the waiter at a cooker's or drink machine's finished
pile and on the floor nearest a table.

Run from the repository root: python3 tools/levels/make_levels.py
(--check: write nothing, fail when a committed level differs from what would be written).
"""

import json
import math
import os
import sys

ROOT = os.path.abspath(os.path.join(os.path.dirname(__file__), "..", ".."))
FORMS = 6  # the upgrade pad template's Level0..5 and Form0..5
GROUP = "Unlocks"  # the object with the level's upgrade group
KITS = {}  # the kit templates the levels place, by name

# Where the pads stand, relative to their station (unrotated stations), chosen
# so that a cook on a pad is on no pile and a cook on a pile is on no pad.
COOKER_PAD = (-0.8, -5.0)  # south of the belt's outlet end, clear of both piles
DRINK_PAD = (0.0, -3.2)    # along the machine's side, clear of its filled pile


def rotate(offset, degrees):
    """A local (x, z) offset turned about +y like the engine's object rotation."""
    a = math.radians(degrees)
    x, z = offset
    return (round(x * math.cos(a) + z * math.sin(a), 3), round(-x * math.sin(a) + z * math.cos(a), 3))


def pos(xz, y=0):
    return [round(xz[0], 3), y, round(xz[1], 3)]


def box(name, at, size, material, collider=True, y=None):
    comps = []
    if collider:
        comps.append({"type": "BoxCollider", "size": size, "navStatic": True})
    comps.append({"type": "MeshRenderer", "mesh": "Box", "size": size, "material": material, "castShadow": False})
    return {"name": name, "position": [at[0], size[1] / 2 if y is None else y, at[1]], "components": comps}


# Each restaurant's own look: the dining floor, the kitchen floor, the tall
# back wall and the other walls.
DEFAULT_LOOK = {"floor": "FloorTiles", "kitchen": "FloorKitchen", "back_wall": "WallPaper", "walls": "Wall"}
DOOR_HALF_WIDTH = 1.8  # a loading door in the west wall: the truck's back (2.4 wide) and its doors fit through
DOOR_HEIGHT = 3.4
BAY_WALL_GAP = 2.8  # a truck bay's origin to the west wall's inner face: Stations/TruckBay parks its truck outside
SILL_HEIGHT = 0.6      # the dock edge across a loading door: items fly over it, nobody walks out


def shell(width, depth, kitchen_depth, look=None, doors=()):
    """Floor, walls (tall behind the kitchen and on the east, low elsewhere) and the kitchen tiles.
    `doors`: the z of each loading door in the west wall, where a truck backs up to its bay."""
    look = dict(DEFAULT_LOOK, **(look or {}))
    hw, hd = width / 2, depth / 2
    floor = {
        "name": "Floor",
        "position": [0, -0.5, 0],
        "components": [
            {"type": "BoxCollider", "size": [width, 1, depth], "navStatic": True},
            {"type": "MeshRenderer", "mesh": "Box", "size": [width, 1, depth], "material": look["floor"],
             "receiveShadow": True, "castShadow": False},
        ],
    }
    walls = {
        "name": "Walls",
        "children": [
            box("WallNorth", (0, hd + 0.2), [width + 0.8, 2.5, 0.4], look["back_wall"]),
            box("WallEast", (hw + 0.2, 0), [0.4, 2.5, depth + 0.8], look["walls"]),
        ] + west_wall(hw, hd, look["walls"], doors) + [
            box("WallSouth", (0, -hd - 0.2), [width + 0.8, 0.8, 0.4], look["walls"]),
        ],
    }
    kitchen_floor = {
        "name": "KitchenFloor",
        "position": [0, 0.005, hd - kitchen_depth / 2],
        "components": [{"type": "MeshRenderer", "mesh": "Box", "size": [width - 0.4, 0.01, kitchen_depth - 0.4],
                        "material": look["kitchen"], "receiveShadow": True, "castShadow": False}],
    }
    return floor, walls, kitchen_floor


def camera_room(walls):
    """The box the restaurant camera keeps whole on the screen: round the walls, from the floor to the top of the
    tallest. One box for the kitchen and the dining room together: seen turned 30 degrees, a box per room would
    slide the view a fifth of the screen sideways each time the cook crosses between them."""
    lo, hi = [math.inf] * 3, [-math.inf] * 3
    for wall in walls["children"]:
        size = wall["components"][0]["size"]
        for axis in range(3):
            lo[axis] = min(lo[axis], wall["position"][axis] - size[axis] / 2)
            hi[axis] = max(hi[axis], wall["position"][axis] + size[axis] / 2)
    return {"name": "CameraRoom", "position": pos(((lo[0] + hi[0]) / 2, (lo[2] + hi[2]) / 2)),
            "components": [{"type": "CameraRoom", "size": [round(hi[0] - lo[0], 3), round(hi[1], 3),
                                                          round(hi[2] - lo[2], 3)]}]}


def west_wall(hw, hd, material, doors):
    """The low west wall in pieces, a loading door at each z of `doors`: a frame of two posts and a lintel,
    with a dock edge across the opening."""
    x = -hw - 0.2
    cuts = sorted((z - DOOR_HALF_WIDTH, z + DOOR_HALF_WIDTH) for z in doors)
    pieces, start = [], -hd - 0.4
    for lo, hi in cuts + [(hd + 0.4, None)]:
        if lo - start > 1e-6:
            n = "WallWest" if not cuts else "WallWest%d" % len(pieces)
            pieces.append(box(n, (x, round((start + lo) / 2, 3)), [0.4, 0.8, round(lo - start, 3)], material))
        start = hi if hi is not None else start
    for i, z in enumerate(sorted(doors), start=1):
        door = "LoadingDoor%d" % i
        pieces += [
            box(door + "PostSouth", (x, round(z - DOOR_HALF_WIDTH - 0.15, 3)), [0.5, DOOR_HEIGHT, 0.3], "WoodDark",
                collider=False),
            box(door + "PostNorth", (x, round(z + DOOR_HALF_WIDTH + 0.15, 3)), [0.5, DOOR_HEIGHT, 0.3], "WoodDark",
                collider=False),
            box(door + "Lintel", (x, z), [0.5, 0.3, round(2 * DOOR_HALF_WIDTH + 0.6, 3)], "WoodDark", collider=False,
                y=DOOR_HEIGHT - 0.15),
            box(door + "Sill", (x, z), [0.4, SILL_HEIGHT, 2 * DOOR_HALF_WIDTH], "Hazard"),
        ]
    return pieces


def plant(name, at, pot):
    return {
        "name": name,
        "position": pos(at),
        "components": [{"type": "BoxCollider", "size": [0.8, 1, 0.8], "navStatic": True, "center": [0, 0.5, 0]}],
        "children": [
            {"name": "Pot", "position": [0, 0.3, 0],
             "components": [{"type": "MeshRenderer", "mesh": "Cylinder", "size": [0.7, 0.3, 0.7], "material": pot}]},
            {"name": "Leaves", "position": [0, 1.0, 0],
             "components": [{"type": "MeshRenderer", "mesh": "Sphere", "size": [1, 0.9, 1], "material": "Lettuce"}]},
        ],
    }


def part(name, mesh, at, size, material, shadow=True):
    """A drawn piece of a prop, no collider."""
    r = {"type": "MeshRenderer", "mesh": mesh, "size": size, "material": material}
    if not shadow:
        r["castShadow"] = False
    return {"name": name, "position": at, "components": [r]}


def prop(p):
    """A piece of decor: floor props (shelf, lamp, counter) stand on the floor and block walking with a box
    of their footprint; wall props (wall lamp, picture, planter) hang on or sit on a wall and block nothing."""
    kind, (x, z) = p["kind"], p["at"]
    sx, sz = p.get("size", (0.5, 0.5))
    jars = ["PlasticRed", "PlasticYellow", "PlasticBlue", "PlasticGreen", "PlasticPink"]
    if kind == "shelf":  # a tall open shelf against a wall, jars on its boards
        long_x = sx >= sz
        length, height = max(sx, sz), 2.0
        kids = [part("Back", "Box", [0, height / 2, 0], [sx, height, sz], p.get("material", "Wood"))]
        for i, y in enumerate((0.7, 1.3, 1.9)):
            kids.append(part("Board%d" % i, "Box", [0, y, 0], [sx + 0.06, 0.06, sz + 0.06], "WoodDark", False))
            for j in range(3):
                off = round((j - 1) * length / 3.2, 3)
                kids.append(part("Jar%d_%d" % (i, j), "Cylinder", [off if long_x else 0, y + 0.18, 0 if long_x else off],
                                 [0.24, 0.15, 0.24], jars[(i * 3 + j + len(p["name"])) % len(jars)]))
        comps = [{"type": "BoxCollider", "size": [sx, height, sz], "navStatic": True, "center": [0, height / 2, 0]}]
    elif kind == "lamp":  # a floor lamp
        kids = [part("Foot", "Cylinder", [0, 0.03, 0], [0.45, 0.03, 0.45], "Metal"),
                part("Pole", "Cylinder", [0, 1.0, 0], [0.07, 1.0, 0.07], "Metal"),
                part("Shade", "Cone", [0, 2.05, 0], [0.7, 0.45, 0.7], p.get("material", "PlasticYellow")),
                part("Bulb", "Sphere", [0, 1.95, 0], [0.22, 0.22, 0.22], "PlasticWhite", False)]
        comps = [{"type": "BoxCollider", "size": [sx, 2.2, sz], "navStatic": True, "center": [0, 1.1, 0]}]
    elif kind == "counter":  # a low sideboard with a vase and a jar on it
        long_x = sx >= sz
        kids = [part("Body", "Box", [0, 0.45, 0], [sx, 0.9, sz], p.get("material", "WoodDark")),
                part("Top", "Box", [0, 0.93, 0], [sx + 0.08, 0.06, sz + 0.08], "CounterTop"),
                part("Vase", "Cylinder", [-0.3 * sx if long_x else 0, 1.16, 0 if long_x else -0.3 * sz],
                     [0.22, 0.2, 0.22], "PlasticPurple"),
                part("Flowers", "Sphere", [-0.3 * sx if long_x else 0, 1.48, 0 if long_x else -0.3 * sz],
                     [0.4, 0.32, 0.4], "PlasticPink"),
                part("Jar", "Cylinder", [0.25 * sx if long_x else 0, 1.1, 0 if long_x else 0.25 * sz],
                     [0.26, 0.12, 0.26], "Glass")]
        comps = [{"type": "BoxCollider", "size": [sx, 1.0, sz], "navStatic": True, "center": [0, 0.5, 0]}]
    elif kind == "wall_lamp":  # a sconce on a tall wall; `face` is the way into the room
        fx, fz = p["face"]
        kids = [part("Plate", "Box", [0, 1.9, 0], [0.3 if fz else 0.06, 0.4, 0.06 if fz else 0.3], "Metal", False),
                part("Arm", "Box", [fx * 0.15, 2.0, fz * 0.15], [0.05 + 0.25 * abs(fx), 0.05, 0.05 + 0.25 * abs(fz)],
                     "Metal", False),
                part("Shade", "Sphere", [fx * 0.3, 1.95, fz * 0.3], [0.34, 0.34, 0.34], p.get("material", "PlasticYellow"),
                     False)]
        comps = []
    elif kind == "picture":  # a framed picture on a tall wall
        fx, fz = p["face"]
        w = p.get("width", 1.2)
        kids = [part("Frame", "Box", [0, 1.5, 0], [0.06 if fx else w, 0.9, w if fx else 0.06], "WoodDark", False),
                part("Canvas", "Box", [fx * 0.02, 1.5, fz * 0.02], [0.06 if fx else w - 0.16, 0.74, w - 0.16 if fx else 0.06],
                     p.get("material", "PlasticBlue"), False)]
        comps = []
    elif kind == "planter":  # a flower box along the top of a low wall
        long_x = sx >= sz
        length = max(sx, sz)
        kids = [part("Box", "Box", [0, 0.95, 0], [sx, 0.3, sz], p.get("material", "WoodDark"), False)]
        n = max(2, int(length / 0.9))
        for i in range(n):
            off = round((i - (n - 1) / 2) * length / n, 3)
            kids.append(part("Bush%d" % i, "Sphere", [off if long_x else 0, 1.25, 0 if long_x else off],
                             [0.6, 0.45, 0.6], "Lettuce" if i % 2 == 0 else "PlasticGreen", False))
        comps = []
    else:
        sys.exit("%s: unknown prop kind %s" % (p["name"], kind))
    obj = {"name": p["name"], "position": pos((x, z)), "children": kids}
    if comps:
        obj["components"] = comps
    return obj


def decor(layout):
    """The restaurant's own props, under one object."""
    return {"name": "Decor", "children": [prop(p) for p in layout.get("props", [])]}


def name_board(z):
    return {
        "name": "NameBoard",
        "position": [0, 3.3, z],
        "rotation": [20, 0, 0],
        "children": [
            {"name": "Frame", "components": [{"type": "MeshRenderer", "mesh": "Box", "size": [3.8, 1.2, 0.1],
                                              "material": "WoodDark", "castShadow": False}]},
            {
                "name": "Canvas",
                "position": [0, 0, -0.06],
                "components": [{"type": "RectTransform", "sizeDelta": [360, 110]},
                               {"type": "Canvas", "renderMode": "WorldSpace", "sortingOrder": 2}],
                "children": [
                    {"name": "Back", "components": [
                        {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]},
                        {"type": "Image", "sprite": "panel_light", "raycastTarget": False}]},
                    {"name": "Text", "components": [
                        {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]},
                        {"type": "Text", "text": "", "fontSize": 72, "fontStyle": "Bold", "alignment": "MiddleCenter",
                         "color": "#5a3a28", "raycastTarget": False}]},
                ],
                "scale": [0.01, 0.01, 0.01],
            },
        ],
    }


def forms(make_form):
    """The upgrade pad's Forms override: make_form(n) gives FormN's children."""
    return {"name": "Forms", "children": [{"name": "Form%d" % n, "children": make_form(n)} for n in range(FORMS)]}


def badges(n):
    """A worker's form: n + 1 small stars at the far edge of its pad."""
    return [{"name": "Badge%d" % i, "position": [round(0.3 * i - 0.15 * n, 3), 0.05, 1.45],
             "components": [{"type": "MeshRenderer", "mesh": "Sphere", "size": [0.22, 0.12, 0.22],
                             "material": "PlasticYellow", "castShadow": False}]} for i in range(n + 1)]


# --- the player-upgrade pads ------------------------------------------------
# One template each, the same in every level; the pads keep their object names
# in every level because their saved keys are those names, so the steps bought
# in one restaurant are owned in the next.

CARRY_COSTS = [0, 40, 90, 150, 220, 300, 390, 490]
CARRY_STACKS = [5, 6, 7, 8, 9, 10, 11, 12]
CARRY_SPEEDS = [4, 4, 4, 4, 4, 4, 4, 4]  # the carry pad raises capacity only
# The carry-and-speed pad: each step raises capacity or speed (with the fluidity
# switch the speeds walk at 7, 7, 7, 7.5, 7.5, 8, 8, 8.5).
SPEED_STACKS = [5, 6, 7, 7, 8, 8, 9, 9]
SPEED_SPEEDS = [4, 5, 5, 5.5, 5.5, 6, 6, 6.5]
TIPS_STEPS = 5


def pad_label(name, y):
    """A small world-space text above a pad (what its next step gives)."""
    return {"name": name, "position": [0, y, 0.9], "rotation": [40, 0, 0],
            "components": [{"type": "RectTransform", "sizeDelta": [300, 90]},
                           {"type": "Canvas", "renderMode": "WorldSpace", "sortingOrder": 3}],
            "scale": [0.01, 0.01, 0.01],
            "children": [{"name": "Text", "components": [
                {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]},
                {"type": "Text", "text": "", "fontSize": 40, "fontStyle": "Bold", "alignment": "MiddleCenter",
                 "color": "#ffffff", "raycastTarget": False}]}]}


def player_pad_base(name, rim, components, extra):
    return {"name": name, "layer": "Station",
            "components": [{"type": "SphereCollider", "isTrigger": True, "center": [0, 0.5, 0],
                            "radius": PAD_RADIUS}] + components,
            "children": [{"name": "Visual", "children": [
                {"name": "Rim", "position": [0, 0.01, 0], "components": [
                    {"type": "MeshRenderer", "mesh": "Cylinder", "size": [2.4, 0.01, 2.4], "material": rim,
                     "castShadow": False, "receiveShadow": True}]},
                {"name": "Inner", "position": [0, 0.015, 0], "components": [
                    {"type": "MeshRenderer", "mesh": "Cylinder", "size": [2.0, 0.01, 2.0],
                     "material": "PlasticWhite", "castShadow": False, "receiveShadow": True}]}]},
                         {"name": "CostCanvas", "prefab": "Economy/CostCanvas", "position": [0, 0.05, 0]}] + extra}


def carry_pad(name, component, stacks, speeds, desc):
    """A carry pad: step n costs CARRY_COSTS[n] and shows n + 1 badges."""
    steps = {"name": "Steps", "children": [
        {"name": "Step%d" % n, "components": [{"type": "UpgradeLevel", "cost": cost, "root": "Badges/Badge%d" % n}]}
        for n, cost in enumerate(CARRY_COSTS)]}
    shown = {"name": "Badges", "children": [{"name": "Badge%d" % n, "children": badges(n)}
                                            for n in range(len(CARRY_COSTS))]}
    pad = {"type": component, "upgradeLevels": ["Steps/Step%d" % n for n in range(len(CARRY_COSTS))],
           "costCanvas": "CostCanvas", "stackUpgrades": stacks, "speedUpgrades": speeds}
    extra = [steps, shown]
    if desc:
        pad["descText"] = "Desc/Text"
        extra.append(pad_label("Desc", 1.6))
    return player_pad_base(name, "PlasticBlue", [pad], extra)


def tips_pad():
    marker = {"name": "Marker", "position": [0, 2.6, 0], "scale": [0.05, 0.05, 0.05],
              "components": [{"type": "ThesholdScaler"}],
              "children": [{"name": "Coin", "rotation": [90, 0, 0], "components": [
                  {"type": "MeshRenderer", "mesh": "Cylinder", "size": [10, 1.5, 10], "material": "PlasticYellow",
                   "castShadow": False}]}]}
    pad = {"type": "TipsUpgradable", "costCanvas": "CostCanvas", "descText": "Desc/Text", "thesholdScaler": "Marker",
           "upgradeCounts": TIPS_STEPS}
    return player_pad_base("TipsUpgradable", "PlasticOrange", [pad], [marker, pad_label("Desc", 1.6)])


def truck_bay(truck_name, level_index):
    """A copy of Stations/TruckBay at upgrade level level_index whose truck is
    named truck_name: the truck's saved pile is keyed by its own name, so two
    bays need two names."""
    return {"name": "TruckBay", "prefab": "Stations/TruckBay", "children": [
        {"name": "Truck", "rename": truck_name, "components": [
            {"type": "Truck", "level": level_index}]}]}


def load_template(prefab):
    """A template as the game loads it: a file that is a copy of another ("prefab") is that one with its overrides."""
    with open(os.path.join(ROOT, "assets", "prefabs", prefab + ".json")) as f:
        o = json.load(f)
    if "prefab" not in o:
        return o
    base = load_template(o["prefab"])
    override(base, o)
    return base


def override(base, o):
    """Applies an override entry to a copy: the n-th component of a type changes the n-th such
    component, a child named like one of the copy's changes it; other entries are added."""
    for key, value in o.items():
        if key not in ("prefab", "components", "children"):
            base[key] = value
    seen = {}
    for c in o.get("components", []):
        n = seen.get(c["type"], 0)
        seen[c["type"]] = n + 1
        same = [b for b in base.setdefault("components", []) if b["type"] == c["type"]]
        if n < len(same):
            same[n].update(c)
        else:
            base["components"].append(c)
    for ch in o.get("children", []):
        mine = [b for b in base.setdefault("children", []) if b.get("name") == ch.get("name")]
        if mine and "prefab" not in ch:
            override(mine[0], ch)
        else:
            base["children"].append(ch)


def template_parts(prefab):
    """A template's floor plan in its own frame: its trigger boxes and its
    blocking boxes as (x, z, size x, size z), the places of its objects and its
    components, each keyed by the object's path ("" for the root). A nested
    template adds only the components the file overrides on it."""
    parts = {"triggers": {}, "blockers": [], "places": {}, "components": []}

    def walk(o, path, ox, oz):
        p = o.get("position", [0, 0, 0])
        x, z = ox + p[0], oz + p[2]
        parts["places"][path] = (x, z)
        for c in o.get("components", []):
            parts["components"].append((path, c))
            if c["type"] != "BoxCollider":
                continue
            ctr = c.get("center", [0, 0, 0])
            footprint = (x + ctr[0], z + ctr[2], c["size"][0], c["size"][2])
            if c.get("isTrigger"):
                parts["triggers"][path] = footprint
            elif c.get("navStatic") and p[1] + ctr[1] + c["size"][1] / 2 > NAV_MAX_CLIMB:
                parts["blockers"].append(footprint)
        for ch in o.get("children", []):
            child = ch["name"] if not path else path + "/" + ch["name"]
            if "prefab" in ch:
                for c in ch.get("components", []):
                    parts["components"].append((child, c))
            else:
                walk(ch, child, x, z)

    walk(load_template(prefab), "", 0, 0)
    return parts


def trigger_boxes(prefab):
    """The trigger boxes of a template as (x, z, size x, size z) in its own frame."""
    return list(template_parts(prefab)["triggers"].values())


def capsule_radius(prefab):
    for c in load_template(prefab).get("components", []):
        if c["type"] == "CapsuleCollider":
            return c["radius"]
    sys.exit("%s: no CapsuleCollider" % prefab)


# The navigation mesh (engine/nav/nav_build_settings.h): its walkable floor
# keeps the agent radius clear of anything taller than a step, rounded out to
# its grid, so a worker can stand only where that much room is left.
NAV_AGENT_RADIUS = 0.4
NAV_CELL = 0.15
NAV_MAX_CLIMB = 0.4
NAV_CLEARANCE = NAV_AGENT_RADIUS + NAV_CELL
# A worker exchanges while its body overlaps the pile's volume; standing on its
# point it must reach this far in, so that the mesh's rounding of where the
# floor ends cannot leave it touching the volume from outside.
WORKER_REACH = 0.1
WAITER_TABLE_OFFSET = 0.1  # game/staff/waiter.h: kTableOffset

# Where each worker stands at a station, and the pile it serves from there:
# (component, "child:Name" under the component's object or "field:name", the field naming the pile, worker).
STANDING_POINTS = [
    ("Cooker", "child:UnloaderTarget", "rawStack", "Unloader"),
    ("Cooker", "child:WaiterTarget", "cookedStack", "Waiter"),
    ("DrinkMachine", "child:WaiterTarget", "filledStack", "Waiter"),
    ("Truck", "field:unloaderTarget", "unloadedRawStack", "Unloader"),
]


def standing_points(prefab):
    """(target name, worker, point (x, z), the served volume (x, z, size x, size z)) of a template, in its own frame."""
    parts = template_parts(prefab)
    out = []
    for owner, comp in parts["components"]:
        for kind, where, pile_field, worker in STANDING_POINTS:
            if comp["type"] != kind:
                continue
            how, name = where.split(":")
            point = name if how == "child" else comp.get(name)
            if how == "child" and owner:
                point = owner + "/" + name
            pile = comp.get(pile_field)
            if point not in parts["places"] or pile not in parts["triggers"]:
                sys.exit("%s: %s: %s or the volume of %s is missing" % (prefab, kind, where, pile_field))
            out.append((name, worker, parts["places"][point], parts["triggers"][pile]))
    return out


def turn_box(box, at, rot):
    """A footprint (x, z, size x, size z) of a template placed at `at` turned by `rot` as (min x, max x, min z, max z)."""
    x, z, sx, sz = box
    cx, cz = rotate((x, z), rot)
    if round(rot) % 180 != 0:
        sx, sz = sz, sx
    return (at[0] + cx - sx / 2, at[0] + cx + sx / 2, at[1] + cz - sz / 2, at[1] + cz + sz / 2)


def box_distance(box, x, z):
    """How far (x, z) lies outside a footprint (min x, max x, min z, max z); 0 inside."""
    x0, x1, z0, z1 = box
    return math.hypot(max(x0 - x, 0, x - x1), max(z0 - z, 0, z - z1))


PAD_RADIUS = 1.2   # the pads' trigger spheres
TABLE_CLEARANCE = 3.0  # from a table's centre: its chairs (1.4 out) and a walker behind them
COOK_RADIUS = 0.4  # the cook's capsule


class LevelBuilder:
    def __init__(self, layout):
        self.layout = layout
        self.pads = []   # (what, x, z): one spot per station, its unlock and upgrade pad share it
        self.boxes = []  # (what, min x, max x, min z, max z) of every pile's trigger
        self.blockers = []  # the same of everything the workers walk around
        self.points = []  # (what, worker, (x, z), served volume (min x, max x, min z, max z))
        self.tables = []  # (what, (x, z), the volume of its dish pile)
        self.radius = {w: capsule_radius("Characters/" + w) for w in ("Unloader", "Waiter")}
        self.pad_paths = {}  # the unlock pads' paths by station name or "TableN"
        self.truck_paths = []
        self.first_cooker_station = None  # gets the first truck pad's enabler
        self.props = []  # (name, min x, max x, min z, max z) of every floor prop

    def place(self, what, prefab, at, rot=0):
        """Records the trigger boxes, blocking boxes and standing points of a station or table placed at `at` turned by `rot`."""
        parts = template_parts(prefab)
        for box in parts["triggers"].values():
            self.boxes.append((what,) + turn_box(box, at, rot))
        for box in parts["blockers"]:
            self.blockers.append((what,) + turn_box(box, at, rot))
        for name, worker, point, volume in standing_points(prefab):
            px, pz = rotate(point, rot)
            self.points.append(("%s's %s" % (what, name), worker, (at[0] + px, at[1] + pz), turn_box(volume, at, rot)))
        if prefab.startswith("Tables/"):
            volume = next(iter(parts["triggers"].values()))
            self.tables.append((what, at, turn_box(volume, at, rot)))

    def block(self, obj):
        """Records the blocking boxes of an object of the level file itself (no template)."""
        for c in obj.get("components", []):
            if c["type"] == "BoxCollider" and c.get("navStatic") and not c.get("isTrigger"):
                ctr = c.get("center", [0, 0, 0])
                at = (obj["position"][0] + ctr[0], obj["position"][2] + ctr[2])
                self.blockers.append((obj["name"],) + turn_box((0, 0, c["size"][0], c["size"][2]), at, 0))

    def clear_of_blockers(self, x, z):
        """The blocking footprint nearest to (x, z) and how far away it is."""
        return min(((box_distance(b[1:], x, z), b[0]) for b in self.blockers), default=(float("inf"), None))

    def room_to_stand(self, x, z):
        """Some square of two grid cells a side with (x, z) at a corner is all clear: the mesh's floor
        survives its grid there, as it does not in a gap only just wider than twice the clearance."""
        side = 2 * NAV_CELL
        for sx in (-1, 1):
            for sz in (-1, 1):
                if all(self.clear_of_blockers(x + sx * side * i / 2, z + sz * side * j / 2)[0] >= NAV_CLEARANCE - 1e-6
                       for i in range(3) for j in range(3)):
                    return True
        return False

    def table_spots(self, x, z, reach):
        """Where a waiter may stand to hand over at a table at (x, z): the floor nearest to it that leaves a
        worker room to stand, and any within twice the waiter's offset toward where it comes from (a 0.05 grid)."""
        near = [b[1:] for b in self.blockers if box_distance(b[1:], x, z) < reach + NAV_CLEARANCE]
        spots = []
        steps = int(reach / 0.05)
        for i in range(-steps, steps + 1):
            for j in range(-steps, steps + 1):
                px, pz = x + 0.05 * i, z + 0.05 * j
                d = math.hypot(px - x, pz - z)
                if d <= reach and all(box_distance(b, px, pz) >= NAV_CLEARANCE for b in near):
                    spots.append((d, px, pz))
        if not spots:
            return []
        nearest = min(spots)[0]
        return [(px, pz) for d, px, pz in spots if d <= nearest + 2 * WAITER_TABLE_OFFSET]

    def check(self):
        """A cook on a pad stands on no pile and on no other pad, and every pad lies on the floor."""
        faults = []
        hw, hd = self.layout["size"][0] / 2 - COOK_RADIUS, self.layout["size"][1] / 2 - COOK_RADIUS
        for i, (what, x, z, own) in enumerate(self.pads):
            if abs(x) > hw or abs(z) > hd:
                faults.append("%s at (%.1f, %.1f) is off the floor" % (what, x, z))
            for other, x0, x1, z0, z1 in self.boxes:
                if other == own:
                    continue  # the pad is gone once what it guards is there
                dx, dz = max(x0 - x, 0, x - x1), max(z0 - z, 0, z - z1)
                gap = math.hypot(dx, dz) - PAD_RADIUS - 2 * COOK_RADIUS
                if gap < 0:
                    faults.append("%s at (%.1f, %.1f) is %.2f too near the pile of %s" % (what, x, z, -gap, other))
            for what2, x2, z2, _ in self.pads[i + 1:]:
                gap = math.hypot(x - x2, z - z2) - 2 * PAD_RADIUS - 2 * COOK_RADIUS
                if gap < 0:
                    faults.append("%s and %s are %.2f too near" % (what, what2, -gap))
        return faults + self.check_standing_points() + self.check_props() + self.check_booster_points()

    def check_props(self):
        """A floor prop covers no pad, leaves room to walk by every pile and station, keeps clear of the tables'
        chairs and of where customers appear, and stands on the floor."""
        faults = []
        s = self.layout
        hw, hd = s["size"][0] / 2, s["size"][1] / 2
        room = 2 * NAV_CLEARANCE  # a walker passes between the prop and anything else
        sx, sz = s["customer_spawn"]
        spawn = (sx - 3, sx + 3, sz - 3, sz + 3)  # customers appear up to 3 away on each axis

        def gap(a, b):
            return math.hypot(max(b[0] - a[1], a[0] - b[1], 0), max(b[2] - a[3], a[2] - b[3], 0))

        for name, *fp in self.props:
            if fp[0] < -hw or fp[1] > hw or fp[2] < -hd or fp[3] > hd:
                faults.append("prop %s is off the floor" % name)
            for what, x, z, _ in self.pads:
                if box_distance(fp, x, z) < PAD_RADIUS + 2 * COOK_RADIUS:
                    faults.append("prop %s covers the pad %s" % (name, what))
            for what, *b in self.boxes:
                if gap(fp, b) < room:
                    faults.append("prop %s leaves no way past the pile of %s" % (name, what))
            for what, *b in self.blockers:
                if what != name and not what.startswith(("Wall", "LoadingDoor")) and gap(fp, b) < room:
                    faults.append("prop %s leaves no way past %s" % (name, what))
            for what, (x, z), _ in self.tables:
                if box_distance(fp, x, z) < TABLE_CLEARANCE:
                    faults.append("prop %s stands among the chairs of %s" % (name, what))
            if gap(fp, spawn) < room:
                faults.append("prop %s stands where customers appear" % name)
        return faults

    def check_standing_points(self):
        """Every worker can stand on its point, and standing there it reaches into the pile it serves."""
        faults = []
        hw, hd = self.layout["size"][0] / 2, self.layout["size"][1] / 2

        def reach(worker, x, z, volume):
            return self.radius[worker] - box_distance(volume, x, z)

        def judge(what, worker, x, z, volume):
            if reach(worker, x, z, volume) < WORKER_REACH - 1e-6:
                faults.append("%s at (%.2f, %.2f): the %s standing there reaches %.2f into the volume it serves "
                              "(at least %.2f)" % (what, x, z, worker, max(reach(worker, x, z, volume), 0),
                                                   WORKER_REACH))

        for what, worker, (x, z), volume in self.points:
            gap, blocker = self.clear_of_blockers(x, z)
            if gap < NAV_CLEARANCE - 1e-6:
                faults.append("%s at (%.2f, %.2f) is %.2f from %s: the %s cannot stand there (%.2f)" % (
                    what, x, z, gap, blocker, worker, NAV_CLEARANCE))
            elif not self.room_to_stand(x, z):
                faults.append("%s at (%.2f, %.2f) is in a gap too narrow for the walkable floor (%s)" % (
                    what, x, z, blocker))
            if abs(x) > hw or abs(z) > hd:
                faults.append("%s at (%.2f, %.2f) is off the floor" % (what, x, z))
            judge(what, worker, x, z, volume)
        for what, (x, z), volume in self.tables:
            spots = self.table_spots(x, z, 2.5)
            if not spots:
                faults.append("%s: a waiter finds no floor to stand on near it" % what)
                continue
            worst = min(spots, key=lambda p: reach("Waiter", p[0], p[1], volume))
            judge("%s: the floor nearest to it" % what, "Waiter", worst[0], worst[1], volume)
        return faults

    # --- stations -------------------------------------------------------
    # Every station's pad, upgrade forms and station come from a kit template
    # (assets/prefabs/Kits), the same in every level; a level places the kit and
    # says where the station stands from its pad (the Forms object's place and
    # turn), which group arms it, and nothing else.

    def kit(self, name, data):
        """Records the kit template Kits/name (one definition for every level) and gives its template name."""
        if KITS.setdefault(name, data) != data:
            sys.exit("%s: kit %s is made two ways; give one of them another name" % (self.layout["name"], name))
        return "Kits/" + name

    @staticmethod
    def upgrade_pad(name, form_children, extra=None, components=None):
        pad = {"name": name, "prefab": "Economy/UpgradePad", "children": [forms(form_children)] + (extra or [])}
        if components:
            pad["components"] = components
        return pad

    @staticmethod
    def guarded(pad_name, inner):
        """The kit of an unlock pad guarding its hidden child "Station" that holds `inner`."""
        return {"name": pad_name, "prefab": "Economy/UnlockArea",
                "components": [{"type": "UnlockArea", "unlockedGO": "Station"}],
                "children": [{"name": "Station", "active": False, "children": [inner]}]}

    @staticmethod
    def placed_forms(up_name, offset, rot=0, guarded=True):
        """The override that stands an upgrade pad's stations at `offset` from the pad, turned by `rot`."""
        where = {"name": "Forms", "position": pos(offset)}
        if rot:
            where["rotation"] = [0, rot, 0]
        up = {"name": up_name, "children": [where]}
        return [{"name": "Station", "children": [up]}] if guarded else [where]

    def placed_kit(self, pad_name, kit, at, children):
        return {"name": pad_name, "prefab": kit, "position": pos(at),
                "components": [{"type": "UnlockArea", "upgradeGroup": GROUP}], "children": children}

    def station(self, what, component, pad_at, rot, parent_path):
        """A cooker or drink machine `what` whose pad stands at pad_at."""
        pad_name, up_name = what["name"] + "Pad", what["name"] + "Upgrade"
        self.pads.append((pad_name, pad_at[0], pad_at[1], None))
        self.place(what["name"], what["prefab"], what["at"], rot)
        kit = self.kit(pad_name, self.guarded(pad_name, self.upgrade_pad(up_name, lambda n: [
            {"name": what["name"], "prefab": what["prefab"], "components": [{"type": component, "level": n}]}])))
        offset = (what["at"][0] - pad_at[0], what["at"][1] - pad_at[1])
        self.pad_paths[what["name"]] = parent_path + "/" + pad_name
        return self.placed_kit(pad_name, kit, pad_at, self.placed_forms(up_name, offset, rot))

    def cooker(self, c, parent_path):
        obj = self.station(c, "Cooker", (c["at"][0] + COOKER_PAD[0], c["at"][1] + COOKER_PAD[1]), 0, parent_path)
        if self.first_cooker_station is None:
            self.first_cooker_station = obj["children"][0]
        return obj

    def drink(self, d, parent_path):
        off = rotate(d.get("pad", DRINK_PAD), d["rot"])
        return self.station(d, "DrinkMachine", (d["at"][0] + off[0], d["at"][1] + off[1]), d["rot"], parent_path)

    def bay(self, b, index, parent_path):
        """Truck bay `index` (1-based). The first is open; later ones sit behind a pad."""
        wall = -self.layout["size"][0] / 2
        if b["rot"] != -90 or abs(b["at"][0] - wall - BAY_WALL_GAP) > 1e-6:
            sys.exit("%s: truck bay %d must face the west wall from %.1f inside it (x = %.1f), its truck backed up to "
                     "a loading door" % (self.layout["name"], index, BAY_WALL_GAP, wall + BAY_WALL_GAP))
        truck = "Truck%d" % index
        up_name = "Truck%dUpgrade" % index
        pad_at = (b["at"][0] + b["pad"][0], b["at"][1] + b["pad"][1])
        offset = (b["at"][0] - pad_at[0], b["at"][1] - pad_at[1])
        self.pads.append((up_name, pad_at[0], pad_at[1], None))
        self.place("truck bay %d" % index, "Stations/TruckBay", b["at"], b["rot"])
        if index == 1:
            up_path = parent_path + "/" + up_name
        else:
            up_path = parent_path + "/Truck%dPad/Station/%s" % (index, up_name)
        self.truck_paths += ["%s/Forms/Form%d/TruckBay/%s" % (up_path, n, truck) for n in range(FORMS)]

        if index == 1:
            # Armed once the first cooker is bought: the starting coins go to the cooker and the table.
            kit = self.kit(up_name, self.upgrade_pad(up_name, lambda n: [truck_bay(truck, n)],
                                                     components=[{"type": "Upgradable", "canUpgrade": False}]))
            self.first_truck_upgrade = up_path
            return {"name": up_name, "prefab": kit, "position": pos(pad_at),
                    "children": self.placed_forms(up_name, offset, b["rot"], guarded=False)}
        pad_name = "Truck%dPad" % index
        kit = self.kit(pad_name, self.guarded(pad_name, self.upgrade_pad(up_name, lambda n: [truck_bay(truck, n)])))
        self.pad_paths[truck] = parent_path + "/" + pad_name
        return self.placed_kit(pad_name, kit, pad_at, self.placed_forms(up_name, offset, b["rot"]))

    def worker(self, w, parent_path):
        kind = w["kind"]  # "Waiter" or "Unloader"
        pad_name, up_name = kind + "Pad", kind + "Upgrade"
        self.pads.append((pad_name, w["at"][0], w["at"][1], None))
        kit = self.kit(pad_name, self.guarded(pad_name, self.upgrade_pad(
            up_name, badges, extra=[{"name": kind, "prefab": "Characters/" + kind}])))
        self.pad_paths[kind] = parent_path + "/" + pad_name
        stand = {"name": kind, "position": pos(w["stand"]), "rotation": [0, w.get("face", 180), 0]}
        return self.placed_kit(pad_name, kit, w["at"],
                               [{"name": "Station", "children": [{"name": up_name, "children": [stand]}]}])

    def player_pads(self):
        """The carry pad, the carry-and-speed pad and the tips pad, at the layout's "player_pads" spots. The two
        carry pads are alternatives (one A/B switch shows one of them), so they share one spot."""
        spots = self.layout["player_pads"]
        carry, tips = spots["carry"], spots["tips"]
        self.pads.append(("the carry pads", carry[0], carry[1], None))
        self.pads.append(("TipsUpgradable", tips[0], tips[1], None))
        kits = [("MainPlayerUpgradable", carry_pad("MainPlayerUpgradable", "MainPlayerUpgradable", CARRY_STACKS,
                                                   CARRY_SPEEDS, False), carry),
                ("MainPlayerUpgradable2", carry_pad("MainPlayerUpgradable2", "MainPlayerUpgradable2", SPEED_STACKS,
                                                    SPEED_SPEEDS, True), carry),
                ("TipsUpgradable", tips_pad(), tips)]
        return {"name": "PlayerUpgrades", "children": [
            {"name": name, "prefab": self.kit(name, data), "position": pos(at)} for name, data, at in kits]}

    # --- boosters --------------------------------------------------------
    # The booster manager and where its pick-ups appear: walkable dining-room
    # floor, clear of the tables' chairs, of pads and piles (the cook never
    # stands in a booster and on a pad at once) and of the starting coins,
    # spread over the room (the farthest free spot from those taken, each time).
    # A booster blocks nobody: only the cook's touch counts.

    BOOSTER_RADIUS = 0.8  # a booster's trigger sphere (Boosters/Booster)
    BOOSTER_SPACING = 2.5  # between two spots
    BOOSTER_TABLE_CLEARANCE = 2.2  # from a table's centre: out of its chairs (1.4 out)
    BOOSTER_LIST = ["Boosters/MoneyBag", "Boosters/Magnet", "Boosters/RollerSkates", "Boosters/CoinDoubler",
                    "Boosters/InfiniteStack"]

    def booster_fault(self, x, z):
        """Why a booster may not lie at (x, z), or None."""
        s = self.layout
        hw, hd = s["size"][0] / 2, s["size"][1] / 2
        reach = self.BOOSTER_RADIUS + 2 * COOK_RADIUS
        if abs(x) > hw - self.BOOSTER_RADIUS or z < -hd + self.BOOSTER_RADIUS or z > hd - s["kitchen_depth"]:
            return "is off the dining floor"
        for what, (tx, tz), _ in self.tables:
            if math.hypot(x - tx, z - tz) < self.BOOSTER_TABLE_CLEARANCE:
                return "lies among the chairs of %s" % what
        table_names = {t[0] for t in self.tables}
        for what, px, pz, own in self.pads:
            # A table's pad lies under the table: its chairs' clearance keeps it.
            if own not in table_names and math.hypot(x - px, z - pz) < PAD_RADIUS + reach:
                return "lies on the pad %s" % what
        for what, *b in self.boxes:
            if box_distance(b, x, z) < self.BOOSTER_RADIUS:
                return "lies on the pile of %s" % what
        gap, blocker = self.clear_of_blockers(x, z)
        if gap < NAV_CLEARANCE + COOK_RADIUS:
            return "is %.2f from %s" % (gap, blocker)
        if not self.room_to_stand(x, z):
            return "is in a gap too narrow to walk"
        cx, cz = s["coins"]["at"]
        if abs(x - cx) < 1.5 + reach and abs(z - cz) < 1 + reach:
            return "lies on the starting coins"
        return None

    def booster_manager(self, count=4):
        s = self.layout
        hw, hd = s["size"][0] / 2, s["size"][1] / 2
        free = [(x / 2, z / 2) for x in range(int(-hw * 2), int(hw * 2) + 1)
                for z in range(int(-hd * 2), int((hd - s["kitchen_depth"]) * 2) + 1)
                if self.booster_fault(x / 2, z / 2) is None]
        cx, cz = s["spawn"]
        taken = []
        while free and len(taken) < count:
            # The first spot is the one nearest the cook's start; each next one the farthest from those taken.
            key = (lambda p: -math.hypot(p[0] - cx, p[1] - cz)) if not taken else \
                (lambda p: min(math.hypot(p[0] - q[0], p[1] - q[1]) for q in taken))
            best = max(free, key=key)
            if taken and key(best) < self.BOOSTER_SPACING:
                break
            taken.append(best)
            free.remove(best)
        self.booster_points = taken
        return {"name": "BoosterManager",
                "components": [{"type": "BoosterManager", "boosters": ["prefab:" + b for b in self.BOOSTER_LIST],
                                "spawnPositions": ["BoosterManager/SpawnPoint%d" % (i + 1) for i in range(len(taken))]}],
                "children": [{"name": "SpawnPoint%d" % (i + 1), "position": pos(p)} for i, p in enumerate(taken)]}

    def check_booster_points(self):
        """Three to five booster spots, each on open dining floor."""
        points = getattr(self, "booster_points", [])
        faults = ["booster spot (%.1f, %.1f) %s" % (x, z, self.booster_fault(x, z))
                  for x, z in points if self.booster_fault(x, z)]
        if not 3 <= len(points) <= 5:
            faults.append("%d booster spots (3 to 5 wanted)" % len(points))
        return faults

    # --- the level -------------------------------------------------------
    def build(self):
        s = self.layout
        width, depth = s["size"]
        floor, walls, kitchen_floor = shell(width, depth, s["kitchen_depth"], s.get("look"),
                                            [b["at"][1] for b in s["bays"]])
        for wall in walls["children"]:
            self.block(wall)

        stations = {}
        for c in s["cookers"]:
            stations[c["name"]] = ("Kitchen/Cookers", lambda c=c: self.cooker(c, "Kitchen/Cookers"))
        for d in s["drinks"]:
            stations[d["name"]] = ("Kitchen/DrinkMachines", lambda d=d: self.drink(d, "Kitchen/DrinkMachines"))
        for i, b in enumerate(s["bays"][1:], start=2):
            stations["Truck%d" % i] = ("Kitchen/Trucks", lambda b=b, i=i: self.bay(b, i, "Kitchen/Trucks"))
        for w in s["workers"]:
            stations[w["kind"]] = ("Kitchen/Staff", lambda w=w: self.worker(w, "Kitchen/Staff"))
        tables = ["Table%d" % i for i in range(2, len(s["tables"]) + 1)]
        unknown = set(s["order"]) ^ (set(stations) | set(tables))
        if unknown or s["order"][0] != s["cookers"][0]["name"]:
            sys.exit("%s: the order must start with the first cooker and hold every station and table but the "
                     "first: %s" % (s["name"], sorted(unknown)))

        groups = {"Kitchen/Cookers": [], "Kitchen/DrinkMachines": [], "Kitchen/Trucks": [], "Kitchen/Staff": []}
        groups["Kitchen/Trucks"].append(self.bay(s["bays"][0], 1, "Kitchen/Trucks"))
        for key in s["order"]:
            if key in stations:
                parent, make = stations[key]
                groups[parent].append(make())
        self.first_cooker_station["children"].append(
            {"name": "TruckUpgradeEnabler", "components": [{"type": "UpgradeEnabler",
                                                            "upgradable": self.first_truck_upgrade}]})

        kitchen = {
            "name": "Kitchen",
            "children": [kitchen_floor]
            + [{"name": p.split("/")[1], "children": groups[p]} for p in
               ("Kitchen/Trucks", "Kitchen/Cookers", "Kitchen/DrinkMachines", "Kitchen/Staff")]
            + [{"name": "GarbageCan", "prefab": "Stations/GarbageCan", "position": pos(s["garbage"])}],
        }

        table_pads, table_refs = [], []
        for i, t in enumerate(s["tables"], start=1):
            pad = "Table%dPad" % i
            self.pads.append((pad, t["at"][0], t["at"][1], t["name"]))
            self.place(t["name"], t["prefab"], t["at"])
            path = "Dining/Tables/" + pad
            self.pad_paths["Table%d" % i] = path
            table_refs.append(path + "/" + t["name"])
            table_pads.append({
                "name": pad, "prefab": "Economy/UnlockArea", "position": pos(t["at"]),
                "components": [{"type": "UnlockArea", "cost": t["price"], "unlockedGO": "./" + t["name"],
                                "upgradeGroup": GROUP}],
                "children": [{"name": t["name"], "prefab": t["prefab"], "active": False}],
            })
        dining = {
            "name": "Dining",
            "children": [{"name": "Tables", "children": table_pads},
                         {"name": "Doormat", "position": [s["exit"].get("x", 0), 0.006, -depth / 2 + 0.8],
                          "components": [{"type": "MeshRenderer", "mesh": "Box", "size": [3, 0.01, 1.2],
                                          "material": "Awning", "castShadow": False}]}]
            + [plant(p["name"], p["at"], p["pot"]) for p in s["plants"]],
        }
        for obj in dining["children"][2:]:
            self.block(obj)
        props = decor(s)
        for obj in props["children"]:
            if obj.get("components"):
                self.block(obj)
                self.props.append(self.blockers[-1])

        self.place("the garbage can", "Stations/GarbageCan", s["garbage"])
        coins_at = s["coins"]["at"]
        coins = {
            "name": "StartCoins",
            "position": pos(coins_at),
            "components": [{"type": "CoinGroup"}],
            "children": [{"name": "Coin%d" % i, "prefab": "Items/Coin",
                          "position": [round(0.45 * (i % 6) - 1.125, 3), 0.05, round(0.45 * (i // 6), 3)],
                          "components": [{"type": "Coin", "value": s["coins"]["value"], "scatterSpeed": 0}]}
                         for i in range(s["coins"]["count"])],
        }

        exit_obj = exit_doors(s, walls, self, [o for g in groups.values() for o in g] + table_pads)
        level = {
            "type": "Level",
            "tables": table_refs,
            "trucks": self.truck_paths,
            "cookerParents": ["Kitchen/Cookers"],
            "drinkMachinesParents": ["Kitchen/DrinkMachines"],
            "garbageCans": ["Kitchen/GarbageCan"],
            "startCoins": "StartCoins",
            "playerSpawnPos": "PlayerSpawn",
            "customerSpawnPos": "CustomerSpawn",
            "maxOrderPerCustomerList": s["max_orders"],
            "maxCustomerPerTableList": s["max_customers"],
            "overrideFirstTable": False,
            "firstTableNumOrder": 1,
            "firstTableNumCustomer": 2,
            "levelText": "NameBoard/Canvas/Text",
            "levelStars": s["exit"]["stars"],
            "levelCompleteArea": "Exit",
            "mainPlayerUpgradable": "PlayerUpgrades/MainPlayerUpgradable",
            "mainPlayerUpgradable2": "PlayerUpgrades/MainPlayerUpgradable2",
            "tipsUpgradable": "PlayerUpgrades/TipsUpgradable",
        }
        return {
            "name": s["name"],
            "components": [level],
            # The group comes first: it hides its members before any of them starts.
            "children": [{"name": GROUP, "components": [{"type": "UpgradeGroup", "upgradeGOs": [
                self.pad_paths[key] for key in s["order"]]}]},
                         floor, walls, kitchen, dining, props, name_board(depth / 2 + 0.1), coins,
                         self.player_pads(),
                         camera_room(walls), exit_obj,
                         {"name": "PlayerSpawn", "position": pos(s["spawn"])},
                         self.booster_manager(),
                         {"name": "CustomerSpawn", "position": pos(s["customer_spawn"])}],
        }


EXIT_HALF_WIDTH = 1.4   # half the doorway of the exit in the south wall: two doors of 1.4
EXIT_DOOR_HEIGHT = 2.2
EXIT_PAD_DEPTH = 2.6    # the exit pad, this far inside from the wall's inner face


def exit_doors(s, walls, builder, built):
    """The level's exit: a doorway cut in the middle of the south wall, a pair of doors in it, the chain across
    them and the exit pad (Economy/LevelCompleteUnlockArea) in front, disarmed until the last thing in the
    level's order is bought (an UnlockEnabler put inside that thing's pad). The exit faces out of the restaurant
    (its forward points away from the dining room): the cook walks out that way at the end.
    Returns the exit object; the south wall in `walls` is replaced by its two halves."""
    width, depth = s["size"]
    hw, hd = width / 2, depth / 2
    x = s["exit"].get("x", 0)
    south = next(w for w in walls["children"] if w["name"] == "WallSouth")
    height = south["components"][0]["size"][1]
    i = walls["children"].index(south)
    west, east = round(x - EXIT_HALF_WIDTH + hw + 0.4, 3), round(hw + 0.4 - x - EXIT_HALF_WIDTH, 3)
    walls["children"][i:i + 1] = [
        box("WallSouthWest", (round(-hw - 0.4 + west / 2, 3), -hd - 0.2), [west, height, 0.4], south_material(south)),
        box("WallSouthEast", (round(hw + 0.4 - east / 2, 3), -hd - 0.2), [east, height, 0.4], south_material(south)),
    ]
    builder.pads.append(("ExitPad", x, -hd + EXIT_PAD_DEPTH, None))
    exit_pad = "Exit/ExitPad"

    def door(name, hinge_x, panel_x):
        return {"name": name, "position": [hinge_x, 0, 0], "children": [
            {"name": "Panel", "position": [panel_x, EXIT_DOOR_HEIGHT / 2, 0], "components": [
                {"type": "MeshRenderer", "mesh": "Box", "size": [EXIT_HALF_WIDTH - 0.05, EXIT_DOOR_HEIGHT, 0.12],
                 "material": "Wood"}]},
            {"name": "Handle", "position": [panel_x * 1.7, 1.05, -0.1], "components": [
                {"type": "MeshRenderer", "mesh": "Box", "size": [0.08, 0.3, 0.08], "material": "Metal"}]}]}

    frame = [box("PostWest", (-EXIT_HALF_WIDTH - 0.15, 0), [0.3, EXIT_DOOR_HEIGHT + 0.3, 0.5], "WoodDark",
                 collider=False),
             box("PostEast", (EXIT_HALF_WIDTH + 0.15, 0), [0.3, EXIT_DOOR_HEIGHT + 0.3, 0.5], "WoodDark",
                 collider=False),
             box("Lintel", (0, 0), [2 * EXIT_HALF_WIDTH + 0.6, 0.3, 0.5], "WoodDark", collider=False,
                 y=EXIT_DOOR_HEIGHT + 0.15)]
    # Seen from inside, the exit's own x runs the other way: its left door hangs on the world's west post.
    exit_obj = {
        "name": "Exit", "position": [x, 0, -hd - 0.2], "rotation": [0, 180, 0],
        "components": [{"type": "LevelCompleteArea", "leftDoor": "Exit/LeftDoor", "rightDoor": "Exit/RightDoor",
                        "chain": "Exit/Chain", "completeLevel": exit_pad + "/Completed", "unlockArea": exit_pad,
                        "starsCanvas": exit_pad + "/Visual/StarsCanvas", "arrowPos": exit_pad}],
        "children": frame + [
            door("LeftDoor", EXIT_HALF_WIDTH, -EXIT_HALF_WIDTH / 2),
            door("RightDoor", -EXIT_HALF_WIDTH, EXIT_HALF_WIDTH / 2),
            {"name": "Chain", "prefab": "Economy/Chain", "position": [0, 0, -0.45]},
            {"name": "ExitPad", "prefab": "Economy/LevelCompleteUnlockArea", "position": [0, 0, -(EXIT_PAD_DEPTH + 0.2)],
             "rotation": [0, 180, 0], "components": [{"type": "LevelCompleteUnlockArea", "cost": s["exit"]["price"]}]},
        ],
    }
    # The last thing in the order arms the exit, once bought: the enabler sits in what its pad guards.
    last_pad = builder.pad_paths[s["order"][-1]].split("/")[-1]
    pad = next(o for o in built if o["name"] == last_pad)
    enabler = {"name": "ExitEnabler", "components": [{"type": "UnlockEnabler", "unlockArea": exit_pad}]}
    pad["children"][0].setdefault("children", []).append(enabler)
    return exit_obj


def south_material(wall):
    return next(c["material"] for c in wall["components"] if c["type"] == "MeshRenderer")


# --- the three restaurants -----------------------------------------------

LEVELS = [
    {
        # The first restaurant: burgers, fries and slushies, four tables.
        "name": "Level1", "size": (16, 22), "kitchen_depth": 10,
        "bays": [{"at": (-5.2, 5.6), "rot": -90, "pad": (-1.6, -4.0)}],
        "cookers": [{"name": "BurgerCooker", "prefab": "Stations/BurgerCooker", "at": (-2.5, 7.0)},
                    {"name": "FriesCooker", "prefab": "Stations/FriesCooker", "at": (3.8, 7.0)}],
        "drinks": [{"name": "SlushieMachine", "prefab": "Stations/SlushieMachine", "at": (6.9, -5.6), "rot": 180,
                    "pad": (0, 3.2)}],
        "workers": [{"kind": "Unloader", "at": (-0.3, -3.0), "stand": (0, -1.9), "face": 180},
                    {"kind": "Waiter", "at": (6.8, 0.9), "stand": (-1.9, 0), "face": 270}],
        "order": ["BurgerCooker", "Table2", "SlushieMachine", "FriesCooker", "Table3", "Unloader", "Table4", "Waiter"],
        "tables": [{"name": "RoundTableWest", "prefab": "Tables/RoundTable", "at": (-4.2, -2.4), "price": 12},
                   {"name": "RoundTableEast", "prefab": "Tables/RoundTable", "at": (3.6, -2.4), "price": 25},
                   {"name": "BarTableWest", "prefab": "Tables/BarTable", "at": (-5.9, -8.5), "price": 45},
                   {"name": "BarTableEast", "prefab": "Tables/BarTable", "at": (2.6, -8.5), "price": 70}],
        "garbage": (-6.8, -4.9),
        # One plant: a west one beside the bar table would leave a pocket by the wall that a cook can wedge in.
        "plants": [{"name": "PlantEast", "at": (7.2, -10.2), "pot": "PlasticPurple"}],
        # Peach tiles and cream walls, a pantry shelf, a reading lamp and flower boxes.
        "look": {"floor": "FloorTiles", "kitchen": "FloorKitchen", "back_wall": "WallPaper", "walls": "Wall"},
        "props": [{"kind": "shelf", "name": "PantryShelf", "at": (7.6, 8.5), "size": (0.6, 2.0)},
                  {"kind": "lamp", "name": "LampEast", "at": (7.5, -2.4)},
                  {"kind": "wall_lamp", "name": "SconceEast", "at": (7.95, -6.8), "face": (-1, 0)},
                  {"kind": "picture", "name": "PictureEast", "at": (7.97, 2.6), "face": (-1, 0),
                   "material": "PlasticOrange"},
                  {"kind": "planter", "name": "FlowerBoxWest", "at": (-5.1, -11.2), "size": (3.6, 0.4)},
                  {"kind": "planter", "name": "FlowerBoxEast", "at": (4.6, -11.2), "size": (4.6, 0.4)}],
        "coins": {"at": (0, 0.6), "count": 11, "value": 2},
        # The only free floor by the kitchen's way in is where the starting coins lie: the tips pad (an offer, no
        # coins poured) goes there, the carry pads between the cookers.
        "player_pads": {"carry": (2.6, 5.7), "tips": (-0.2, 1.1)},
        "exit": {"price": 9000, "stars": 0, "x": -1.65},  # the exit pad's price; the stars the exit asks for
        "spawn": (0, -1), "customer_spawn": (0, -7.8),
        "max_orders": [2, 2, 3, 3], "max_customers": [2, 2, 3, 3],
    },
    {
        # The second restaurant, wider: two trucks, burgers, fries and pizza, slushies and coffee, five tables.
        "name": "Level2", "size": (24, 28), "kitchen_depth": 12,
        "bays": [{"at": (-9.2, 11.8), "rot": -90, "pad": (-0.4, -4.2)},
                 {"at": (-9.2, 3.4), "rot": -90, "pad": (-0.4, -4.2)}],
        "cookers": [{"name": "BurgerCooker", "prefab": "Stations/BurgerCooker", "at": (-4.2, 8.5)},
                    {"name": "FriesCooker", "prefab": "Stations/FriesCooker", "at": (2.0, 8.5)},
                    {"name": "PizzaCooker", "prefab": "Stations/PizzaCooker", "at": (7.8, 8.5)}],
        "drinks": [{"name": "SlushieMachine", "prefab": "Stations/SlushieMachine", "at": (10.9, -1.0), "rot": 180,
                    "pad": (0, 3.2)},
                   {"name": "CoffeeCupMachine", "prefab": "Stations/CoffeeCupMachine", "at": (10.9, -7.5),
                    "rot": 180, "pad": (0, 3.2)}],
        "workers": [{"kind": "Unloader", "at": (-2.0, 0.0), "stand": (0, -1.9), "face": 180},
                    {"kind": "Waiter", "at": (6.0, -0.5), "stand": (0, 1.9), "face": 180}],
        "order": ["BurgerCooker", "Table2", "SlushieMachine", "FriesCooker", "Table3", "Truck2", "PizzaCooker",
                  "Table4", "CoffeeCupMachine", "Unloader", "Table5", "Waiter"],
        "tables": [{"name": "RoundTable1", "prefab": "Tables/RoundTable", "at": (-8.5, -4.8), "price": 12},
                   {"name": "RoundTable2", "prefab": "Tables/RoundTable", "at": (-2.8, -4.8), "price": 25},
                   {"name": "RoundTable3", "prefab": "Tables/RoundTable", "at": (3.0, -4.8), "price": 40},
                   {"name": "BarTable1", "prefab": "Tables/BarTable", "at": (-7.5, -11.0), "price": 60},
                   {"name": "BarTable2", "prefab": "Tables/BarTable", "at": (5.0, -11.0), "price": 85}],
        "garbage": (-10.8, -7.6),
        "plants": [{"name": "PlantWest", "at": (-11.2, -13.2), "pot": "PlasticOrange"},
                   {"name": "PlantEast", "at": (11.2, -13.2), "pot": "PlasticPurple"},
                   {"name": "PlantMiddle", "at": (-11.2, -1.6), "pot": "PlasticPink"}],
        # A diner: wooden boards, blue-checked kitchen, blue and sand walls, a sideboard, lamps and pictures.
        "look": {"floor": "FloorWood", "kitchen": "FloorDiner", "back_wall": "WallBlue", "walls": "WallSand"},
        "props": [{"kind": "shelf", "name": "PantryShelf", "at": (11.6, 11.0), "size": (0.6, 3.0), "material": "WoodDark"},
                  {"kind": "counter", "name": "Sideboard", "at": (-11.5, -10.9), "size": (0.5, 1.5)},
                  {"kind": "lamp", "name": "LampSouth", "at": (-4.4, -13.45), "material": "PlasticBlue"},
                  {"kind": "wall_lamp", "name": "SconceMiddle", "at": (11.95, -3.9), "face": (-1, 0),
                   "material": "PlasticBlue"},
                  {"kind": "wall_lamp", "name": "SconceSouth", "at": (11.95, -12.4), "face": (-1, 0),
                   "material": "PlasticBlue"},
                  {"kind": "picture", "name": "PictureKitchen", "at": (11.97, 1.4), "face": (-1, 0), "width": 1.6,
                   "material": "PlasticRed"},
                  {"kind": "planter", "name": "FlowerBoxSouthWest", "at": (-7.0, -14.2), "size": (7.0, 0.4)},
                  {"kind": "planter", "name": "FlowerBoxSouthEast", "at": (7.0, -14.2), "size": (7.0, 0.4)}],
        "coins": {"at": (1.2, 0.6), "count": 11, "value": 2},
        # The carry pads off the way the starting coins go (the first cooker and table), so they are not spent there.
        "player_pads": {"carry": (10.0, 2.2), "tips": (-5.2, 0.2)},
        "exit": {"price": 9000, "stars": 1},  # the exit pad's price; the stars the exit asks for
        "spawn": (0, -1), "customer_spawn": (0, -10.2),
        "max_orders": [2, 2, 2, 3, 3], "max_customers": [2, 2, 3, 3, 3],
    },
    {
        # The third restaurant, the widest dining room: pizza, hotdogs and donuts, coffee, six tables.
        "name": "Level3", "size": (28, 28), "kitchen_depth": 12,
        "bays": [{"at": (-11.2, 11.8), "rot": -90, "pad": (-0.4, -4.2)},
                 {"at": (-11.2, 3.4), "rot": -90, "pad": (-0.4, -4.2)}],
        "cookers": [{"name": "PizzaCooker", "prefab": "Stations/PizzaCooker", "at": (-5.5, 8.5)},
                    {"name": "HotdogCooker", "prefab": "Stations/HotdogCooker", "at": (1.5, 8.5)},
                    {"name": "DonutCooker", "prefab": "Stations/DonutCooker", "at": (8.5, 8.5)}],
        "drinks": [{"name": "CoffeeCupMachine", "prefab": "Stations/CoffeeCupMachine", "at": (12.9, -1.0),
                    "rot": 180, "pad": (0, 3.2)}],
        "workers": [{"kind": "Unloader", "at": (-2.8, 0.5), "stand": (0, -1.9), "face": 180},
                    {"kind": "Waiter", "at": (4.2, 0.5), "stand": (0, -1.9), "face": 180}],
        "order": ["PizzaCooker", "Table2", "CoffeeCupMachine", "HotdogCooker", "Table3", "Truck2", "Unloader",
                  "Table4", "DonutCooker", "Table5", "Waiter", "Table6"],
        "tables": [{"name": "RoundTable1", "prefab": "Tables/RoundTable", "at": (-10.0, -4.8), "price": 12},
                   {"name": "RoundTable2", "prefab": "Tables/RoundTable", "at": (-4.0, -4.8), "price": 25},
                   {"name": "RoundTable3", "prefab": "Tables/RoundTable", "at": (2.0, -4.8), "price": 40},
                   {"name": "RoundTable4", "prefab": "Tables/RoundTable", "at": (8.0, -4.8), "price": 55},
                   {"name": "BarTable1", "prefab": "Tables/BarTable", "at": (-7.0, -11.0), "price": 75},
                   {"name": "BarTable2", "prefab": "Tables/BarTable", "at": (7.0, -11.0), "price": 100}],
        "garbage": (-12.8, -8.0),
        "plants": [{"name": "PlantWest", "at": (-13.2, -13.2), "pot": "PlasticOrange"},
                   {"name": "PlantEast", "at": (13.2, -13.2), "pot": "PlasticPurple"}],
        # A trattoria: terrazzo floor, white-tiled kitchen, terracotta and mint walls, lamps, a counter, shelves.
        "look": {"floor": "FloorTerrazzo", "kitchen": "WallTiles", "back_wall": "WallTerracotta", "walls": "WallMint"},
        "props": [{"kind": "shelf", "name": "PantryShelf", "at": (13.6, 11.0), "size": (0.6, 3.0)},
                  {"kind": "lamp", "name": "LampEast", "at": (13.3, -7.6), "material": "PlasticOrange"},
                  {"kind": "counter", "name": "Sideboard", "at": (13.5, -10.5), "size": (0.5, 2.0), "material": "Wood"},
                  {"kind": "lamp", "name": "LampWest", "at": (-13.3, -11.0), "material": "PlasticOrange"},
                  {"kind": "wall_lamp", "name": "SconceMiddle", "at": (13.95, -2.6), "face": (-1, 0),
                   "material": "PlasticOrange"},
                  {"kind": "picture", "name": "PictureKitchen", "at": (13.97, 1.6), "face": (-1, 0), "width": 1.6,
                   "material": "PlasticGreen"},
                  {"kind": "planter", "name": "FlowerBoxSouthWest", "at": (-8.0, -14.2), "size": (9.0, 0.4)},
                  {"kind": "planter", "name": "FlowerBoxSouthEast", "at": (8.0, -14.2), "size": (9.0, 0.4)},
                  {"kind": "planter", "name": "FlowerBoxWest", "at": (-14.2, -6.0), "size": (0.4, 6.0)}],
        "coins": {"at": (0.7, 0.6), "count": 11, "value": 2},
        "player_pads": {"carry": (-0.4, 6.6), "tips": (-6.0, 0.0)},  # the carry pads off the first purchases' way
        "exit": {"price": 30000, "stars": 1},  # the exit pad's price; the stars the exit asks for
        "spawn": (0, -1), "customer_spawn": (0, -10.2),
        "max_orders": [2, 2, 2, 3, 3, 3], "max_customers": [2, 2, 3, 3, 3, 3],
    },
]


def dumps(value, indent=""):
    """JSON with one entry per line, but any object or list that fits on one line of at most
    LINE characters (with its indent) written on one line."""
    flat = json.dumps(value, ensure_ascii=False)
    if len(indent) + len(flat) <= LINE or not isinstance(value, (dict, list)) or not value:
        return flat
    inner = indent + " "
    if isinstance(value, dict):
        items = ["%s%s: %s" % (inner, json.dumps(k, ensure_ascii=False), dumps(v, inner)) for k, v in value.items()]
        return "{\n" + ",\n".join(items) + "\n" + indent + "}"
    return "[\n" + ",\n".join(inner + dumps(v, inner) for v in value) + "\n" + indent + "]"


LINE = 120


def emit(path, shown, text, check):
    """Writes `text` to `path`; with `check`, writes nothing and tells whether the file already holds it."""
    if not check:
        with open(path, "w") as f:
            f.write(text)
        print("wrote", shown)
        return True
    try:
        with open(path) as f:
            if f.read() == text:
                return True
    except OSError:
        pass
    print("%s differs from what %s writes: run it and commit the result" % (
        shown, os.path.join("tools", "levels", "make_levels.py")), file=sys.stderr)
    return False


def main():
    check = "--check" in sys.argv[1:]
    out_dir = os.path.join(ROOT, "assets", "Levels")
    failed = False
    for layout in LEVELS:
        builder = LevelBuilder(layout)
        data = builder.build()
        faults = builder.check()
        for fault in faults:
            print("%s: %s" % (layout["name"], fault), file=sys.stderr)
        if faults:
            failed = True
            continue
        failed |= not emit(os.path.join(out_dir, layout["name"] + ".json"),
                           os.path.join("assets", "Levels", layout["name"] + ".json"), dumps(data) + "\n", check)
    kit_dir = os.path.join(ROOT, "assets", "prefabs", "Kits")
    if not check:
        os.makedirs(kit_dir, exist_ok=True)
    for name, data in sorted(KITS.items()):
        failed |= not emit(os.path.join(kit_dir, name + ".json"), os.path.join("assets", "prefabs", "Kits", name + ".json"),
                           dumps(data) + "\n", check)
    if failed:
        sys.exit(1)


if __name__ == "__main__":
    main()
