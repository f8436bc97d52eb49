#include "platform/render/front_face.h"

#include <GL/glcorearb.h>
#include <SDL2/SDL.h>

namespace triform::render {

void set_clockwise_front_faces(bool clockwise) {
    // Looked up on first use like the rest of the GL layer's entry points (no loader library).
    static const auto front_face =
        reinterpret_cast<PFNGLFRONTFACEPROC>(SDL_GL_GetProcAddress("glFrontFace"));
    if (front_face != nullptr) {
        front_face(clockwise ? GL_CW : GL_CCW);
    }
}

}  // namespace triform::render
