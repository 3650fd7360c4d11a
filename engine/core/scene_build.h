#pragma once
// Turns a loaded scene description into the engine's objects, components and
// scripts: the whole scene at a switch, or one template tree as a copy.

#include <cstdint>
#include <string>
#include <vector>

#include "engine/objects/object_tables.h"

namespace dusk::engine {

class Engine;
struct ObjectDesc;
struct ComponentDesc;
struct FieldValue;
struct BindingDesc;

class SceneBuilder {
public:
    SceneBuilder(Engine& engine, int sceneInstance) : e_(engine), inst_(sceneInstance) {}

    /// Builds every object of the scene (templates too, inert). Returns the
    /// objects that are active in the hierarchy, in scene order, for their
    /// on-creation hooks. An id that a kept object already uses is renamed
    /// `Scene:id`; `clashes` gets one message for each.
    std::vector<uint32_t> buildScene(std::vector<std::string>& clashes);

    /// Copies the template tree whose root is `templateObject` as a new root
    /// at the end of the scene order (no hooks run here). 0 on failure.
    uint32_t buildCopy(uint32_t templateObject);

private:
    struct Mapping;
    void buildComponents(const Mapping& m);
    void buildComponent(uint32_t object, uint16_t slot, const ComponentDesc& c, const Mapping& m);
    uint32_t newScript(uint32_t object, uint16_t slot, const ComponentDesc& c);
    std::vector<Binding> bindingsOf(const Mapping& m, const std::vector<BindingDesc>& list);
    PhysicsState physicsStateOf(const ComponentDesc& c, const Mapping& m);
    ComponentState animStateOf(const ComponentDesc& c);
    void setField(uint32_t script, size_t field, const FieldValue& v, const Mapping& m);

    Engine& e_;
    int inst_;
};

}  // namespace dusk::engine
