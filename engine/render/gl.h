#pragma once
// OpenGL 3.3 core entry points, called directly through GLVND's libOpenGL (no
// loader library: GLEW needs GLX, which the offscreen driver lacks). Only
// calls that OpenGL ES 3.0 also has are used, so a browser build can swap in
// <GLES3/gl3.h>.

#ifndef GL_GLEXT_PROTOTYPES
#define GL_GLEXT_PROTOTYPES 1
#endif
#include <GL/glcorearb.h>
