#pragma once
// Animation set-up and checks for the joystick tests. Kept apart from the test files: the
// animation headers cannot share a file with the input header the game fixture includes.
#include <initializer_list>
#include <string>

namespace triform {

class SceneObject;

namespace anim_probe {

// A clip player holding looping clips of one second ("Jump" lasts `jump_length`).
void add_clips(SceneObject& object, std::initializer_list<const char*> clips,
               float jump_length = 0.5f);
bool clip_playing(const SceneObject& object, const std::string& clip);
// A state animator with these states and no default entry.
void add_states(SceneObject& object, std::initializer_list<const char*> states);
std::string state(const SceneObject& object);

}  // namespace anim_probe
}  // namespace triform
