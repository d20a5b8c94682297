// In the browser the window draws with WebGL 2, which is OpenGL ES 3.0: its
// header stands in for libepoxy's, which loads desktop OpenGL.
#pragma once

#include <GLES3/gl3.h>
