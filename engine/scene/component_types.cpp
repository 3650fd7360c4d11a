/*
 * Translates between component kinds and their names in both directions through one table, where a
 * kind's numeric value is its position. The checks at compile time guard that pairing.
 */
#include "engine/script/schema.h"

#include <array>

#include "platform/component_names.h"

namespace dusk::engine {

namespace {
// Indexed by ComponentType; the names scene files write in "type".
constexpr auto& kNames = component_names::kAll;
static_assert(kNames.size() == static_cast<size_t>(ComponentType::Count), "a component kind has no name");
static_assert(kNames[static_cast<size_t>(ComponentType::Rigidbody)] == component_names::Rigidbody &&
                  kNames[static_cast<size_t>(ComponentType::HingeJoint)] == component_names::HingeJoint &&
                  kNames[static_cast<size_t>(ComponentType::LookPad)] == component_names::LookPad,
              "the names follow ComponentType's order");
// Catches blank entries, which the size check above cannot see.
constexpr bool allNamed() {
    for (std::string_view n : kNames)
        if (n.empty()) return false;
    return true;
}
static_assert(allNamed(), "a component kind has an empty name");
}  // namespace

// Count and values beyond it give an empty view.
std::string_view componentTypeName(ComponentType t) {
    auto i = static_cast<size_t>(t);
    return i < kNames.size() ? kNames[i] : std::string_view{};
}

// Count stands for an unknown name, so test for it before using the result as an index.
ComponentType componentTypeFromName(std::string_view name) {
    for (size_t i = 0; i < kNames.size(); ++i)
        if (kNames[i] == name) return static_cast<ComponentType>(i);
    return ComponentType::Count;
}

}  // namespace dusk::engine
