#pragma once
// What the generator makes: one recipe per model file, and the materials
// the recipes name.

#include <string>
#include <vector>

#include "shapes.h"

namespace modelgen {

struct Recipe {
    const char* name;  // the file is NAME.glb
    void (*build)(Mesh&);
};

struct Rgb {
    float r = 1, g = 1, b = 1;
};

struct Material {
    const char* name;
    Rgb color;
    const char* texture;  // a picture in content/textures/ without ".png"; "" for none
    float tile;           // metres one repeat of the texture covers
    Rgb emissive{0, 0, 0};
};

const std::vector<Recipe>& recipes();
const std::vector<Material>& materials();

}  // namespace modelgen
