"""The three robot bodies (titan, defender, destroyer) as jointed machines of rigid parts.

Each body has the joints the game's rigs animate: Chest (with Head, its Visor, and the arms
ArmL and ArmR hinged at the shoulders), Pelvis, and the legs LegL and LegR hinged at the
hips. An arm's or leg's shapes hang from a node "<joint>_Mesh" 0.4 below the hinge, where the
rigs keep them. All three share the palette; the scenes tint the paint per robot kind.

    blender -b --python tools/blender/robots.py
"""
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import common as c  # noqa: E402

KINDS = {
    # bulk: how much armour sits on the frame; spikes: the destroyer's; round: the defender's.
    "titan": {"bulk": 1.12, "bevel": 0.03, "spikes": False, "round": False},
    "defender": {"bulk": 1.0, "bevel": 0.06, "spikes": False, "round": True},
    "destroyer": {"bulk": 0.95, "bevel": 0.02, "spikes": True, "round": False},
}


def limb(name, upper_width, lower_width, is_leg, kind):
    """An arm or a leg in its mesh node's frame: the hinge is at y = +0.4, the end at -0.4."""
    k = KINDS[kind]
    b = k["bevel"]
    shapes = [
        c.cylinder(upper_width * 0.42, upper_width * 1.1, at=(0, 0.4, 0), axis="x", mat="joint"),
        c.box((upper_width * 0.9, 0.36, upper_width * 0.9), at=(0, 0.2, 0), mat="trim", bevel=b),
        c.cylinder(lower_width * 0.36, lower_width * 1.05, at=(0, 0.0, 0), axis="x", mat="joint"),
        c.box((lower_width, 0.38, lower_width), at=(0, -0.2, 0), mat="paint", bevel=b),
    ]
    if is_leg:
        # The foot reaches forward; a toe cap in trim.
        shapes.append(c.box((lower_width * 1.1, 0.1, lower_width * 1.6), at=(0, -0.38, 0.07),
                            mat="joint", bevel=b))
        shapes.append(c.box((lower_width * 1.0, 0.06, 0.08), at=(0, -0.36, 0.26), mat="trim", bevel=0.01))
        # Knee guard.
        shapes.append(c.box((lower_width * 0.7, 0.14, 0.06), at=(0, -0.02, lower_width * 0.55),
                            mat="paint", bevel=0.01))
    else:
        # Fist and a shoulder pad over the hinge.
        shapes.append(c.box((lower_width * 1.05, 0.12, lower_width * 1.05), at=(0, -0.43, 0),
                            mat="joint", bevel=b))
        pad = 0.34 * k["bulk"]
        shapes.append(c.box((pad * 0.8, pad * 0.45, pad), at=(0, 0.46, 0), mat="paint",
                            bevel=b * 1.5))
        if k["spikes"]:
            shapes.append(c.cone(0.05, 0.18, at=(0, 0.62, 0), axis="y", mat="steel", sides=6))
        if k["round"] and name == "ArmL_Mesh":
            # The defender's shield on its left forearm.
            shapes.append(c.box((0.06, 0.5, 0.34), at=(-0.12, -0.18, 0.02), mat="trim", bevel=0.03))
    return shapes


def build(kind):
    c.reset()
    k = KINDS[kind]
    bulk = k["bulk"]
    b = k["bevel"]
    chest = c.node("Chest", [
        c.box((0.78 * bulk, 0.56, 0.44 * bulk), at=(0, 0.14, 0), mat="paint", bevel=b * 1.5),
        c.box((0.54, 0.32, 0.36), at=(0, -0.28, 0), mat="joint", bevel=b),
        c.box((0.5 * bulk, 0.3, 0.06), at=(0, 0.2, 0.23 * bulk), mat="trim", bevel=0.02),
        c.cylinder(0.08, 0.05, at=(0, 0.18, 0.27 * bulk), axis="z", mat="glow", sides=8),
        c.box((0.5, 0.44, 0.16), at=(0, 0.12, -0.28 * bulk), mat="joint", bevel=b),
        c.cylinder(0.05, 0.2, at=(0.16, 0.36, -0.3 * bulk), axis="y", mat="lamp", sides=6),
        c.cylinder(0.05, 0.2, at=(-0.16, 0.36, -0.3 * bulk), axis="y", mat="lamp", sides=6),
        c.cylinder(0.1, 0.12, at=(0, 0.45, 0), axis="y", mat="joint", sides=8),
    ], position=(0, 1.35, 0))

    head_shapes = [c.box((0.4, 0.36, 0.4), at=(0, 0, 0), mat="paint", bevel=b * 1.6)]
    if k["round"]:
        head_shapes.append(c.cylinder(0.2, 0.1, at=(0, 0.2, 0), axis="y", mat="trim", sides=12))
    if k["spikes"]:
        head_shapes.append(c.cone(0.04, 0.22, at=(0.14, 0.26, -0.05), axis="y", mat="steel", sides=5))
        head_shapes.append(c.cone(0.04, 0.22, at=(-0.14, 0.26, -0.05), axis="y", mat="steel", sides=5))
    else:
        head_shapes.append(c.cylinder(0.012, 0.3, at=(0.14, 0.3, -0.1), axis="y", mat="steel", sides=4))
    head_shapes.append(c.box((0.42, 0.08, 0.3), at=(0, -0.1, -0.02), mat="joint", bevel=0.01))
    head = c.node("Head", head_shapes, position=(0, 0.72, 0), parent=chest)
    c.node("Visor", [c.box((0.32, 0.1, 0.05), mat="glow", bevel=0.01)], position=(0, 0.04, 0.22),
           parent=head)

    for side, x in (("L", -0.55), ("R", 0.55)):
        arm = c.node("Arm" + side, position=(x, 0.35, 0), parent=chest)
        c.node("Arm%s_Mesh" % side, limb("Arm%s_Mesh" % side, 0.24 * bulk, 0.22 * bulk, False, kind),
               position=(0, -0.4, 0), parent=arm)

    c.node("Pelvis", [
        c.box((0.6, 0.22, 0.4), mat="joint", bevel=b),
        c.box((0.3, 0.16, 0.08), at=(0, -0.02, 0.2), mat="trim", bevel=0.02),
    ], position=(0, 0.85, 0))
    for side, x in (("L", -0.2), ("R", 0.2)):
        leg = c.node("Leg" + side, position=(x, 0.8, 0))
        c.node("Leg%s_Mesh" % side, limb("Leg%s_Mesh" % side, 0.28 * bulk, 0.26 * bulk, True, kind),
               position=(0, -0.4, 0), parent=leg)
    c.export(kind)


def main():
    kinds = c.args() or list(KINDS)
    for kind in kinds:
        build(kind)


main()
