#pragma once
// OpenGL 3.3 core entry points, called directly through GLVND's libOpenGL (no
// loader library: GLEW needs GLX, which the offscreen driver lacks). Only
// calls that OpenGL ES 3.0 also has are used, so the browser build (WebGL 2)
// takes the same code with <GLES3/gl3.h>; the few names that differ are
// mapped here.

#ifndef GL_GLEXT_PROTOTYPES
#define GL_GLEXT_PROTOTYPES 1
#endif
#ifdef __EMSCRIPTEN__
#include <GLES3/gl3.h>
#include <GLES2/gl2ext.h>
#ifndef GL_TEXTURE_MAX_ANISOTROPY
#define GL_TEXTURE_MAX_ANISOTROPY GL_TEXTURE_MAX_ANISOTROPY_EXT
#define GL_MAX_TEXTURE_MAX_ANISOTROPY GL_MAX_TEXTURE_MAX_ANISOTROPY_EXT
#endif
// ES clears depth with a float only.
inline void glClearDepth(GLfloat depth) { glClearDepthf(depth); }
#else
#include <GL/glcorearb.h>
#endif
