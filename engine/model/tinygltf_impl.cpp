// tinygltf's implementation, compiled once. Pictures are never decoded by it
// (see CMakeLists.txt): the renderer reads a model's textures as it reads
// every other texture, by path, and pictures packed inside a file are not drawn.
#define TINYGLTF_IMPLEMENTATION
#include <tiny_gltf.h>
