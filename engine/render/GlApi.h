/*
 * Keeps the list of GL functions in one macro and turns it into a table of function pointers. The
 * list applies a macro X to each pair of pointer type and name, so the members declared here and
 * the lookups in Load come from the same rows and cannot drift apart. The pointers start null and
 * Load fills them in list order, stopping at the first one it cannot find. A context must
 * therefore be current before Load, and the table is ready only once Load has returned true. The
 * render passes hold a reference to it, also for their destructors, so it must outlive them.
 */
#pragma once
// The OpenGL 3.3 core entry points the renderer uses, loaded from the current context
// (SDL_GL_GetProcAddress), so the build links no GL library and the same code runs on
// a window's context and on an offscreen one.
#include <GL/glcorearb.h>

namespace engine::gl {

// To use another GL function, add one row: its pointer type and its name without the "gl" prefix.
// The row alone gives Api a member and Load a lookup. For example, X(PFNGLCLEARPROC, Clear)
// becomes the member Clear and the lookup of "glClear". A new row also becomes a requirement,
// since Load fails when any single name is missing.
#define NIVALOR_GL_FUNCTIONS(X)                                        \
    X(PFNGLCLEARPROC, Clear)                                           \
    X(PFNGLCLEARCOLORPROC, ClearColor)                                 \
    X(PFNGLVIEWPORTPROC, Viewport)                                     \
    X(PFNGLSCISSORPROC, Scissor)                                       \
    X(PFNGLENABLEPROC, Enable)                                         \
    X(PFNGLDISABLEPROC, Disable)                                       \
    X(PFNGLBLENDFUNCPROC, BlendFunc)                                   \
    X(PFNGLDEPTHFUNCPROC, DepthFunc)                                   \
    X(PFNGLDEPTHMASKPROC, DepthMask)                                   \
    X(PFNGLCULLFACEPROC, CullFace)                                     \
    X(PFNGLGETSTRINGPROC, GetString)                                   \
    X(PFNGLGETINTEGERVPROC, GetIntegerv)                               \
    X(PFNGLGETERRORPROC, GetError)                                     \
    X(PFNGLREADPIXELSPROC, ReadPixels)                                 \
    X(PFNGLPIXELSTOREIPROC, PixelStorei)                               \
    X(PFNGLFINISHPROC, Finish)                                         \
    X(PFNGLGENTEXTURESPROC, GenTextures)                               \
    X(PFNGLDELETETEXTURESPROC, DeleteTextures)                         \
    X(PFNGLBINDTEXTUREPROC, BindTexture)                               \
    X(PFNGLTEXIMAGE2DPROC, TexImage2D)                                 \
    X(PFNGLTEXPARAMETERIPROC, TexParameteri)                           \
    X(PFNGLACTIVETEXTUREPROC, ActiveTexture)                           \
    X(PFNGLGENBUFFERSPROC, GenBuffers)                                 \
    X(PFNGLDELETEBUFFERSPROC, DeleteBuffers)                           \
    X(PFNGLBINDBUFFERPROC, BindBuffer)                                 \
    X(PFNGLBUFFERDATAPROC, BufferData)                                 \
    X(PFNGLBUFFERSUBDATAPROC, BufferSubData)                           \
    X(PFNGLGENVERTEXARRAYSPROC, GenVertexArrays)                       \
    X(PFNGLDELETEVERTEXARRAYSPROC, DeleteVertexArrays)                 \
    X(PFNGLBINDVERTEXARRAYPROC, BindVertexArray)                       \
    X(PFNGLENABLEVERTEXATTRIBARRAYPROC, EnableVertexAttribArray)       \
    X(PFNGLVERTEXATTRIBPOINTERPROC, VertexAttribPointer)               \
    X(PFNGLVERTEXATTRIBDIVISORPROC, VertexAttribDivisor)               \
    X(PFNGLDRAWARRAYSPROC, DrawArrays)                                 \
    X(PFNGLDRAWELEMENTSINSTANCEDPROC, DrawElementsInstanced)           \
    X(PFNGLCREATESHADERPROC, CreateShader)                             \
    X(PFNGLSHADERSOURCEPROC, ShaderSource)                             \
    X(PFNGLCOMPILESHADERPROC, CompileShader)                           \
    X(PFNGLGETSHADERIVPROC, GetShaderiv)                               \
    X(PFNGLGETSHADERINFOLOGPROC, GetShaderInfoLog)                     \
    X(PFNGLDELETESHADERPROC, DeleteShader)                             \
    X(PFNGLCREATEPROGRAMPROC, CreateProgram)                           \
    X(PFNGLATTACHSHADERPROC, AttachShader)                             \
    X(PFNGLLINKPROGRAMPROC, LinkProgram)                               \
    X(PFNGLGETPROGRAMIVPROC, GetProgramiv)                             \
    X(PFNGLGETPROGRAMINFOLOGPROC, GetProgramInfoLog)                   \
    X(PFNGLDELETEPROGRAMPROC, DeleteProgram)                           \
    X(PFNGLUSEPROGRAMPROC, UseProgram)                                 \
    X(PFNGLGETUNIFORMLOCATIONPROC, GetUniformLocation)                 \
    X(PFNGLUNIFORM1IPROC, Uniform1i)                                   \
    X(PFNGLUNIFORM1FPROC, Uniform1f)                                   \
    X(PFNGLUNIFORM2FPROC, Uniform2f)                                   \
    X(PFNGLUNIFORM2FVPROC, Uniform2fv)                                 \
    X(PFNGLUNIFORM3FPROC, Uniform3f)                                   \
    X(PFNGLUNIFORM4FPROC, Uniform4f)                                   \
    X(PFNGLUNIFORMMATRIX4FVPROC, UniformMatrix4fv)

// One member per row of the list, called like a function: gl.Clear(mask) calls through the pointer
// Clear. Calling a member before a successful Load may go through a null pointer. The struct owns
// no GL object, so destroying it releases nothing.
struct Api {
// The null default is what an unloaded entry holds. The macro is undefined again right after use,
// so it does not leak into files that include this header.
#define NIVALOR_GL_MEMBER(type, name) type name = nullptr;
    NIVALOR_GL_FUNCTIONS(NIVALOR_GL_MEMBER)
#undef NIVALOR_GL_MEMBER
};

// Loads every entry point from the current context. False, with the first missing
// name in `missing`, when one cannot be found.
[[nodiscard]] bool Load(Api& api, const char** missing);

}  // namespace engine::gl
