#include "engine/script/registry.h"

namespace dusk::engine {

void Registry::addInfo(std::unique_ptr<ClassInfo> info) {
    ClassInfo* raw = info.get();
    // A name registered twice keeps the first: the list is explicit, so this
    // is a slip in it, and the first entry is the one a reader finds.
    if (byName_.count(raw->schema.name)) return;
    byName_[raw->schema.name] = raw;
    byKey_[raw->key] = raw;
    classes_.push_back(std::move(info));
}

const ClassSchema* Registry::findClass(std::string_view name) const {
    const ClassInfo* c = find(name);
    return c ? &c->schema : nullptr;
}

const ClassInfo* Registry::find(std::string_view name) const {
    auto it = byName_.find(std::string(name));
    return it == byName_.end() ? nullptr : it->second;
}

const ClassInfo* Registry::find(detail::ScriptTypeKey key) const {
    auto it = byKey_.find(key);
    return it == byKey_.end() ? nullptr : it->second;
}

void Registry::finish() {
    for (auto& c : classes_) {
        for (size_t i = 0; i < c->fields.size(); ++i) {
            detail::ScriptTypeKey k = c->pendingScriptKeys[i];
            if (!k) continue;
            const ClassInfo* target = find(k);
            c->schema.fields[i].scriptClass = target ? target->schema.name : std::string();
        }
    }
}

}  // namespace dusk::engine
