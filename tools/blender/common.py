"""Helpers shared by the asset scripts: an empty scene, bevelled low-poly shapes placed in the
game's own frame, the palette's materials, and the glTF export.

The game's frame is y up, +z forward, +x right. Blender's is z up; its glTF exporter turns
Blender's -y into the file's front and the game mirrors x on loading, so a point (x, y, z) of
the game is (-x, -z, y) in Blender. Every position and size below is given in the game's frame.
"""
import math
import os
import sys

import bpy

CONTENT_MODELS = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "content", "models")

# The palette: light paint is tinted by the scene's colour for each robot kind; the others keep
# their colour. Values are display colours (as in the scene files).
PALETTE = {
    "paint": ((0.96, 0.96, 0.96), 0.55, None),
    "trim": ((0.62, 0.62, 0.64), 0.45, None),
    "joint": ((0.30, 0.31, 0.33), 0.6, None),
    "steel": ((0.52, 0.55, 0.58), 0.3, None),
    "rubber": ((0.12, 0.12, 0.13), 0.9, None),
    "glow": ((0.50, 0.90, 1.00), 0.4, (0.50, 0.90, 1.00)),
    "lamp": ((1.00, 0.85, 0.45), 0.4, (1.00, 0.80, 0.35)),
    "muzzle": ((1.00, 0.55, 0.20), 0.4, (1.00, 0.45, 0.10)),
    "bark": ((0.42, 0.30, 0.20), 0.95, None),
    "leaf": ((0.30, 0.55, 0.25), 0.9, None),
    "rock": ((0.55, 0.54, 0.52), 0.95, None),
    "wood": ((0.66, 0.48, 0.30), 0.85, None),
    "glass": ((0.55, 0.70, 0.80), 0.15, None),
}


def game_to_blender(p):
    x, y, z = p
    return (-x, -z, y)


def reset():
    bpy.ops.wm.read_factory_settings(use_empty=True)


def linear(c):
    return tuple(v ** 2.2 for v in c)


def material(name):
    existing = bpy.data.materials.get(name)
    if existing is not None:
        return existing
    colour, roughness, emission = PALETTE[name]
    m = bpy.data.materials.new(name)
    m.use_nodes = True
    bsdf = m.node_tree.nodes["Principled BSDF"]
    bsdf.inputs["Base Color"].default_value = (*linear(colour), 1.0)
    bsdf.inputs["Roughness"].default_value = roughness
    bsdf.inputs["Metallic"].default_value = 0.0
    if emission is not None:
        bsdf.inputs["Emission"].default_value = (*linear(emission), 1.0)
        bsdf.inputs["Emission Strength"].default_value = 1.0
    return m


def _finish(obj, mat, bevel):
    obj.data.materials.append(material(mat))
    if bevel > 0.0:
        mod = obj.modifiers.new("bevel", "BEVEL")
        mod.width = bevel
        mod.segments = 1
        mod.limit_method = "ANGLE"
    return obj


def box(size, at=(0, 0, 0), mat="paint", bevel=0.03):
    """A bevelled box of `size` (game axes) centred at `at`."""
    sx, sy, sz = size
    bpy.ops.mesh.primitive_cube_add(size=1.0)
    obj = bpy.context.active_object
    obj.scale = (sx, sz, sy)
    obj.location = game_to_blender(at)
    bpy.ops.object.transform_apply(location=False, rotation=False, scale=True)
    return _finish(obj, mat, min(bevel, 0.45 * min(size)))


def _along(obj, axis):
    # Blender's cylinders and cones run along its z, which is the game's y.
    if axis == "x":
        obj.rotation_euler = (0.0, math.radians(90), 0.0)
    elif axis == "z":
        obj.rotation_euler = (math.radians(90), 0.0, 0.0)
    elif axis == "-y":
        obj.rotation_euler = (math.radians(180), 0.0, 0.0)
    elif axis == "-z":
        obj.rotation_euler = (math.radians(-90), 0.0, 0.0)


def cylinder(radius, length, at=(0, 0, 0), axis="y", mat="joint", sides=10, bevel=0.0):
    """A cylinder along a game axis ("x", "y" or "z") centred at `at`."""
    bpy.ops.mesh.primitive_cylinder_add(vertices=sides, radius=radius, depth=length)
    obj = bpy.context.active_object
    _along(obj, axis)
    obj.location = game_to_blender(at)
    return _finish(obj, mat, bevel)


def cone(radius, length, at=(0, 0, 0), axis="y", mat="leaf", sides=8, tip=0.0):
    """A cone pointing along a game axis ("y", "-y", "z", "-z", "x")."""
    bpy.ops.mesh.primitive_cone_add(vertices=sides, radius1=radius, radius2=tip, depth=length)
    obj = bpy.context.active_object
    _along(obj, axis)
    obj.location = game_to_blender(at)
    return _finish(obj, mat, 0.0)


def blob(radius, at=(0, 0, 0), mat="rock", scale=(1, 1, 1), subdivisions=1):
    """A faceted ball (rocks, tree crowns)."""
    bpy.ops.mesh.primitive_ico_sphere_add(subdivisions=subdivisions, radius=radius)
    obj = bpy.context.active_object
    sx, sy, sz = scale
    obj.scale = (sx, sz, sy)
    obj.location = game_to_blender(at)
    bpy.ops.object.transform_apply(location=False, rotation=False, scale=True)
    return _finish(obj, mat, 0.0)


def node(name, shapes=(), position=(0, 0, 0), parent=None):
    """A node of the model at `position` in its parent's frame, its mesh joined from `shapes`
    (made round the origin, in the node's own frame); an empty without shapes."""
    shapes = list(shapes)
    if shapes:
        bpy.ops.object.select_all(action="DESELECT")
        for s in shapes:
            bpy.context.view_layer.objects.active = s
            for mod in list(s.modifiers):
                bpy.ops.object.modifier_apply(modifier=mod.name)
            s.select_set(True)
        bpy.context.view_layer.objects.active = shapes[0]
        if len(shapes) > 1:
            bpy.ops.object.join()
        obj = bpy.context.active_object
        bpy.ops.object.transform_apply(location=True, rotation=True, scale=True)
        for poly in obj.data.polygons:
            poly.use_smooth = False
        obj.data.name = name
    else:
        obj = bpy.data.objects.new(name, None)
        bpy.context.scene.collection.objects.link(obj)
    obj.name = name
    obj.location = game_to_blender(position)
    if parent is not None:
        obj.parent = parent
    return obj


def export(name):
    os.makedirs(CONTENT_MODELS, exist_ok=True)
    path = os.path.abspath(os.path.join(CONTENT_MODELS, name + ".glb"))
    bpy.ops.export_scene.gltf(
        filepath=path,
        export_format="GLB",
        export_yup=True,
        export_apply=True,
        export_normals=True,
        export_texcoords=False,
        export_colors=False,
        export_materials="EXPORT",
        export_animations=True,
        export_cameras=False,
        export_lights=False,
    )
    print("wrote", path)


def args():
    """The script's own arguments (after Blender's "--")."""
    return sys.argv[sys.argv.index("--") + 1:] if "--" in sys.argv else []
