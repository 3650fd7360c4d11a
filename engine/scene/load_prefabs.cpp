// The prefab pass: a prefab instance expanded where it stands (the prefab's
// file read once per load, its root taking the instance's id, pose and
// active flag), and the overrides an instance gives its prefab's objects.

#include <filesystem>
#include <string>
#include <string_view>
#include <utility>

#include "engine/scene/content_path.h"
#include "engine/scene/load_context.h"

namespace dusk::engine::sceneload {

namespace fs = std::filesystem;

// Results are kept by path, failures too: a null entry means a file that cannot be used is tried
// once per load, however many instances name it. A problem other than a missing file goes into
// prefabProblems_, where expandInstance looks to choose its message.
std::shared_ptr<const JsonDocument> Loader::readPrefab(const fs::path& path) {
    std::string key = path.string();
    auto it = prefabDocs_.find(key);
    if (it != prefabDocs_.end()) return it->second;
    auto doc = std::make_shared<JsonDocument>();
    std::shared_ptr<const JsonDocument> result;
    std::string why = contentFileProblem(contentDir, path);
    if (why.empty() && parseJsonFile(key, *doc, &why)) result = doc;
    else if (why != "no such file") prefabProblems_[key] = why;
    prefabDocs_.emplace(key, result);
    return result;
}

void Loader::expandInstance(FileCtx& ctx, const JsonValue& v, int32_t parent, bool inTemplate, int32_t preIndex) {
    const JsonValue* id = v.get("id");
    if (!id) errorMissing(ctx, v, "id");
    // The pending entry is made before the prefab name is checked, so an instance whose prefab
    // turns out bad still has an entry to carry its pose.
    int32_t idx = newPending(ctx, id, parent, inTemplate, preIndex);
    const JsonValue* overrides = nullptr;
    for (const JsonMember& m : v.members()) {
        if (m.key() == "components" || m.key() == "children") {
            errorKey(ctx, v, m, "a prefab instance takes no \"" + std::string(m.key()) + "\"");
        } else if (m.key() == "overrides") {
            if (expectObject(ctx, m.value)) overrides = &m.value;
        } else if (m.key() != "id" && m.key() != "prefab" && m.key() != "active" && m.key() != "position" &&
                   m.key() != "rotation" && m.key() != "scale") {
            unknownKey(ctx, v, m);
        }
    }
    // Its pose and active flag win over everything its prefab and overrides say.
    auto addPose = [&] { pending[static_cast<size_t>(idx)].layers.push_back({PendingObj::LayerKind::Pose, {&v, &ctx}}); };

    const JsonValue& prefabValue = *v.get("prefab");
    if (!prefabValue.isString()) {
        errorAt(ctx, prefabValue, "expected a prefab name");
        addPose();
        return;
    }
    std::string name(prefabValue.text());
    if (!plainName(name)) {
        errorAt(ctx, prefabValue, "bad prefab name \"" + name + "\"");
        addPose();
        return;
    }
    // Walks outwards through the enclosing files, so indirect loops are caught too: if A includes
    // B and B names A, the second step finds A. The same prefab used twice side by side is not on
    // this chain and passes. Without this stop the expansion would not end.
    for (const FileCtx* c = &ctx; c; c = c->includer) {
        if (c->prefabName == name) {
            errorAt(ctx, prefabValue, "prefab \"" + name + "\" includes itself");
            addPose();
            return;
        }
    }
    fs::path path = contentDir / "prefabs" / (name + ".json");
    auto doc = readPrefab(path);
    if (!doc) {
        auto problem = prefabProblems_.find(path.string());
        errorAt(ctx, prefabValue, problem == prefabProblems_.end()
                                      ? "no prefab named \"" + name + "\""
                                      : "prefab \"" + name + "\": " + problem->second);
        addPose();
        return;
    }

    // files_ is a deque, so adding a context leaves references to the earlier ones valid; ctx,
    // includer and children rely on that.
    FileCtx& child = files_.emplace_back();
    child.file = path.string();
    child.doc = doc;
    child.includer = &ctx;
    child.prefabName = name;
    child.instanceId = pending[static_cast<size_t>(idx)].key;
    if (child.instanceId.empty()) child.instanceId = mapId(ctx, id && id->isString() ? id->text() : "?");
    child.prefix = child.instanceId + "/";
    child.suffix = " (instance " + child.instanceId + " at " + where(ctx, v) + ")" + ctx.suffix;
    child.order = ctx.order;
    child.order.push_back((static_cast<uint64_t>(v.line) << 32) | v.column);
    ctx.children.push_back(&child);

    addDocProblems(child);
    if (!doc->syntaxError) {
        // idx is passed on as the slot for the prefab's root. Overrides wait until this returns,
        // because they look up ids and components that the walk lays down.
        processFile(child, true, name, idx, parent, inTemplate);
        if (overrides) applyOverrides(ctx, child, *overrides, name);
    }
    addPose();
    mergeTables(ctx, child);
}

namespace {
// "Text" -> ("Text", 1); "Text#2" -> ("Text", 2); 0 for a bad count.
std::pair<std::string_view, int> parseSelector(std::string_view sel) {
    // The first # splits, so "Text#2#3" leaves "2#3", which is not all digits and gives 0.
    size_t hash = sel.find('#');
    if (hash == std::string_view::npos) return {sel, 1};
    std::string_view num = sel.substr(hash + 1);
    int n = 0;
    // At most six digits keep n at 999999 or below, well inside an int.
    if (num.empty() || num.size() > 6) return {sel.substr(0, hash), 0};
    for (char c : num) {
        if (c < '0' || c > '9') return {sel.substr(0, hash), 0};
        n = n * 10 + (c - '0');
    }
    return {sel.substr(0, hash), n};
}
}  // namespace

// Keys are ids as the prefab writes them, so they are mapped through child; the values sit in the
// including file, so errors and stored sources use ctx. A wrong entry is reported and skipped, and
// the rest still apply.
void Loader::applyOverrides(FileCtx& ctx, FileCtx& child, const JsonValue& overrides, const std::string& prefab) {
    for (const JsonMember& m : overrides.members()) {
        auto it = ids_.find(mapId(child, m.key()));
        if (m.key().empty() || it == ids_.end()) {
            errorKey(ctx, overrides, m, "no object \"" + std::string(m.key()) + "\" in prefab " + prefab);
            continue;
        }
        int32_t target = it->second;
        const JsonValue& ov = m.value;
        if (!expectObject(ctx, ov)) continue;
        // The whole object is queued here and its values are read later; the loop below checks its
        // keys and hands component overrides to their components.
        pending[static_cast<size_t>(target)].layers.push_back({PendingObj::LayerKind::Override, {&ov, &ctx}});
        for (const JsonMember& k : ov.members()) {
            if (k.key() == "components") {
                if (!expectObject(ctx, k.value)) continue;
                for (const JsonMember& s : k.value.members()) {
                    auto [kind, nth] = parseSelector(s.key());
                    PendingComp* hit = nullptr;
                    int seen = 0;
                    for (PendingComp& pc : pending[static_cast<size_t>(target)].comps) {
                        if (!pc.usable) continue;
                        bool same = pc.isScript ? pc.script == kind : componentTypeName(pc.type) == kind;
                        // With components Text, BoxCollider, Text, the selector "Text#2" counts 1
                        // at the first, passes over the collider and hits the third. A count of 0
                        // cannot match, since seen is already 1 at the first candidate, so a bad
                        // selector ends in the error below.
                        if (same && ++seen == nth) {
                            hit = &pc;
                            break;
                        }
                    }
                    if (!hit) {
                        errorKey(ctx, k.value, s,
                                 "object \"" + std::string(m.key()) + "\" has no " + std::string(s.key()));
                        continue;
                    }
                    if (expectObject(ctx, s.value)) hit->overrides.push_back({&s.value, &ctx});
                }
            } else if (k.key() != "active" && k.key() != "name" && k.key() != "tag" && k.key() != "layer" &&
                       k.key() != "position" && k.key() != "rotation" && k.key() != "scale") {
                unknownKey(ctx, ov, k);
            }
        }
    }
}

// [SECTION] pass 2: values

}  // namespace dusk::engine::sceneload
