#pragma once
// The OpenGL entry points the render layer uses, loaded at run time through SDL so no loader
// library is needed. Only GL 3.3 core calls that OpenGL ES 3.0 also has are listed, so a phone
// build can load the same list from its ES driver.
#include <GL/glcorearb.h>

namespace triform::render::gl {

// X(type, name): the pointer `name` is loaded from "gl" + name.
#define TRIFORM_GL_FUNCTIONS(X)                                    \
    X(PFNGLACTIVETEXTUREPROC, ActiveTexture)                       \
    X(PFNGLATTACHSHADERPROC, AttachShader)                         \
    X(PFNGLBINDBUFFERPROC, BindBuffer)                             \
    X(PFNGLBINDFRAMEBUFFERPROC, BindFramebuffer)                   \
    X(PFNGLBINDRENDERBUFFERPROC, BindRenderbuffer)                 \
    X(PFNGLBINDTEXTUREPROC, BindTexture)                           \
    X(PFNGLBINDVERTEXARRAYPROC, BindVertexArray)                   \
    X(PFNGLBLENDFUNCPROC, BlendFunc)                               \
    X(PFNGLBUFFERDATAPROC, BufferData)                             \
    X(PFNGLBUFFERSUBDATAPROC, BufferSubData)                       \
    X(PFNGLCHECKFRAMEBUFFERSTATUSPROC, CheckFramebufferStatus)     \
    X(PFNGLCLEARPROC, Clear)                                       \
    X(PFNGLCLEARCOLORPROC, ClearColor)                             \
    X(PFNGLCOLORMASKPROC, ColorMask)                               \
    X(PFNGLCOMPILESHADERPROC, CompileShader)                       \
    X(PFNGLCREATEPROGRAMPROC, CreateProgram)                       \
    X(PFNGLCREATESHADERPROC, CreateShader)                         \
    X(PFNGLCULLFACEPROC, CullFace)                                 \
    X(PFNGLDELETEBUFFERSPROC, DeleteBuffers)                       \
    X(PFNGLDELETEFRAMEBUFFERSPROC, DeleteFramebuffers)             \
    X(PFNGLDELETEPROGRAMPROC, DeleteProgram)                       \
    X(PFNGLDELETERENDERBUFFERSPROC, DeleteRenderbuffers)           \
    X(PFNGLDELETESHADERPROC, DeleteShader)                         \
    X(PFNGLDELETETEXTURESPROC, DeleteTextures)                     \
    X(PFNGLDELETEVERTEXARRAYSPROC, DeleteVertexArrays)             \
    X(PFNGLDRAWBUFFERSPROC, DrawBuffers)                           \
    X(PFNGLDEPTHFUNCPROC, DepthFunc)                               \
    X(PFNGLDEPTHMASKPROC, DepthMask)                               \
    X(PFNGLDISABLEPROC, Disable)                                   \
    X(PFNGLDISABLEVERTEXATTRIBARRAYPROC, DisableVertexAttribArray) \
    X(PFNGLDRAWARRAYSPROC, DrawArrays)                             \
    X(PFNGLDRAWELEMENTSPROC, DrawElements)                         \
    X(PFNGLDRAWELEMENTSINSTANCEDPROC, DrawElementsInstanced)       \
    X(PFNGLENABLEPROC, Enable)                                     \
    X(PFNGLENABLEVERTEXATTRIBARRAYPROC, EnableVertexAttribArray)   \
    X(PFNGLFINISHPROC, Finish)                                     \
    X(PFNGLFLUSHPROC, Flush)                                       \
    X(PFNGLFRAMEBUFFERRENDERBUFFERPROC, FramebufferRenderbuffer)   \
    X(PFNGLFRAMEBUFFERTEXTURE2DPROC, FramebufferTexture2D)         \
    X(PFNGLGENBUFFERSPROC, GenBuffers)                             \
    X(PFNGLGENFRAMEBUFFERSPROC, GenFramebuffers)                   \
    X(PFNGLGENRENDERBUFFERSPROC, GenRenderbuffers)                 \
    X(PFNGLGENTEXTURESPROC, GenTextures)                           \
    X(PFNGLGENVERTEXARRAYSPROC, GenVertexArrays)                   \
    X(PFNGLGETERRORPROC, GetError)                                 \
    X(PFNGLGETINTEGERVPROC, GetIntegerv)                           \
    X(PFNGLGETPROGRAMINFOLOGPROC, GetProgramInfoLog)               \
    X(PFNGLGETPROGRAMIVPROC, GetProgramiv)                         \
    X(PFNGLGETSHADERINFOLOGPROC, GetShaderInfoLog)                 \
    X(PFNGLGETSHADERIVPROC, GetShaderiv)                           \
    X(PFNGLGETSTRINGPROC, GetString)                               \
    X(PFNGLGETUNIFORMLOCATIONPROC, GetUniformLocation)             \
    X(PFNGLLINKPROGRAMPROC, LinkProgram)                           \
    X(PFNGLPIXELSTOREIPROC, PixelStorei)                           \
    X(PFNGLREADBUFFERPROC, ReadBuffer)                             \
    X(PFNGLREADPIXELSPROC, ReadPixels)                             \
    X(PFNGLRENDERBUFFERSTORAGEPROC, RenderbufferStorage)           \
    X(PFNGLSCISSORPROC, Scissor)                                   \
    X(PFNGLSHADERSOURCEPROC, ShaderSource)                         \
    X(PFNGLTEXIMAGE2DPROC, TexImage2D)                             \
    X(PFNGLTEXPARAMETERIPROC, TexParameteri)                       \
    X(PFNGLUNIFORM1FPROC, Uniform1f)                               \
    X(PFNGLUNIFORM1IPROC, Uniform1i)                               \
    X(PFNGLUNIFORM2FVPROC, Uniform2fv)                             \
    X(PFNGLUNIFORM3FVPROC, Uniform3fv)                             \
    X(PFNGLUNIFORM4FVPROC, Uniform4fv)                             \
    X(PFNGLUNIFORMMATRIX3FVPROC, UniformMatrix3fv)                 \
    X(PFNGLUNIFORMMATRIX4FVPROC, UniformMatrix4fv)                 \
    X(PFNGLUSEPROGRAMPROC, UseProgram)                             \
    X(PFNGLVERTEXATTRIBDIVISORPROC, VertexAttribDivisor)           \
    X(PFNGLVERTEXATTRIBPOINTERPROC, VertexAttribPointer)           \
    X(PFNGLVIEWPORTPROC, Viewport)

#define TRIFORM_GL_DECLARE(type, name) extern type name;
TRIFORM_GL_FUNCTIONS(TRIFORM_GL_DECLARE)
#undef TRIFORM_GL_DECLARE

// Loads every entry point from the current context. Returns false (and logs the first missing
// name) when one is absent; must be called after a context is made current.
bool load_functions();

// True once load_functions() has succeeded.
bool functions_loaded();

// Every draw call made through DrawArrays, DrawElements and DrawElementsInstanced since the
// functions were loaded, and the triangles they drew, every instance's (other primitives count as
// calls only).
struct DrawCounts {
    unsigned long long draw_calls = 0;
    unsigned long long triangles = 0;
};
DrawCounts draw_counts();

}  // namespace triform::render::gl
