#pragma once
// Which winding counts as a front face. The scene renderer's cameras mirror the view (see
// Camera::camera_view), so while they draw, clockwise triangles on screen face the camera.
namespace triform::render {

// Sets GL's front-face winding on the current context; a no-op where the driver lacks it.
void set_clockwise_front_faces(bool clockwise);

}  // namespace triform::render
