/*
 * Turns one list of OpenGL names into function pointers shared by the whole program, so that
 * callers write gl::BindBuffer(...) as if it were a plain function. The list is expanded here to
 * declare the pointers, and in Gl.cpp to define them as null and, inside load(), to fill them.
 * load() therefore has to succeed before a call goes through them, and code such as
 * GpuCache::clear() asks loaded() first. The pointers are single globals, so loading for a second
 * context replaces those of the first. drawsOnCpu() stands apart: it works on text alone and needs
 * no loading.
 */
#pragma once
// The OpenGL calls the renderer makes, loaded at run time through the context's address
// lookup (SDL_GL_GetProcAddress). Only calls that OpenGL ES 3.0 also has are listed, so the
// same drawing code can run on a phone's GPU.

#include <GL/glcorearb.h>

#include <string>

namespace fg::gl {

// Each entry gives a call twice: as spelled after the gl prefix, and in capitals as it stands in
// the pointer types of glcorearb.h. X(BindBuffer, BINDBUFFER) yields the type PFNGLBINDBUFFERPROC
// and the lookup string "glBindBuffer". Wrong capitals fail to compile, but a misspelled first
// name can compile and then makes load() fail at run time. Every entry is required, so adding one
// that a driver lacks stops the whole load. Lines are joined before comments are removed, so a //
// comment inside the list would swallow the entries after it.
#define FG_GL_FUNCTIONS(X)                                            \
    X(GetError, GETERROR)                                             \
    X(GetString, GETSTRING)                                           \
    X(GetIntegerv, GETINTEGERV)                                       \
    X(Viewport, VIEWPORT)                                             \
    X(Scissor, SCISSOR)                                               \
    X(Enable, ENABLE)                                                 \
    X(Disable, DISABLE)                                               \
    X(ClearColor, CLEARCOLOR)                                         \
    X(Clear, CLEAR)                                                   \
    X(BlendFuncSeparate, BLENDFUNCSEPARATE)                           \
    X(DepthFunc, DEPTHFUNC)                                           \
    X(DepthMask, DEPTHMASK)                                           \
    X(CullFace, CULLFACE)                                             \
    X(FrontFace, FRONTFACE)                                           \
    X(GenTextures, GENTEXTURES)                                       \
    X(DeleteTextures, DELETETEXTURES)                                 \
    X(BindTexture, BINDTEXTURE)                                       \
    X(TexImage2D, TEXIMAGE2D)                                         \
    X(TexSubImage2D, TEXSUBIMAGE2D)                                   \
    X(TexParameteri, TEXPARAMETERI)                                   \
    X(ActiveTexture, ACTIVETEXTURE)                                   \
    X(PixelStorei, PIXELSTOREI)                                       \
    X(GenBuffers, GENBUFFERS)                                         \
    X(DeleteBuffers, DELETEBUFFERS)                                   \
    X(BindBuffer, BINDBUFFER)                                         \
    X(BufferData, BUFFERDATA)                                         \
    X(GenVertexArrays, GENVERTEXARRAYS)                               \
    X(DeleteVertexArrays, DELETEVERTEXARRAYS)                         \
    X(BindVertexArray, BINDVERTEXARRAY)                               \
    X(EnableVertexAttribArray, ENABLEVERTEXATTRIBARRAY)               \
    X(DisableVertexAttribArray, DISABLEVERTEXATTRIBARRAY)             \
    X(VertexAttribPointer, VERTEXATTRIBPOINTER)                       \
    X(VertexAttribDivisor, VERTEXATTRIBDIVISOR)                       \
    X(CreateShader, CREATESHADER)                                     \
    X(ShaderSource, SHADERSOURCE)                                     \
    X(CompileShader, COMPILESHADER)                                   \
    X(GetShaderiv, GETSHADERIV)                                       \
    X(GetShaderInfoLog, GETSHADERINFOLOG)                             \
    X(DeleteShader, DELETESHADER)                                     \
    X(CreateProgram, CREATEPROGRAM)                                   \
    X(AttachShader, ATTACHSHADER)                                     \
    X(BindAttribLocation, BINDATTRIBLOCATION)                         \
    X(LinkProgram, LINKPROGRAM)                                       \
    X(GetProgramiv, GETPROGRAMIV)                                     \
    X(GetProgramInfoLog, GETPROGRAMINFOLOG)                           \
    X(DeleteProgram, DELETEPROGRAM)                                   \
    X(UseProgram, USEPROGRAM)                                         \
    X(GetUniformLocation, GETUNIFORMLOCATION)                         \
    X(Uniform1i, UNIFORM1I)                                           \
    X(Uniform1f, UNIFORM1F)                                           \
    X(Uniform3f, UNIFORM3F)                                           \
    X(Uniform4f, UNIFORM4F)                                           \
    X(Uniform4fv, UNIFORM4FV)                                         \
    X(Uniform3fv, UNIFORM3FV)                                         \
    X(UniformMatrix4fv, UNIFORMMATRIX4FV)                             \
    X(DrawElements, DRAWELEMENTS)                                     \
    X(DrawElementsInstanced, DRAWELEMENTSINSTANCED)                   \
    X(DrawArrays, DRAWARRAYS)                                         \
    X(GenFramebuffers, GENFRAMEBUFFERS)                               \
    X(DeleteFramebuffers, DELETEFRAMEBUFFERS)                         \
    X(BindFramebuffer, BINDFRAMEBUFFER)                               \
    X(FramebufferRenderbuffer, FRAMEBUFFERRENDERBUFFER)               \
    X(FramebufferTexture2D, FRAMEBUFFERTEXTURE2D)                     \
    X(CheckFramebufferStatus, CHECKFRAMEBUFFERSTATUS)                 \
    X(GenRenderbuffers, GENRENDERBUFFERS)                             \
    X(DeleteRenderbuffers, DELETERENDERBUFFERS)                       \
    X(BindRenderbuffer, BINDRENDERBUFFER)                             \
    X(RenderbufferStorage, RENDERBUFFERSTORAGE)                       \
    X(RenderbufferStorageMultisample, RENDERBUFFERSTORAGEMULTISAMPLE) \
    X(BlitFramebuffer, BLITFRAMEBUFFER)                               \
    X(ReadPixels, READPIXELS)                                         \
    X(Finish, FINISH)

// For BindBuffer this gives "extern PFNGLBINDBUFFERPROC BindBuffer;", a declaration without
// storage, so the source files that include this header share the one pointer defined in Gl.cpp.
// Without extern each of them would define its own, and linking would fail on the duplicates. The
// type carries the parameters and calling convention, so calls through the pointer are checked
// like ordinary ones.
#define FG_GL_DECLARE(name, upper) extern PFNGL##upper##PROC name;
// Expanded inside fg::gl, which keeps short names such as Enable, Clear and Finish out of the
// global namespace; load() puts the gl prefix back only in the string it looks up.
FG_GL_FUNCTIONS(FG_GL_DECLARE)
#undef FG_GL_DECLARE

/// Looks up a GL function by name in the current context.
using ProcLookup = void* (*)(const char* name);

/// Loads every call above; false with the first missing name in `err`. Needs a current
/// context; safe to call again for a new context.
bool load(ProcLookup lookup, std::string* err);
/// Whether load() has succeeded.
bool loaded();

/// Whether a GL_RENDERER string names a renderer that draws on the CPU (Mesa's llvmpipe and
/// softpipe, SwiftShader): there multisampled edges cost more than the rest of the frame.
bool drawsOnCpu(const char* rendererName);

}  // namespace fg::gl
