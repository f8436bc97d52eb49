#pragma once
// Sets up and reads the bodies' clip players and state animators. Kept in its own file: the
// animation key type and the input key type share a name and cannot meet in one file.
#include <string>
#include <vector>

namespace triform {

class SceneObject;

void add_clip_player(SceneObject& body, const std::vector<std::string>& clips);
void add_state_animator(SceneObject& body, const std::vector<std::string>& states);
bool clip_playing(const SceneObject& body, const std::string& clip);
bool in_state(const SceneObject& body, const std::string& state);

}  // namespace triform
