#pragma once
// What the engine holds for one script class: its schema, a factory, plain
// function pointers for the hooks it has (null for the ones it lacks), and
// typed accessors for every field and action. Built by Registry::add<T>.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/script/schema.h"
#include "platform/audio.h"
#include "platform/handles.h"
#include "platform/nav.h"
#include "platform/physics.h"
#include "platform/player.h"
#include "platform/script.h"

namespace dusk::engine {

/// Typed access to one value of a field: the field itself, or a list element.
struct ValueOps {
    FieldKind kind = FieldKind::Int;
    ComponentType component = ComponentType::Count;  // Component
    detail::ScriptTypeKey scriptKey = nullptr;       // Script
    // Handles (Object, Transform, Component, Script, Template).
    HandleId (*getHandle)(const void* value) = nullptr;
    void (*setHandle)(void* value, HandleId id) = nullptr;
    // Enumerations, through their integer value.
    int (*getEnum)(const void* value) = nullptr;
    void (*setEnum)(void* value, int v) = nullptr;
};

struct FieldAccess {
    /// Address of the member inside an instance.
    void* (*address)(Script* instance) = nullptr;
    ValueOps value;  // for a List: the element's
    // Lists (std::vector<E>).
    size_t (*listSize)(const void* list) = nullptr;
    void (*listResize)(void* list, size_t n) = nullptr;
    void* (*listElement)(void* list, size_t i) = nullptr;
};

/// An action's argument, read by its ParamKind.
struct ActionArg {
    int32_t i = 0;
    float f = 0;
    bool b = false;
    std::string s;
};

struct ClassInfo {
    ClassSchema schema;
    detail::ScriptTypeKey key = nullptr;

    Script* (*create)() = nullptr;
    void (*destroy)(Script*) = nullptr;

    void (*onCreate)(Script*) = nullptr;
    void (*start)(Script*) = nullptr;
    void (*update)(Script*) = nullptr;
    void (*onDestroy)(Script*) = nullptr;
    void (*onTriggerEnter)(Script*, Collider) = nullptr;
    void (*onTriggerStay)(Script*, Collider) = nullptr;
    void (*onTriggerExit)(Script*, Collider) = nullptr;
    void (*onCollisionBegin)(Script*, const Collision&) = nullptr;
    void (*onCollisionEnd)(Script*, const Collision&) = nullptr;
    void (*onAppPause)(Script*, bool) = nullptr;

    std::vector<FieldAccess> fields;  // parallel to schema.fields
    std::vector<void (*)(Script*, const ActionArg&)> actions;  // parallel to schema.actions

    /// Script-reference fields name their class by type key until Registry::finish.
    std::vector<detail::ScriptTypeKey> pendingScriptKeys;  // parallel to schema.fields
};

}  // namespace dusk::engine
