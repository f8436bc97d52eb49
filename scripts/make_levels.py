#!/usr/bin/env python3
"""Writes the campaign's level scenes 2..9 and the enemy templates they use.

    python3 scripts/make_levels.py    # rewrites content/scenes/level2..9.json,
                                      # content/templates/enemy_*.json (not enemy_robot.json)
                                      # and the bot test's tests/data/bot/walled_in_level.json

Every level is the player rig at the origin, an intro, a ground plate fenced at its edge and a
map of its own (streets, buildings and cover, raised ground with ramps, water), with enemy
robots of the three kinds standing their ground or walking patrol routes, enemy submarines in
the water (more of them level by level), and health pickups.
Level 1 is hand-made and stays as it is; its intro is reused here. The layouts are data below;
the script only expands them, so every run writes the same files.
It refuses a layout with an enemy within reach of the start (its engagement radius), outside
the fences or inside a building, or a submarine out of the water.
"""
import copy
import json
import math
import os
import sys

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..")
CONTENT = os.path.join(ROOT, "content")

ENGAGEMENT_RADIUS = 40.0
SUBMARINE_RADIUS = 45.0  # a submarine opens fire within this
SUBMARINE_DEPTH = 0.5
RIG = "level/TransformController/"
FORMS = [{"ref": "rig", "path": RIG + "Robot"},
         {"ref": "rig", "path": RIG + "submarine"},
         {"ref": "rig", "path": RIG + "robotShark"}]
ROBOT_HEALTH_BAR = RIG + "Robot/RobotCanvas/HealthBarBack/HealthBar"
PICKUP_SOUND = "level/sounds/pickup"


def load(path):
    with open(os.path.join(CONTENT, path)) as f:
        return json.load(f)


def write(path, data):
    with open(os.path.join(CONTENT, path), "w") as f:
        json.dump(data, f, indent=1)
        f.write("\n")


# ---------------------------------------------------------------- enemy templates

# The three robot kinds: Titan (the grey base template), Defender (slim, quick, blue) and
# Destroyer (broad, slow, dark red). Only looks and gait differ; every kind keeps the model
# "Robot 1" with the clips the battle behaviour plays, and the gun "Cubee".
KINDS = {
    "titan": {"template": "enemy_robot"},
    "defender": {"template": "enemy_defender", "speed": 4.5, "scale": [0.85, 1.12, 0.85],
                 "body": "#2f5d8a", "limbs": "#1c2f45", "visor": "#ffe27a"},
    "destroyer": {"template": "enemy_destroyer", "speed": 2.6, "scale": [1.35, 1.0, 1.3],
                  "body": "#7a2b25", "limbs": "#3a1714", "visor": "#ff7a3c"},
}


def recolour(model, body, limbs, visor):
    def visit(o, parent):
        for c in o.get("components", []):
            if c["type"] != "MeshRenderer":
                continue
            if o["name"] == "Visor":
                c["fields"]["color"] = visor
            elif o["name"] == "Chest" or (o["name"] == "Mesh" and parent.startswith("Leg")):
                c["fields"]["color"] = body
            else:
                c["fields"]["color"] = limbs
        for child in o.get("children", []):
            visit(child, o["name"])
    visit(model, "")


def kind_template(base, kind):
    look = KINDS[kind]
    t = copy.deepcopy(base)
    root = t["root"]
    model = next(c for c in root["children"] if c["name"] == "Robot 1")
    model["scale"] = look["scale"]
    recolour(model, look["body"], look["limbs"], look["visor"])
    for c in root["components"]:
        if c["type"] == "NavMeshAgent":
            c["fields"]["speed"] = look["speed"]
    t["comment"] = ("An enemy robot of the %s kind: the enemy_robot template with its own body "
                    "and gait (written by scripts/make_levels.py)." % kind.capitalize())
    return t


def patrol_template(base, kind):
    """A robot that walks the nearest patrol route until its sensors notice the Robot, then
    fights it (battle behaviour), and goes back to its round when the Robot is gone."""
    t = copy.deepcopy(base)
    root = t["root"]
    root["id"] = "actor"
    for c in root["components"]:
        if c["type"] == "BattleBehavior":
            c["enabled"] = False
        if c["type"] == "NavMeshAgent":
            c["fields"]["stoppingDistance"] = 0.3  # walk onto the route's nodes
    root["components"].append({
        "type": "SensorTriggeredBehaviorManager",
        "fields": {"normalBehavior": {"ref": "patrol"}, "triggeredBehavior": {"ref": "actor"},
                   "minSecondsInNormalState": 1, "minSecondsInTriggeredState": 6},
    })
    root["children"].append({
        "id": "patrol",
        "name": "Patrol",
        "components": [
            {"type": "SphereCollider", "fields": {"radius": 0.6, "center": [0, 1, 0],
                                                  "isTrigger": True}},
            {"type": "EnemyPatrolBehavior", "enabled": False,
             "fields": {"runSpeed": 4.5, "turningSpeed": 4,
                        "movementController": {"ref": "actor"}}},
        ],
        "children": [
            {"name": "Vision", "position": [0, 1.5, 0], "components": [
                {"type": "SphereCollider", "fields": {"radius": 30, "isTrigger": True}},
                {"type": "VisionConeSensor", "fields": {"fieldOfView": 120,
                                                        "targetTag": "Player"}}]},
            {"name": "Proximity", "position": [0, 1, 0], "components": [
                {"type": "SphereCollider", "fields": {"radius": 12, "isTrigger": True}},
                {"type": "ProximitySensor", "fields": {"targetTag": "Player"}}]},
        ],
    })
    t["comment"] = ("A patrolling enemy robot of the %s kind: walks the nearest patrol route, "
                    "fights the Robot once its sensors notice it (written by "
                    "scripts/make_levels.py)." % kind.capitalize())
    return t


def write_templates():
    base = load("templates/enemy_robot.json")
    names = {}
    for kind, look in KINDS.items():
        kt = base if kind == "titan" else kind_template(base, kind)
        if kind != "titan":
            write("templates/%s.json" % look["template"], kt)
        write("templates/enemy_%s_patrol.json" % kind, patrol_template(kt, kind))
        names[kind] = look["template"]
    return names


# ---------------------------------------------------------------- scene pieces


def building(name, pos, size, colour):
    """A block standing on the ground at `pos`, with a roof slab when it is tall."""
    o = solid(name, [pos[0], size[1] / 2.0, pos[1]], size, colour)
    if size[1] > 3.5:
        o["children"] = [{"name": "Roof", "position": [0, size[1] / 2.0 + 0.15, 0], "components": [
            {"type": "MeshRenderer", "fields": {"primitive": "box", "color": "#4a4a4a",
                                                 "size": [size[0] * 0.9, 0.3, size[2] * 0.9]}}]}]
    return o


def solid(name, pos, size, colour, rotation=None):
    """A box centred on its position (platforms, ramps, fences)."""
    o = {"name": name, "position": list(pos), "components": [
        {"type": "BoxCollider", "fields": {"size": size}},
        {"type": "MeshRenderer", "fields": {"primitive": "box", "color": colour, "size": size}}]}
    if rotation:
        o["rotation"] = rotation
    return o


def plane(name, pos, size, colour):
    return {"name": name, "position": [pos[0], 0.01 + pos[1], pos[2]], "components": [
        {"type": "MeshRenderer", "fields": {"primitive": "plane", "color": colour,
                                             "size": [size[0], 1, size[1]]}}]}


def ground(half, colour):
    return [
        {"name": "Ground", "position": [0, -0.5, 0], "components": [
            {"type": "BoxCollider", "fields": {"size": [2 * half, 1, 2 * half]}},
            {"type": "MeshRenderer", "fields": {"primitive": "box", "color": colour,
                                                 "size": [2 * half, 1, 2 * half]}}]},
        {"name": "NavMesh", "components": [
            {"type": "NavMeshSurface", "fields": {"size": [2 * half - 20, 2 * half - 20]}}]},
    ]


def fences(half, colour):
    h = 3
    e = half + 0.5
    return {"name": "Boundary", "children": [
        solid("Fence North", [0, h / 2, e], [2 * half + 2, h, 1], colour),
        solid("Fence South", [0, h / 2, -e], [2 * half + 2, h, 1], colour),
        solid("Fence East", [e, h / 2, 0], [1, h, 2 * half], colour),
        solid("Fence West", [-e, h / 2, 0], [1, h, 2 * half], colour),
    ]}


RAMP_DEGREES = 16.0
RAMP_WIDTH = 10.0


def platform(name, centre, size, height, ramp_side, colour):
    """Raised ground: a block `height` high with a ramp down on one side (n, s, e or w)."""
    cx, cz = centre
    w, d = size
    parts = [solid(name, [cx, height / 2.0, cz], [w, height, d], colour)]
    length = height / math.tan(math.radians(RAMP_DEGREES))
    run = math.hypot(length, height) + 0.8
    thick = 0.5
    # The slab's top face runs from the ground to the platform's top edge.
    drop = thick / 2.0 / math.cos(math.radians(RAMP_DEGREES))
    # Walls along the ramp's sides: the way up is the ramp's foot, never a climb over its edge.
    rail_h = height + 0.8
    if ramp_side in ("n", "s"):
        sign = 1 if ramp_side == "n" else -1
        z = cz + sign * (d / 2.0 + length / 2.0)
        parts.append(solid(name + " Ramp", [cx, height / 2.0 - drop, z], [RAMP_WIDTH, thick, run],
                           colour, rotation=[sign * RAMP_DEGREES, 0, 0]))
        for k, side in enumerate((-1, 1)):
            parts.append(solid("%s Ramp Wall %d" % (name, k + 1),
                               [cx + side * (RAMP_WIDTH / 2.0 + 0.25), rail_h / 2.0, z],
                               [0.5, rail_h, length], "#6f665a"))
    else:
        sign = 1 if ramp_side == "e" else -1
        x = cx + sign * (w / 2.0 + length / 2.0)
        parts.append(solid(name + " Ramp", [x, height / 2.0 - drop, cz], [run, thick, RAMP_WIDTH],
                           colour, rotation=[0, 0, -sign * RAMP_DEGREES]))
        for k, side in enumerate((-1, 1)):
            parts.append(solid("%s Ramp Wall %d" % (name, k + 1),
                               [x, rail_h / 2.0, cz + side * (RAMP_WIDTH / 2.0 + 0.25)],
                               [length, rail_h, 0.5], "#6f665a"))
    return parts


def water(centre, size, colour="#2f7fb5"):
    cx, cz = centre
    w, d = size
    return {
        "id": "water", "name": "Water", "position": [cx, 0, cz],
        "components": [
            {"type": "BoxCollider", "fields": {"size": [w, 8, d], "center": [0, 2, 0],
                                               "isTrigger": True}},
            {"type": "WaterTrigger", "fields": {
                "subtranbtn": [{"ref": "rig", "path": RIG + "Robot/RobotCanvas/SubmarineButton"},
                               {"ref": "rig",
                                "path": RIG + "robotShark/SharkCanvas/SubmarineButton"}],
                "sharktranbtn": [{"ref": "rig", "path": RIG + "Robot/RobotCanvas/SharkButton"},
                                 {"ref": "rig", "path": RIG + "submarine/CanvasSub/SharkButton"}],
                "bubbles": {"ref": "water_bubbles"}, "city": {"ref": "city"},
                "watersp": {"ref": "water"}, "splash": {"ref": "water_splash"}}},
            {"type": "AudioSource", "enabled": False,
             "fields": {"clip": "underwater", "loop": True, "playOnAwake": True}},
        ],
        "children": [
            {"name": "Surface", "position": [0, 0.03, 0], "components": [
                {"type": "MeshRenderer", "fields": {"primitive": "plane", "color": colour,
                                                     "size": [w, 1, d]}}]},
            {"id": "water_bubbles", "name": "Bubbles", "active": False, "position": [0, 1, 0],
             "components": [{"type": "MeshRenderer", "fields": {
                 "primitive": "sphere", "color": "#bfe9ff80", "radius": 0.6, "lit": False}}]},
            {"id": "water_splash", "name": "Splash", "components": [{"type": "AudioSource", "fields": {
                "clip": "water_splash", "loop": False, "playOnAwake": False}}]},
        ],
    }


def enemy(template, name, pos, height=0.0):
    x, z = pos
    yaw = math.degrees(math.atan2(-x, -z))  # facing the start
    return {"template": template, "name": name, "position": [x, height, z],
            "rotation": [0, round(yaw, 2), 0],
            "overrides": {"": {"components": {"EnemyScript": {"playerr": copy.deepcopy(FORMS)}}}}}


def submarine(name, pos):
    """An enemy submarine in the water; its root keeps the template's name, which the enemy
    behaviour knows it by, so the numbered name goes on a parent."""
    x, z = pos
    yaw = math.degrees(math.atan2(-x, -z))  # facing the start
    return {"name": name, "children": [{
        "template": "enemy_submarine", "position": [x, SUBMARINE_DEPTH, z],
        "rotation": [0, round(yaw, 2), 0],
        "overrides": {"": {"components": {"EnemyScript": {"playerr": copy.deepcopy(FORMS)}}}}}]}


def pickup(name, pos, height=1.0):
    return {"name": name, "position": [pos[0], height, pos[1]], "components": [
        {"type": "BoxCollider", "fields": {"size": [1.2, 1.2, 1.2], "isTrigger": True}},
        {"type": "MeshRenderer", "fields": {"primitive": "box", "color": "#4ee07a",
                                             "size": [0.8, 0.8, 0.8], "lit": False}},
        {"type": "Health", "fields": {"Healthbar": {"ref": "rig", "path": ROBOT_HEALTH_BAR},
                                      "pickupsound": {"ref": "rig", "path": PICKUP_SOUND}}}]}


def patrol_routes(routes):
    children = []
    for r, nodes in enumerate(routes):
        route = {"name": "Route %d" % (r + 1), "children": []}
        for n, (x, z) in enumerate(nodes):
            route["children"].append({
                "name": "Node %d" % (n + 1), "position": [x, 1, z],
                "components": [{"type": "SphereCollider",
                                "fields": {"radius": 1.5, "isTrigger": True}}],
                "children": [{"name": "Marker", "position": [0, -0.95, 0], "components": [
                    {"type": "MeshRenderer", "fields": {"primitive": "cylinder",
                                                         "color": "#f2c14e", "radius": 0.8,
                                                         "height": 0.1, "lit": False}}]}]})
        children.append(route)
    return {"name": "PatrolRoot", "components": [{"type": "PatrolRoot"}], "children": children}


def ui(amin, amax, pivot, pos, size):
    return {"type": "UiRect", "fields": {"anchorMin": amin, "anchorMax": amax, "pivot": pivot,
                                         "anchoredPosition": pos, "sizeDelta": size}}


def text(t, size, colour, bold=False):
    return {"type": "Text", "fields": {"text": t, "fontSize": size, "alignment": "Center",
                                       "color": colour, "bold": bold, "raycastTarget": False}}


WELCOME_LINES = {
    4: ["Well done!", "The harbour is next: robots hold the quays", "and walk the waterfront."],
    5: ["Well done!", "A river splits the town. Cross the bridges,",
        "watch the patrols and keep your health up."],
}


def welcome_panel(level):
    """The panel levels 4 and 5 show before their intro; its button starts the intro."""
    lines = WELCOME_LINES[level]
    return {"name": "WelcomeCanvas", "components": [
        {"type": "Canvas", "fields": {"sortOrder": 20, "referenceResolution": [1280, 720],
                                      "screenMatchMode": "Expand",
                                      "matchWidthOrHeight": 0.5}}],
        "children": [{"id": "welldone", "name": "WellDonePanel", "active": False, "components": [
            ui([0, 0], [1, 1], [0.5, 0.5], [0, 0], [0, 0]),
            {"type": "Image", "fields": {"color": "#00000080"}}],
            "children": [{"name": "Box", "components": [
                ui([0.5, 0.5], [0.5, 0.5], [0.5, 0.5], [0, 0], [640, 360]),
                {"type": "Image", "fields": {"picture": "ui/white.png", "color": "#22303ce8"}}],
                "children": [
                    {"name": "Title", "components": [
                        ui([0.5, 1], [0.5, 1], [0.5, 1], [0, -24], [600, 60]),
                        text(lines[0], 40, "#ffd166", True)]},
                    {"name": "Message 1", "components": [
                        ui([0.5, 0.5], [0.5, 0.5], [0.5, 0.5], [0, 40], [600, 34]),
                        text(lines[1], 24, "#e6e6e6")]},
                    {"name": "Message 2", "components": [
                        ui([0.5, 0.5], [0.5, 0.5], [0.5, 0.5], [0, 6], [600, 34]),
                        text(lines[2], 24, "#e6e6e6")]},
                    {"name": "GoButton", "components": [
                        ui([0.5, 0], [0.5, 0], [0.5, 0], [0, 36], [180, 80]),
                        {"type": "Image", "fields": {"picture": "ui/button.png",
                                                     "color": "#38d94a"}},
                        {"type": "Button", "fields": {"onClick": [
                            {"target": {"ref": "intro"}, "component": "LevelStartScript",
                             "op": "Welldonee"}]}}],
                        "children": [{"name": "Label", "components": [
                            ui([0, 0], [1, 1], [0.5, 0.5], [0, 0], [0, 0]),
                            text("GO", 24, "#1b1b1b")]}]},
                ]}]}]}


# ---------------------------------------------------------------- the levels
# Each level: ground colour and half size; streets (centre, size); buildings (centre,
# size x/height/z, colour); raised ground (centre, size, height, ramp side, colour); the water
# (centre, size); piers, bridges or an island; enemies (kind, "hold" or "patrol", x, z
# [, height]); enemy submarines in the water (x, z); patrol routes (nodes); health pickups.

PALETTE = ["#c9c2b8", "#8c9bab", "#b5523b", "#a89f91", "#7d8a6a", "#9e8a6b", "#6b8e9e",
           "#c2b280", "#d9a441", "#8f7b9c"]


def grid_buildings(xs, zs, size, keep_clear, seed):
    out = []
    for i, x in enumerate(xs):
        for j, z in enumerate(zs):
            if any(abs(x - cx) < r and abs(z - cz) < r for cx, cz, r in keep_clear):
                continue
            colour = PALETTE[(i * 7 + j * 3 + seed) % len(PALETTE)]
            height = 5 + ((i * 5 + j * 11 + seed) % 6) * 2.5
            out.append(((x, z), (size[0], height, size[1]), colour))
    return out


CONTAINERS = ["#3a6ea5", "#a53a3a", "#d9a441", "#3aa56e"]

LEVELS = {
    2: {
        "comment": "Level 2: a suburb of houses on a street grid, a pond in the east.",
        "half": 110, "ground": "#6a8a52",
        "streets": [((0, 0), (8, 200)), ((0, 0), (200, 8)), ((-45, 0), (6, 200)),
                    ((45, 0), (6, 200)), ((0, 50), (200, 6)), ((0, -50), (200, 6))],
        "buildings": grid_buildings([-70, -25, 25, 70], [-72, -25, 25, 72], (10, 9),
                                    [(0, 0, 10), (70, 25, 14)], 1)
        + [((-12, 14), (6, 4, 6), "#d9a441"), ((12, -14), (6, 3.5, 6), "#8f7b9c")],
        "water": ((75, 25), (24, 20)),
        "submarines": [(75, 25)],
        "enemies": [("titan", "hold", 0, 62), ("titan", "hold", 55, -55),
                    ("defender", "hold", -60, -5), ("titan", "hold", -48, 62),
                    ("defender", "hold", 48, 86)],
        "pickups": [(6, 30), (-30, -40), (40, 60)],
    },
    3: {
        "comment": "Level 3: a quarry: raised benches with ramps in open ground, sheds "
                   "for cover, a flooded pit in the north-west.",
        "half": 110, "ground": "#9a8b6a",
        "streets": [((0, 25), (6, 50)), ((35, 50), (70, 6))],
        "buildings": [((-20, -20), (6, 3, 14), "#7d7466"), ((22, -12), (10, 3, 4), "#7d7466"),
                      ((-50, 30), (4, 2, 12), "#7d7466"), ((60, -60), (12, 6, 10), "#a89f91")],
        "raised": [((0, 80), (40, 16), 2.0, "s", "#b3a27f"),
                   ((-75, -30), (24, 30), 2.5, "e", "#b3a27f"),
                   ((75, 10), (22, 26), 1.5, "w", "#b3a27f")],
        "water": ((-60, 70), (30, 24)),
        "submarines": [(-62, 72)],
        "enemies": [("titan", "hold", -6, 80, 2.0), ("defender", "hold", 10, 82, 2.0),
                    ("destroyer", "hold", -75, -30, 2.5), ("titan", "hold", 75, 10, 1.5),
                    ("defender", "patrol", 45, -45), ("titan", "hold", 35, 65),
                    ("titan", "hold", -20, -62)],
        "routes": [[(30, -30), (60, -30), (60, -75), (30, -75)]],
        "pickups": [(0, 50), (-45, -30), (50, 0)],
    },
    4: {
        "comment": "Level 4: a harbour: quays and warehouses along a basin in the south, "
                   "crates on the waterfront and two piers reaching into the water.",
        "half": 110, "ground": "#7a7a70",
        "streets": [((0, 10), (200, 10)), ((0, 40), (8, 60))],
        "buildings": [((-60, 40), (20, 10, 14), "#9e8a6b"), ((-25, 45), (14, 8, 12), "#b5523b"),
                      ((30, 45), (18, 12, 14), "#8c9bab"), ((70, 40), (16, 9, 12), "#c2b280"),
                      ((-72, -18), (4, 2.5, 8), CONTAINERS[0]),
                      ((-64, -18), (4, 2.5, 8), CONTAINERS[1]),
                      ((64, -16), (10, 2.5, 4), CONTAINERS[2]),
                      ((10, -14), (4, 2.5, 4), CONTAINERS[3])],
        "piers": [((-30, -40), (8, 30)), ((35, -40), (8, 30))],
        "water": ((0, -65), (200, 70)),
        "submarines": [(-65, -70), (70, -75)],
        "enemies": [("titan", "hold", -55, -8), ("defender", "hold", -48, -2),
                    ("defender", "hold", 60, -5), ("destroyer", "hold", 54, 2),
                    ("titan", "hold", 0, 62), ("defender", "hold", 8, 68),
                    ("destroyer", "hold", -8, 68), ("destroyer", "hold", -30, -48),
                    ("titan", "patrol", -80, 70), ("defender", "hold", 35, -48),
                    ("titan", "hold", 80, 70), ("destroyer", "hold", 45, 85)],
        "routes": [[(-90, 60), (-45, 60), (-45, 85), (-90, 85)]],
        "pickups": [(35, -20), (60, 60)],
    },
    5: {
        "comment": "Level 5: a river town: the river runs east to west across the map, two "
                   "bridges cross it, houses on both banks.",
        "half": 110, "ground": "#5f7f4a",
        "streets": [((-35, 0), (8, 200)), ((40, 0), (8, 200)), ((0, 40), (200, 6))],
        "buildings": grid_buildings([-75, -55, -10, 15, 65, 85], [40, 70, -55, -80], (9, 9),
                                    [(40, 40, 8), (-35, 40, 8)], 2),
        "bridges": [((-35, -15), (10, 26)), ((40, -15), (10, 26))],
        "water": ((0, -15), (200, 18)),
        "submarines": [(-75, -15), (80, -15)],
        "enemies": [("titan", "hold", 0, 56), ("defender", "hold", 8, 60),
                    ("destroyer", "hold", -8, 60), ("defender", "hold", -35, -48),
                    ("titan", "hold", -28, -53), ("titan", "hold", 40, -48),
                    ("destroyer", "hold", 47, -53), ("defender", "patrol", -80, 20),
                    ("destroyer", "hold", 75, 55), ("defender", "hold", 69, 60),
                    ("titan", "hold", -65, -66), ("destroyer", "hold", -65, -72),
                    ("defender", "patrol", 80, -40), ("titan", "hold", 5, -68),
                    ("defender", "hold", 11, -72), ("destroyer", "hold", -80, 85),
                    ("titan", "hold", -86, 80)],
        "routes": [[(-95, 25), (-55, 25), (-55, 55), (-95, 55)],
                   [(60, -35), (95, -35), (95, -65), (60, -65)]],
        "pickups": [(-35, 20), (40, 20)],
    },
    6: {
        "comment": "Level 6: an industrial yard: long sheds, rows of containers for cover, "
                   "a loading dock up a ramp and a cooling pond.",
        "half": 115, "ground": "#6f6a60",
        "streets": [((0, 0), (10, 220)), ((0, -30), (220, 10)), ((0, 45), (220, 10))],
        "buildings": [((-55, 10), (40, 12, 16), "#8c9bab"), ((55, 12), (40, 14, 16), "#a89f91"),
                      ((-60, -75), (30, 10, 20), "#7d8a6a"), ((60, -75), (26, 10, 20), "#9e8a6b")]
        + [((-30 + 9 * i, 78), (7, 3, 3), c) for i, c in enumerate(CONTAINERS)]
        + [((22, -50 - 9 * i), (3, 3, 7), c) for i, c in enumerate(CONTAINERS[:3])],
        "raised": [((-80, 80), (30, 20), 2.0, "e", "#8a8a80")],
        "water": ((85, 85), (40, 36)),
        "submarines": [(76, 78), (95, 96)],
        "enemies": [("titan", "hold", 0, 62), ("defender", "hold", 10, 56),
                    ("destroyer", "hold", -8, 66), ("destroyer", "hold", 25, 66),
                    ("defender", "hold", -72, 80, 2.0), ("titan", "hold", 60, -45),
                    ("titan", "hold", 66, -39), ("destroyer", "hold", -60, -45),
                    ("defender", "hold", -66, -39), ("defender", "patrol", 0, -90),
                    ("titan", "hold", -92, 20), ("titan", "hold", -86, 26),
                    ("titan", "hold", 92, -10), ("destroyer", "hold", 86, -4),
                    ("defender", "hold", 98, -16),
                    ("destroyer", "hold", 40, -100), ("defender", "hold", -92, -90),
                    ("titan", "hold", -85, -97), ("destroyer", "hold", -98, -83)],
        "routes": [[(-30, -95), (30, -95), (30, -105), (-30, -105)]],
        "pickups": [(-40, 60)],
    },
    7: {
        "comment": "Level 7: downtown: a dense grid of towers, streets between them and a "
                   "reservoir on the east side.",
        "half": 110, "ground": "#5a5a5a",
        "streets": [((x, 0), (8, 200)) for x in (-60, -20, 20, 60)]
        + [((0, z), (200, 8)) for z in (-60, -20, 20, 60)],
        "buildings": grid_buildings([-80, -40, 40, 80], [-80, -40, 40, 80], (14, 14), [], 3)
        + grid_buildings([-40, 40], [0], (12, 12), [], 5),
        "water": ((85, 0), (20, 34)),
        "submarines": [(84, -8), (86, 9)],
        "enemies": [("titan", "hold", 0, 50), ("titan", "hold", 8, 58),
                    ("destroyer", "hold", -8, 56), ("defender", "hold", 2, 64),
                    ("defender", "hold", 60, 0), ("titan", "hold", 66, 6),
                    ("destroyer", "hold", 54, -6), ("destroyer", "hold", -60, -5),
                    ("titan", "hold", -60, -12), ("defender", "hold", -60, 2),
                    ("defender", "patrol", 20, -70), ("titan", "hold", 60, 60),
                    ("defender", "hold", 66, 60), ("destroyer", "hold", 60, 66),
                    ("destroyer", "hold", -60, 60), ("titan", "hold", -66, 60),
                    ("defender", "hold", -60, 66), ("titan", "hold", 60, -60),
                    ("destroyer", "hold", 66, -60), ("defender", "patrol", -20, -80),
                    ("defender", "hold", 54, -60), ("titan", "hold", -60, -60),
                    ("defender", "hold", -66, -60), ("titan", "hold", -54, -60)],
        "routes": [[(10, -60), (30, -60), (30, -98), (10, -98)],
                   [(-10, -98), (-30, -98), (-30, -60), (-10, -60)]],
        "pickups": [(20, 20), (-20, -20)],
    },
    8: {
        "comment": "Level 8: a fortress: outer walls with wide gates round a raised keep with "
                   "a ramp, guards inside the walls and patrols outside them.",
        "half": 115, "ground": "#6d7d55",
        "streets": [((0, 35), (10, 70))],
        "buildings": [((-37, 75), (46, 5, 2.5), "#8a857c"), ((37, 75), (46, 5, 2.5), "#8a857c"),
                      ((-80, 25), (2.5, 5, 80), "#8a857c"), ((80, 25), (2.5, 5, 80), "#8a857c"),
                      ((-30, 45), (8, 7, 8), "#9e8a6b"), ((30, 45), (8, 7, 8), "#9e8a6b"),
                      ((-85, -70), (14, 8, 10), "#b5523b"), ((85, -70), (14, 8, 10), "#c2b280")],
        "raised": [((0, 50), (24, 16), 2.5, "s", "#9a9a8a")],
        "water": ((-95, 85), (30, 40)),
        "submarines": [(-100, 72), (-88, 86), (-100, 100)],
        "enemies": [("titan", "hold", -10, 62), ("destroyer", "hold", 0, 52, 2.5),
                    ("defender", "hold", 10, 62), ("titan", "hold", -50, 20),
                    ("titan", "hold", 50, 20), ("defender", "patrol", 0, -60),
                    ("destroyer", "hold", -85, -50), ("destroyer", "hold", 85, -50),
                    ("defender", "patrol", 95, 60), ("titan", "hold", -55, 62),
                    ("titan", "hold", 55, 62), ("defender", "hold", 0, 100),
                    ("defender", "hold", -50, 26), ("destroyer", "hold", -44, 20),
                    ("defender", "hold", 50, 26), ("destroyer", "hold", 44, 20),
                    ("titan", "hold", -85, -56), ("defender", "hold", -79, -50),
                    ("titan", "hold", 85, -56), ("defender", "hold", 79, -50),
                    ("defender", "hold", -55, 56), ("defender", "hold", 55, 56),
                    ("titan", "hold", -6, 100), ("destroyer", "hold", 6, 100)],
        "routes": [[(-40, -55), (40, -55), (40, -70), (-40, -70)],
                   [(90, 45), (105, 45), (105, 95), (90, 95)]],
        "pickups": [(0, -15), (0, 30), (-75, -35)],
    },
    9: {
        "comment": "Level 9: the lakeside base: a wide lake in the north with an island, a "
                   "radar hill, hangars and every kind of robot in mixed groups.",
        "half": 120, "ground": "#58744a",
        "streets": [((0, -20), (220, 10)), ((-30, -60), (8, 80)), ((50, -60), (8, 80))],
        "buildings": [((-70, -42), (24, 10, 18), "#8c9bab"), ((75, -38), (22, 12, 18), "#a89f91"),
                      ((-10, -90), (18, 8, 14), "#7d8a6a"), ((20, 20), (6, 3, 6), "#d9a441"),
                      ((-20, 25), (4, 3, 10), "#8f7b9c")],
        "raised": [((85, 50), (30, 24), 3.0, "s", "#7d8f5c")],
        "water": ((-40, 80), (110, 50)),
        "submarines": [(-80, 68), (-10, 96), (-62, 98), (2, 66)],
        "island": ((-40, 82), (20, 14)),
        "enemies": [("titan", "hold", 0, 52), ("defender", "hold", 8, 58),
                    ("destroyer", "hold", 80, 52, 3.0), ("defender", "hold", 90, 56, 3.0),
                    ("titan", "hold", -70, -10), ("destroyer", "hold", -62, -16),
                    ("defender", "patrol", 75, -75), ("titan", "hold", 90, -10),
                    ("destroyer", "hold", -10, -65), ("titan", "patrol", -80, -85),
                    ("defender", "hold", -100, 20), ("destroyer", "hold", 100, 100),
                    ("titan", "hold", 105, -50), ("destroyer", "hold", -8, 58),
                    ("defender", "hold", 0, 64), ("titan", "hold", -70, -22),
                    ("defender", "hold", -78, -16), ("destroyer", "hold", 96, -4),
                    ("defender", "hold", 84, -16), ("titan", "hold", -4, -72),
                    ("defender", "hold", -16, -72), ("titan", "hold", -100, 26),
                    ("destroyer", "hold", -94, 14), ("defender", "hold", 100, -44)],
        "routes": [[(55, -65), (100, -65), (100, -100), (55, -100)],
                   [(-100, -70), (-60, -70), (-60, -105), (-100, -105)]],
        "pickups": [(0, 25), (-40, -30), (40, -40), (60, 30), (0, -55)],
    },
}


# A level the bot cannot finish, for its test: one robot in the open and one in a pen whose
# walls close all round it (the navigation mesh does not reach in).
WALLED_IN = {
    "comment": "A test level: one enemy robot in the open, one walled in where no path leads.",
    "half": 60, "ground": "#6a8a52",
    "streets": [((0, 0), (8, 100))],
    "buildings": [((0, 57), (16, 4, 1), "#8a857c"), ((0, 43), (16, 4, 1), "#8a857c"),
                  ((8, 50), (1, 4, 15), "#8a857c"), ((-8, 50), (1, 4, 15), "#8a857c")],
    "water": ((40, -40), (12, 12)),
    "enemies": [("titan", "hold", 0, 50), ("titan", "hold", 0, -48)],
    "pickups": [],
}
WALLED_IN_PATH = os.path.join(ROOT, "tests", "data", "bot", "walled_in_level.json")


def build_level(n, layout, kinds, level1):
    half = layout["half"]
    objects = ground(half, layout["ground"])
    objects.append({"name": "Streets", "children": [
        plane("Street %d" % (i + 1), (c[0], 0, c[1]), s, "#3b3f45")
        for i, (c, s) in enumerate(layout["streets"])]})
    city = {"id": "city", "name": "city", "children": []}
    for i, (c, size, colour) in enumerate(layout["buildings"]):
        city["children"].append(building("Building %d" % (i + 1), c, list(size), colour))
    for i, (c, size, height, side, colour) in enumerate(layout.get("raised", [])):
        city["children"].extend(platform("Raised %d" % (i + 1), c, size, height, side, colour))
    for i, (c, size) in enumerate(layout.get("piers", [])):
        city["children"].append(solid("Pier %d" % (i + 1), [c[0], 0.2, c[1]],
                                      [size[0], 0.4, size[1]], "#8a6a48"))
    for i, (c, size) in enumerate(layout.get("bridges", [])):
        city["children"].append(solid("Bridge %d" % (i + 1), [c[0], 0.15, c[1]],
                                      [size[0], 0.3, size[1]], "#9a8a70"))
    if "island" in layout:
        c, size = layout["island"]
        city["children"].append(solid("Island", [c[0], 0.3, c[1]], [size[0], 0.6, size[1]],
                                      "#8a9a5a"))
    objects.append(city)
    objects.append(fences(half, "#8a857c"))
    objects.append(water(*layout["water"]))
    if layout.get("routes"):
        objects.append(patrol_routes(layout["routes"]))
    counts = {}
    for e in layout["enemies"]:
        kind, role, x, z = e[:4]
        height = e[4] if len(e) > 4 else 0.0
        template = kinds[kind] if role == "hold" else "enemy_%s_patrol" % kind
        prefix = "Enemy" if role == "hold" else "Patrol"
        counts[prefix + kind] = counts.get(prefix + kind, 0) + 1
        objects.append(enemy(template, "%s%s %d" % (prefix, kind.capitalize(),
                                                      counts[prefix + kind]),
                             (x, z), height=height))
    for i, pos in enumerate(layout.get("submarines", [])):
        objects.append(submarine("Enemy Submarine %d" % (i + 1), pos))
    intro = copy.deepcopy(next(o for o in level1["objects"] if o.get("name") == "LevelStart"))
    if n in WELCOME_LINES:
        intro["components"][0]["fields"]["welldonepanel"] = {"ref": "welldone"}
        objects.append(welcome_panel(n))
    objects.append(intro)
    for i, (x, z) in enumerate(layout["pickups"]):
        objects.append(pickup("HealthPickup %d" % (i + 1), (x, z)))
    objects.append({"template": "player_rig", "id": "rig", "position": [0, 0, 0],
                    "overrides": {"level": {"active": False}}})
    return {"comment": layout["comment"] + " Written by scripts/make_levels.py.",
            "objects": objects}


def check(n, layout):
    problems = []
    half = layout["half"]
    for e in layout["enemies"]:
        x, z = e[2], e[3]
        if math.hypot(x, z) <= ENGAGEMENT_RADIUS + 5:
            problems.append("level %d: enemy at (%g, %g) is within reach of the start" % (n, x, z))
        if abs(x) > half - 5 or abs(z) > half - 5:
            problems.append("level %d: enemy at (%g, %g) is outside the fences" % (n, x, z))
        for (c, size, _colour) in layout["buildings"]:
            if abs(x - c[0]) < size[0] / 2 + 1.5 and abs(z - c[1]) < size[2] / 2 + 1.5:
                problems.append("level %d: enemy at (%g, %g) stands in a building" % (n, x, z))
    (wx, wz), (ww, wd) = layout["water"]
    for x, z in layout.get("submarines", []):
        if math.hypot(x, z) <= SUBMARINE_RADIUS + 5:
            problems.append("level %d: submarine at (%g, %g) is within reach of the start"
                            % (n, x, z))
        if abs(x - wx) > ww / 2 - 3 or abs(z - wz) > wd / 2 - 3:
            problems.append("level %d: submarine at (%g, %g) is not in the water" % (n, x, z))
    for (c, size, _colour) in layout["buildings"]:
        if abs(c[0]) < size[0] / 2 + 3 and abs(c[1]) < size[2] / 2 + 3:
            problems.append("level %d: a building covers the start" % n)
    return problems


def main():
    kinds = write_templates()
    level1 = load("scenes/level1.json")
    problems = []
    for n, layout in sorted(LEVELS.items()):
        problems += check(n, layout)
        write("scenes/level%d.json" % n, build_level(n, layout, kinds, level1))
    problems += check(0, WALLED_IN)
    os.makedirs(os.path.dirname(WALLED_IN_PATH), exist_ok=True)
    with open(WALLED_IN_PATH, "w") as f:
        json.dump(build_level(0, WALLED_IN, kinds, level1), f, indent=1)
        f.write("\n")
    if problems:
        print("\n".join(problems), file=sys.stderr)
        return 1
    print("wrote levels %s" % ", ".join(str(n) for n in sorted(LEVELS)))
    return 0


if __name__ == "__main__":
    sys.exit(main())
