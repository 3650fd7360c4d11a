#pragma once
// The script registry: every script class registers itself here under its
// class name, from one explicit list (no static initialisers a linker could
// drop). From the class's own field and action tables and the hooks it has,
// the registry builds a ClassInfo: the schema the loader validates against,
// typed accessors for every field, and plain function pointers for the hooks.

#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "engine/script/class_info.h"
#include "engine/script/schema.h"

namespace dusk::engine {

class Registry : public SchemaProvider {
public:
    /// Registers T under `name` (case-sensitive; `menu` and `Menu` differ).
    template <class T>
    void add(std::string_view name);

    const ClassSchema* findClass(std::string_view name) const override;
    const ClassInfo* find(std::string_view name) const;
    const ClassInfo* find(detail::ScriptTypeKey key) const;
    const std::vector<std::unique_ptr<ClassInfo>>& classes() const { return classes_; }

    /// Fills in each script-reference field's class name; call once after
    /// every class is added.
    void finish();

private:
    void addInfo(std::unique_ptr<ClassInfo> info);

    std::vector<std::unique_ptr<ClassInfo>> classes_;
    std::unordered_map<std::string, ClassInfo*> byName_;
    std::unordered_map<detail::ScriptTypeKey, ClassInfo*> byKey_;
};

}  // namespace dusk::engine

#include "engine/script/registry_impl.h"
