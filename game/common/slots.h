#pragma once
// Class-wide state that a lower game layer reads or writes for a higher one. Each variable is
// the storage of a class-wide field that the scenes know under the class named beside it; that
// class keeps the field's name as an alias, so the lower layers use the variable here without
// including it.
namespace triform::slots {

// TransformScript.n: the current or target form (1 Robot, 2 Submarine, 3 Shark).
inline int form = 1;
// WaterTrigger.activesunbtn: the "Player"-tagged object is inside the water volume.
inline bool in_water = false;
// RobotHandler.fazooltareen: a Robot jump is in flight (its first 0.8 s).
inline bool robot_jumping = false;
// GameOverManager.dead: the player has died and not been revived.
inline bool player_dead = false;
// General.countLeftEnemies: enemies destroyed this level.
inline int enemies_destroyed = 0;

}  // namespace triform::slots
