/*
 * Turns scene or prefab JSON into a SceneLoadResult in two passes. The first walks the top file
 * and the prefabs it includes into pending, a flat list whose entries link by index, and registers
 * ids in ids_. The second copies that list depth first into scene.objects and then fills in the
 * values, so an object may refer to one written after it. Problems in the content are collected
 * rather than thrown, sorted by position at the end, and a single error withholds the scene. The
 * public functions find or parse the document and give a fresh Loader to each.
 */
#include "engine/scene/loader.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <system_error>

#include "engine/scene/content_path.h"
#include "engine/scene/load_context.h"

// [SECTION] index
//   public entry points ............ contentFolderFor, findScene, loadScene*
//   messages and value readers ..... Loader::report ... readLayer
//   pass 1: files and objects ...... processFile, collectObject (prefab
//                                    instances: load_prefabs.cpp)
//   pass 2: values ................. fillObject, applyObjectProps
//   run ............................ Loader::run

namespace dusk::engine {

namespace fs = std::filesystem;
using namespace sceneload;

std::string SceneError::text() const {
    std::string s = file;
    if (line > 0) {
        s += ':';
        s += std::to_string(line);
        s += ':';
        s += std::to_string(column);
    }
    s += ": ";
    if (!path.empty()) {
        s += path;
        s += ": ";
    }
    if (warning) s += "warning: ";
    s += message;
    s += context;
    return s;
}

// [SECTION] public entry points

fs::path contentFolderFor(const fs::path& sceneFile) {
    fs::path folder = sceneFile.parent_path();
    // Prefabs live beside scenes, so a prefab checked on its own finds the
    // prefabs it includes the same way.
    std::string last = folder.filename().string();
    // "content/scenes/a.json" gives "content", while "levels/a.json" gives "levels". Only the last
    // folder is looked at, and a bare "a.json" gives an empty path.
    if (last == "scenes" || last == "prefabs") return folder.parent_path();
    return folder;
}

namespace sceneload {

// A scene or prefab name as files are named: no folders, nothing that could
// step outside the content folder.
bool plainName(std::string_view name) {
    if (name.empty() || name == "." || name == "..") return false;
    for (char c : name)
        if (c == '/' || c == '\\' || c == '\0') return false;
    return true;
}

// The error_code overload reports failure by its result instead of throwing, so a missing or
// unreadable path is simply not a file. A folder gives false too.
bool isFile(const fs::path& p) {
    std::error_code ec;
    return fs::is_regular_file(p, ec);
}

}  // namespace sceneload

namespace {

// The name a file's own `name` must have: NAME for NAME.json.
std::string stemOf(const std::string& file) {
    // "scenes/a.json" gives "a". Any other extension gives an empty string, which processFile
    // takes to mean that there is no name to compare with.
    fs::path p(file);
    if (p.extension() != ".json") return {};
    return p.stem().string();
}

// A Loader serves one document: ids, errors and pending objects pile up in it, and run moves the
// scene out at the end.
SceneLoadResult loadDocument(std::shared_ptr<const JsonDocument> doc, const std::string& file,
                             const SchemaProvider& schemas, const SceneLoadOptions& options) {
    Loader loader(schemas, options);
    return loader.run(std::move(doc), file);
}

}  // namespace

// "menu" is a name, while "menu.json" and "levels/menu" are paths. The size test makes ".json"
// alone a name, since nothing stands before the extension.
bool isScenePath(std::string_view s) {
    return s.find('/') != std::string_view::npos || (s.size() > 5 && s.substr(s.size() - 5) == ".json");
}

// The content folder is searched before the nextTo folder, so a scene in both comes from the
// content folder. The name gets past plainName before it is joined to either path.
std::optional<fs::path> findScene(std::string_view name, const SceneLoadOptions& options) {
    if (!plainName(name)) return std::nullopt;
    std::string file = std::string(name) + ".json";
    // Without a contentDir the folder is "content" relative to the working directory.
    fs::path content = options.contentDir.value_or(fs::path("content"));
    fs::path inContent = content / "scenes" / file;
    if (contentFileProblem(content, inContent).empty()) return inContent;
    if (options.nextTo) {
        fs::path beside = *options.nextTo / file;
        if (isFile(beside)) return beside;
    }
    return std::nullopt;
}

SceneLoadResult loadSceneFile(const std::string& file, const SchemaProvider& schemas, const SceneLoadOptions& options) {
    // Builds a result holding one error about the file as a whole, for failures that come before
    // there is a document to point into.
    auto fail = [&](std::string why) {
        SceneLoadResult r;
        SceneError e;
        e.file = file;
        e.message = std::move(why);
        r.errors.push_back(std::move(e));
        return r;
    };
    // Running out of memory on a huge level is that level's error, not the end of the game.
    try {
        // The document is shared because the Loader keeps pointers to its values from the first
        // pass to the second, so it must outlive both.
        auto doc = std::make_shared<JsonDocument>();
        std::string why;
        // A false return ends the load here. A document that does come back can still carry
        // problems of its own, which run reports.
        if (!parseJsonFile(file, *doc, &why)) return fail(why);
        return loadDocument(std::move(doc), file, schemas, options);
    } catch (const std::bad_alloc&) {
        return fail("out of memory while loading");
    }
}

SceneLoadResult loadScene(std::string_view nameOrPath, const SchemaProvider& schemas, const SceneLoadOptions& options) {
    if (isScenePath(nameOrPath)) {
        SceneLoadOptions o = options;
        // The folder is worked out from the path only when the caller gave none, and in a copy, so
        // the caller's options stay as they were.
        if (!o.contentDir) o.contentDir = contentFolderFor(fs::path(nameOrPath));
        return loadSceneFile(std::string(nameOrPath), schemas, o);
    }
    // A name that is not found gives a result with no errors in it, so an empty error list alone
    // does not prove that a scene was loaded.
    auto found = findScene(nameOrPath, options);
    if (!found) return {};  // no such scene: no file to name in a message
    return loadSceneFile(found->string(), schemas, options);
}

// No file is opened for the text itself, but the file argument still matters: it labels messages,
// gives the expected scene name and, when contentDir is unset, decides the content folder.
SceneLoadResult loadSceneText(std::string_view text, const std::string& file, const SchemaProvider& schemas,
                              const SceneLoadOptions& options) {
    try {
        auto doc = std::make_shared<JsonDocument>(parseJson(text));
        return loadDocument(std::move(doc), file, schemas, options);
    } catch (const std::bad_alloc&) {
        SceneLoadResult r;
        // The zeros are line and column, which keeps text() from printing a position.
        r.errors.push_back(SceneError{file, 0, 0, {}, "out of memory while loading", {}, false});
        return r;
    }
}

namespace sceneload {

std::string where(const FileCtx& ctx, const JsonValue& v) {
    return ctx.file + ":" + std::to_string(v.line) + ":" + std::to_string(v.column);
}

Loader::Loader(const SchemaProvider& s, const SceneLoadOptions& o) : schemas(s), options(o) {}

// [SECTION] messages and value readers

void Loader::report(const FileCtx& ctx, uint32_t line, uint32_t column, std::string path, std::string message,
                    bool warning) {
    // The errors and warnings lists are only appended to here, in the order problems are found.
    // Run sorts them later, so callers may report in whatever order suits them.
    PendingError pe;
    pe.error.file = ctx.file;
    pe.error.line = line;
    pe.error.column = column;
    pe.error.path = std::move(path);
    pe.error.message = std::move(message);
    pe.error.context = ctx.suffix;
    pe.error.warning = warning;
    pe.sortKey = ctx.order;
    pe.sortKey.push_back((static_cast<uint64_t>(line) << 32) | column);
    auto& list = warning ? warnings_ : errors_;
    // Taken before the push, so it is the entry's index in its own list. It settles ties between
    // equal keys, because std::sort does not keep equal elements in order.
    pe.seq = list.size();
    list.push_back(std::move(pe));
}

void Loader::errorAt(const FileCtx& ctx, const JsonValue& v, std::string message) {
    report(ctx, v.line, v.column, jsonPath(*ctx.doc, v), std::move(message));
}

// Points at the key rather than its value, which is where the reader has to look when the key
// itself is wrong.
void Loader::errorKey(const FileCtx& ctx, const JsonValue& object, const JsonMember& m, std::string message) {
    report(ctx, m.line, m.column, jsonPath(*ctx.doc, object, m.key()), std::move(message));
}

// A missing key has no position, so the message takes that of the enclosing object, while the path
// names the key that should be there.
void Loader::errorMissing(const FileCtx& ctx, const JsonValue& object, std::string_view key) {
    report(ctx, object.line, object.column, jsonPath(*ctx.doc, object, key), "missing key \"" + std::string(key) + "\"");
}

void Loader::unknownKey(const FileCtx& ctx, const JsonValue& object, const JsonMember& m) {
    errorKey(ctx, object, m, "unknown key \"" + std::string(m.key()) + "\"");
}

// The readers share one contract: on bad input they report, return false and leave out as it was,
// so a default or an earlier value survives. readNumbers is the exception, as it may fill part of
// its array.
bool Loader::readBool(const FileCtx& ctx, const JsonValue& v, bool& out) {
    if (!v.isBool()) {
        errorAt(ctx, v, "expected true or false");
        return false;
    }
    out = v.boolean;
    return true;
}

bool Loader::readFloat(const FileCtx& ctx, const JsonValue& v, float& out, Range range) {
    if (!v.isNumber()) {
        errorAt(ctx, v, "expected a number");
        return false;
    }
    // Tested before the cast, since converting a double beyond float's range is undefined. The
    // negated comparison also turns away NaN, for which a plain "greater than" would be false.
    // 1e39 fails here.
    if (!(std::fabs(v.number()) <= std::numeric_limits<float>::max())) {
        errorAt(ctx, v, "number out of range");
        return false;
    }
    // The range is judged after rounding to float, so 1e-60 becomes 0 and fails Positive, and a
    // value a hair above 1 can round to 1 and pass Unit.
    float f = static_cast<float>(v.number());
    switch (range) {
        case Range::Any: break;
        case Range::NonNegative:
            if (f < 0) {
                errorAt(ctx, v, "must be 0 or more");
                return false;
            }
            break;
        case Range::Positive:
            if (!(f > 0)) {
                errorAt(ctx, v, "must be more than 0");
                return false;
            }
            break;
        case Range::Unit:
            if (f < 0 || f > 1) {
                errorAt(ctx, v, "must be within 0 and 1");
                return false;
            }
            break;
    }
    out = f;
    return true;
}

bool Loader::readInt(const FileCtx& ctx, const JsonValue& v, int32_t& out) {
    if (!v.isNumber() || !v.integral) {
        errorAt(ctx, v, "expected an integer");
        return false;
    }
    // Compared at the wider type before narrowing: 2147483647 passes and 2147483648 is reported
    // instead of wrapping to a negative number.
    if (v.integer() < std::numeric_limits<int32_t>::min() || v.integer() > std::numeric_limits<int32_t>::max()) {
        errorAt(ctx, v, "integer out of 32-bit range");
        return false;
    }
    out = static_cast<int32_t>(v.integer());
    return true;
}

bool Loader::readString(const FileCtx& ctx, const JsonValue& v, std::string& out) {
    if (!v.isString()) {
        errorAt(ctx, v, "expected a string");
        return false;
    }
    out.assign(v.text());
    return true;
}

namespace {
// The n numbers of `v` as floats, or the value at fault: `v` itself when it is
// not an array of n numbers, or the item too large for a float (`range` set).
const JsonValue* numbersOf(const JsonValue& v, size_t n, float* out, bool& range) {
    range = false;
    if (!v.isArray() || v.items().size() != n) return &v;
    // All types are checked before the first conversion, so [1e50, "x", 0] is reported as a wrong
    // shape on the whole array and not as a range error on its first item.
    for (size_t i = 0; i < n; ++i)
        if (!v.items()[i].isNumber()) return &v;
    for (size_t i = 0; i < n; ++i) {
        const JsonValue& x = v.items()[i];
        if (!(std::fabs(x.number()) <= std::numeric_limits<float>::max())) {
            // Items before this one are already written to out, so callers must not use the array
            // after a failure.
            range = true;
            return &x;
        }
        out[i] = static_cast<float>(x.number());
    }
    return nullptr;
}
}  // namespace

bool Loader::readNumbers(const FileCtx& ctx, const JsonValue& v, size_t n, float* out, const char* shape) {
    bool range = false;
    if (const JsonValue* bad = numbersOf(v, n, out, range)) {
        // The position follows the fault: the single oversized item for a range error, the whole
        // value for a wrong shape.
        errorAt(ctx, *bad, range ? "number out of range" : shape);
        return false;
    }
    return true;
}

bool Loader::readVec3(const FileCtx& ctx, const JsonValue& v, dusk::Vec3& out) {
    // Read into a local array first, so a half-read vector never reaches out. readVec2 and
    // readColor do the same.
    float f[3];
    if (!readNumbers(ctx, v, 3, f, "expected [x, y, z]")) return false;
    out = {f[0], f[1], f[2]};
    return true;
}

bool Loader::readVec2(const FileCtx& ctx, const JsonValue& v, Vec2& out) {
    float f[2];
    if (!readNumbers(ctx, v, 2, f, "expected [x, y]")) return false;
    out = {f[0], f[1]};
    return true;
}

// All four numbers are required, alpha included, and they are not limited to 0-1.
bool Loader::readColor(const FileCtx& ctx, const JsonValue& v, dusk::Color& out) {
    float f[4];
    if (!readNumbers(ctx, v, 4, f, "expected [r, g, b, a]")) return false;
    out = {f[0], f[1], f[2], f[3]};
    return true;
}

// The result is the position in names, so the order of that list is the caller's numbering and
// must not be changed by itself. The comparison is exact, including case.
bool Loader::readChoice(const FileCtx& ctx, const JsonValue& v, const std::vector<std::string_view>& names, int& out) {
    if (v.isString()) {
        for (size_t i = 0; i < names.size(); ++i) {
            if (names[i] == v.text()) {
                out = static_cast<int>(i);
                return true;
            }
        }
    }
    // A non-string and an unknown string get the same message. Three names give: expected "a", "b"
    // or "c".
    std::string list;
    for (size_t i = 0; i < names.size(); ++i) {
        if (i) list += i + 1 == names.size() ? " or " : ", ";
        list += '"';
        list += names[i];
        list += '"';
    }
    errorAt(ctx, v, "expected " + list);
    return false;
}

bool Loader::expectObject(const FileCtx& ctx, const JsonValue& v) {
    if (v.isObject()) return true;
    errorAt(ctx, v, "expected an object");
    return false;
}

bool Loader::expectArray(const FileCtx& ctx, const JsonValue& v) {
    if (v.isArray()) return true;
    errorAt(ctx, v, "expected an array");
    return false;
}

// [SECTION] ids and references

std::string Loader::mapId(const FileCtx& ctx, std::string_view id) const {
    // An empty prefix leaves ids as written. With the prefix "door1/", the inner id "knob" becomes
    // "door1/knob", but the prefab root's own id becomes the instance's id, since root and
    // instance are one object.
    if (ctx.prefix.empty()) return std::string(id);
    if (id == ctx.rootInner) return ctx.instanceId;
    std::string key = ctx.prefix;
    key += id;
    return key;
}

// Works only once the first pass has registered the ids, or an object further down would be
// reported as missing. The result indexes pending, not scene.objects, and -1 means the problem has
// been reported.
int32_t Loader::resolveObject(const FileCtx& ctx, const JsonValue& v) {
    if (!v.isString()) {
        errorAt(ctx, v, "expected an object id");
        return -1;
    }
    auto it = ids_.find(mapId(ctx, v.text()));
    if (it == ids_.end()) {
        errorAt(ctx, v, "no object with id \"" + std::string(v.text()) + "\"");
        return -1;
    }
    return it->second;
}

namespace {
// CharacterBody counts as a collider here, so it satisfies a search for one through hasComponent.
bool isCollider(ComponentType t) {
    return t == ComponentType::BoxCollider || t == ComponentType::SphereCollider ||
           t == ComponentType::CapsuleCollider || t == ComponentType::MeshCollider ||
           t == ComponentType::CharacterBody;
}
}  // namespace

// The index must be valid: a -1 from resolveObject has to be caught by the caller, as the cast
// would make it a huge index.
bool Loader::hasComponent(int32_t p, ComponentType type) const {
    for (const PendingComp& c : pending[static_cast<size_t>(p)].comps) {
        // A component that failed to classify does not count as present. The widening below goes
        // one way only: asking for Panel is not met by an Image, nor SphereCollider by a
        // BoxCollider.
        if (c.isScript || !c.usable) continue;
        // BoxCollider stands for any collider, Image for anything drawn as one.
        if (type == ComponentType::BoxCollider ? isCollider(c.type)
            : type == ComponentType::Image     ? (c.type == ComponentType::Image || c.type == ComponentType::Panel)
                                               : c.type == type)
            return true;
    }
    return false;
}

// Compares the exact class name as written, so a script derived from cls does not match.
bool Loader::hasScript(int32_t p, std::string_view cls) const {
    for (const PendingComp& c : pending[static_cast<size_t>(p)].comps)
        if (c.isScript && c.usable && c.script == cls) return true;
    return false;
}

bool Loader::readLayer(const FileCtx& ctx, const JsonValue& v, int32_t& out) {
    // A number is accepted without needing a name in the layer table. Only a string is looked up.
    if (v.isNumber()) {
        if (!v.integral || v.integer() < 0 || v.integer() > 31) {
            errorAt(ctx, v, "a layer index is an integer 0-31");
            return false;
        }
        out = static_cast<int32_t>(v.integer());
        return true;
    }
    if (!v.isString()) {
        errorAt(ctx, v, "expected a layer name or index");
        return false;
    }
    for (const auto& [index, e] : ctx.tables.layers) {
        if (e.value == v.text()) {
            out = index;
            return true;
        }
    }
    // Tried after the table, so a file that names layer 5 "Default" gets 5, and one that names
    // none gets 0.
    if (v.text() == "Default") {
        out = 0;
        return true;
    }
    errorAt(ctx, v, "no layer named \"" + std::string(v.text()) + "\"");
    return false;
}

// [SECTION] pass 1: files and objects

void Loader::addDocProblems(const FileCtx& ctx) {
    for (const JsonProblem& p : ctx.doc->problems) report(ctx, p.line, p.column, p.path, p.message);
}

void Loader::processFile(FileCtx& ctx, bool asPrefab, const std::string& expectedName, int32_t preIndex,
                         int32_t parent, bool inTemplate) {
    const JsonValue& root = ctx.doc->value();
    if (!root.isObject()) {
        errorAt(ctx, root, "expected an object");
        return;
    }
    const JsonValue* objects = nullptr;
    const JsonValue* templates = nullptr;
    const JsonValue* settings = nullptr;
    const JsonValue* animations = nullptr;
    // Keys may come in any order. Sections that depend on others are only remembered here and read
    // after the loop, once what they need is in place.
    for (const JsonMember& m : root.members()) {
        const JsonValue& v = m.value;
        if (m.key() == "format") {
            // Checked only when present: a file without a format key loads without a message,
            // unlike one without a name.
            if (!v.isNumber() || !v.integral || v.integer() != 1) errorAt(ctx, v, "unsupported format (expected 1)");
        } else if (m.key() == "name") {
            std::string name;
            if (readString(ctx, v, name) && !expectedName.empty() && name != expectedName)
                errorAt(ctx, v, "name \"" + name + "\" does not match the file name " + expectedName + ".json");
            // An included prefab's name is still checked against its file, but only the top file,
            // which has no includer, names the scene.
            if (ctx.includer == nullptr) scene.name = name;
        } else if (m.key() == "layers") {
            readLayers(ctx, v);
        } else if (m.key() == "settings") {
            settings = &v;
        } else if (m.key() == "materials") {
            readMaterials(ctx, v);
        } else if (m.key() == "clips") {
            readClips(ctx, v);
        } else if (m.key() == "animations") {
            animations = &v;
        } else if (m.key() == "templates") {
            templates = &v;
        } else if (m.key() == "objects") {
            objects = &v;
        } else {
            unknownKey(ctx, root, m);
        }
    }
    if (!root.member("name")) errorMissing(ctx, root, "name");
    // State machines name clips, so every clip of the file is read first.
    if (animations) readAnimations(ctx, *animations);

    // Objects and templates in the order the file gives them, so that of two
    // objects with one id the later one is reported.
    auto collectTemplates = [&] {
        if (!templates || !expectArray(ctx, *templates)) return;
        for (const JsonValue& t : templates->items()) {
            // The size before collecting is the index the root will get, as an object takes its
            // slot before its children do. With 5 entries before, a root with two children fills
            // 5, 6 and 7, and 5 is the root.
            int32_t before = static_cast<int32_t>(pending.size());
            collectObject(ctx, t, -1, true, -1);
            // The root is the first object the template made (an instance's
            // root included), unless it was too broken to make one.
            if (static_cast<int32_t>(pending.size()) > before) {
                pending[static_cast<size_t>(before)].templateRoot = true;
                ctx.ownTemplates.push_back(before);
            }
        }
    };
    // Both pointers lead into the members of the same root, so the lower address is taken as the
    // section written first.
    bool templatesFirst = templates && objects && templates < objects;
    if (templatesFirst) collectTemplates();
    if (asPrefab) {
        if (!objects) {
            errorMissing(ctx, root, "objects");
        } else if (expectArray(ctx, *objects)) {
            if (objects->items().size() != 1) {
                errorAt(ctx, *objects, "a prefab holds exactly one root object");
            } else {
                const JsonValue& r = objects->items()[0];
                // Set before the second pass resolves anything, because mapId compares ids with it
                // to turn the root's inner id into the instance's id.
                if (const JsonValue* id = r.isObject() ? r.get("id") : nullptr; id && id->isString())
                    ctx.rootInner.assign(id->text());
                collectObject(ctx, r, parent, inTemplate, preIndex);
            }
        }
    } else if (objects && expectArray(ctx, *objects)) {
        for (const JsonValue& o : objects->items()) collectObject(ctx, o, -1, false, -1);
    }
    if (!templatesFirst) collectTemplates();
    // After the objects: the sky may come from a prefab's materials.
    if (settings) {
        // Settings in an included prefab are read too, so that mistakes in them are reported, but
        // only the top file's are kept.
        SceneSettingsDesc s;
        readSettings(ctx, *settings, s);
        if (ctx.includer == nullptr) scene.settings = s;
    }
}

int32_t Loader::newPending(FileCtx& ctx, const JsonValue* idValue, int32_t parent, bool inTemplate, int32_t preIndex) {
    // A prefab's root is the object its instance already made: it takes that id.
    int32_t idx = preIndex;
    if (idx < 0) {
        idx = static_cast<int32_t>(pending.size());
        pending.emplace_back();
        PendingObj& n = pending.back();
        n.parent = parent;
        n.isTemplate = inTemplate;
        // A child is reached through its parent, and a scene root through sceneRoots_. A template
        // root goes into neither; processFile records it in ownTemplates.
        if (parent >= 0) pending[static_cast<size_t>(parent)].children.push_back(idx);
        else if (!inTemplate) sceneRoots_.push_back(idx);
    }
    PendingObj& p = pending[static_cast<size_t>(idx)];
    if (!idValue) return idx;
    if (!idValue->isString()) {
        errorAt(ctx, *idValue, "expected a string");
        return idx;
    }
    std::string_view id = idValue->text();
    // Kept even when the id is refused below, since fillObject uses it as the default name.
    p.writtenId.assign(id);
    if (id.empty()) {
        errorAt(ctx, *idValue, "an id cannot be empty");
        return idx;
    }
    // These characters are kept for ids the engine builds, such as templateId#n/innerId, so a
    // written id can never look like one of those.
    size_t bad = id.find_first_of("/#:");
    if (bad != std::string_view::npos) {
        errorAt(ctx, *idValue, "id \"" + std::string(id) + "\" contains '" + id[bad] + "'");
        return idx;
    }
    // The inner id of a prefab's root is checked but not registered, because the object goes by
    // its instance's id.
    if (preIndex >= 0) return idx;
    p.key = mapId(ctx, id);
    if (!ids_.emplace(p.key, idx).second) {
        errorAt(ctx, *idValue, "duplicate id \"" + std::string(id) + "\"");
        // The first object keeps the id. The later one stays in the list without a key, so its
        // components and children are still checked.
        pending[static_cast<size_t>(idx)].key.clear();
    }
    return idx;
}

// Adds one entry for each item, broken ones included, so that an index into comps keeps matching
// the position in the written list. Only entries marked usable are filled later.
void Loader::classifyComponents(FileCtx& ctx, const JsonValue& list, int32_t owner) {
    if (!expectArray(ctx, list)) return;
    for (const JsonValue& c : list.items()) {
        PendingComp pc;
        // Holds addresses of the value and of the file context, so neither may move before the
        // second pass has read them.
        pc.base = {&c, &ctx};
        if (!expectObject(ctx, c)) {
            pending[static_cast<size_t>(owner)].comps.push_back(pc);
            continue;
        }
        const JsonValue* type = c.get("type");
        const JsonValue* script = c.get("script");
        if (type && script) {
            errorAt(ctx, c, "a component has either \"type\" or \"script\", not both");
        } else if (type) {
            if (!type->isString()) {
                errorAt(ctx, *type, "expected a string");
            } else {
                pc.type = componentTypeFromName(type->text());
                // Count doubles as the "not found" answer of componentTypeFromName and is never a
                // usable type.
                if (pc.type == ComponentType::Count) errorAt(ctx, *type, "unknown component type \"" + std::string(type->text()) + "\"");
                else pc.usable = true;
            }
        } else if (script) {
            pc.isScript = true;
            if (!script->isString()) {
                errorAt(ctx, *script, "expected a string");
            } else {
                pc.script = script->text();
                pc.schema = schemas.findClass(script->text());
                if (!pc.schema) errorAt(ctx, *script, "unknown script \"" + std::string(script->text()) + "\"");
                else pc.usable = true;
            }
        } else {
            errorAt(ctx, c, "a component needs \"type\" or \"script\"");
        }
        pending[static_cast<size_t>(owner)].comps.push_back(pc);
    }
}

bool Loader::roomFor(FileCtx& ctx, const JsonValue& v, int32_t preIndex) {
    // Once the limit is hit, later objects are dropped silently, so a huge scene gives one message
    // and not thousands.
    if (tooMany_) return false;
    // A preIndex means the slot exists already and adds nothing. With a limit of 2, the third new
    // object is refused.
    if (preIndex >= 0 || pending.size() < options.maxObjects) return true;
    tooMany_ = true;
    errorAt(ctx, v, "the scene holds more than " + std::to_string(options.maxObjects) +
                        " objects once its prefabs are expanded");
    return false;
}

void Loader::collectObject(FileCtx& ctx, const JsonValue& v, int32_t parent, bool inTemplate, int32_t preIndex) {
    if (!roomFor(ctx, v, preIndex)) return;
    if (!expectObject(ctx, v)) return;
    // An instance goes its own way entirely, so the key checks further down do not apply to it.
    if (v.member("prefab")) {
        expandInstance(ctx, v, parent, inTemplate, preIndex);
        return;
    }
    const JsonValue* id = v.get("id");
    // The object is made even without an id, so that one missing key does not hide mistakes in its
    // components and children.
    if (!id) errorMissing(ctx, v, "id");
    int32_t idx = newPending(ctx, id, parent, inTemplate, preIndex);
    pending[static_cast<size_t>(idx)].base = {&v, &ctx};
    for (const JsonMember& m : v.members()) {
        if (m.key() == "components") {
            classifyComponents(ctx, m.value, idx);
        } else if (m.key() == "children") {
            // Children get the parent's index and not a reference, as collecting them can grow
            // pending and move its entries.
            if (expectArray(ctx, m.value))
                for (const JsonValue& c : m.value.items()) collectObject(ctx, c, idx, inTemplate, -1);
        } else if (m.key() != "id" && m.key() != "name" && m.key() != "tag" && m.key() != "layer" && m.key() != "active" &&
                   m.key() != "position" && m.key() != "rotation" && m.key() != "scale") {
            // The keys let through above are read by applyObjectProps in the second pass. A new
            // key has to be added in both places, or it is either refused or silently ignored.
            unknownKey(ctx, v, m);
        }
    }
}

// [SECTION] pass 2: values

void Loader::applyObjectProps(ObjectDesc& d, const Src& s, bool pose) {
    // Each source carries its own context, so messages and layer names belong to the file where
    // the value was written.
    const FileCtx& ctx = *s.ctx;
    for (const JsonMember& m : s.v->members()) {
        const JsonValue& v = m.value;
        // Only keys present in the source are touched, so calls on the same object stack up. With
        // pose set, the position, rotation, scale and active flag are taken and the rest is
        // skipped.
        if (m.key() == "position") readVec3(ctx, v, d.position);
        else if (m.key() == "rotation") readVec3(ctx, v, d.rotation);
        else if (m.key() == "scale") readVec3(ctx, v, d.scale);
        else if (m.key() == "active") readBool(ctx, v, d.active);
        else if (pose) continue;
        else if (m.key() == "name") readString(ctx, v, d.name);
        else if (m.key() == "tag") readString(ctx, v, d.tag);
        else if (m.key() == "layer") readLayer(ctx, v, d.layer);
    }
}

// Needs finalIndex to be set, which run checks. Sources apply from weakest to strongest: the
// written id as name, then the base, then the layers in order, so a base position [1, 0, 0] under
// a layer's [2, 0, 0] ends as [2, 0, 0].
void Loader::fillObject(int32_t p) {
    const PendingObj& po = pending[static_cast<size_t>(p)];
    ObjectDesc& d = scene.objects[static_cast<size_t>(po.finalIndex)];
    d.name = po.writtenId;
    if (po.base.v) applyObjectProps(d, po.base, false);
    for (const auto& [kind, src] : po.layers) applyObjectProps(d, src, kind == PendingObj::LayerKind::Pose);
    d.components.reserve(po.comps.size());
    for (const PendingComp& pc : po.comps) {
        // Added before the usable test, so components[i] always describes comps[i]. The checks in
        // run rely on that pairing.
        ComponentDesc& c = d.components.emplace_back();
        c.isScript = pc.isScript;
        if (!pc.usable) continue;
        if (pc.isScript) fillScript(pc, c);
        else fillEngineComponent(pc, p, c);
    }
}

// Pairs each template with the prefix of the file that lists it, which run later strips from inner
// ids. A file's own templates come before those of the files it includes.
void Loader::flattenTemplates(const FileCtx& ctx, std::vector<std::pair<int32_t, std::string>>& out) const {
    for (int32_t t : ctx.ownTemplates) out.emplace_back(t, ctx.prefix);
    for (const FileCtx* c : ctx.children) flattenTemplates(*c, out);
}

// [SECTION] run

namespace {

// The objects a file lists itself (its instances' prefabs add more), so that
// room for them is made once rather than by doubling while they are collected.
size_t listedObjects(const JsonValue& root) {
    // Uses an explicit list instead of recursion, and the order of visits does not matter. The
    // count only sizes a reservation, so an object with two children adds 3 and prefab contents
    // are left to normal growth.
    size_t n = 0;
    std::vector<const JsonValue*> lists;
    for (const char* key : {"objects", "templates"})
        if (const JsonValue* list = root.get(key)) lists.push_back(list);
    while (!lists.empty()) {
        const JsonValue* list = lists.back();
        lists.pop_back();
        for (const JsonValue& o : list->items()) {
            ++n;
            if (const JsonValue* children = o.get("children")) lists.push_back(children);
        }
    }
    return n;
}

}  // namespace

SceneLoadResult Loader::run(std::shared_ptr<const JsonDocument> doc, const std::string& file) {
    SceneLoadResult result;
    scene.file = file;
    contentDir = options.contentDir ? *options.contentDir : contentFolderFor(fs::path(file));
    findOptions = options;
    findOptions.contentDir = contentDir;

    // This reference is used to the end of run, and pending sources hold context addresses as
    // well, so files_ must not move its elements when an include adds one.
    FileCtx& top = files_.emplace_back();
    top.file = file;
    top.doc = std::move(doc);
    std::string expected = stemOf(file);
    if (options.asPrefab) top.prefabName = expected;
    // Done before the syntax test, so a document that cannot be walked still explains why.
    // Problems short of a syntax error are reported and the walk goes on, to gather further
    // errors.
    addDocProblems(top);
    if (!top.doc->syntaxError) {
        // No more than the limit: past it nothing more is collected.
        const size_t listed = std::min(listedObjects(top.doc->value()), options.maxObjects);
        pending.reserve(listed);
        ids_.reserve(listed);
        processFile(top, options.asPrefab, expected, -1, -1, false);
    }
    // A scene past the object limit goes no further than the error.
    if (!top.doc->syntaxError && !tooMany_) {
        // Scene order: depth first from the roots, then the template trees.
        std::vector<std::pair<int32_t, std::string>> templates;
        flattenTemplates(top, templates);
        scene.objects.reserve(pending.size());
        // Walks one tree with a stack of pending index and final parent index. A parent is placed
        // before its children, so its finalIndex is known when they refer to it, and each tree
        // fills an unbroken run of scene.objects.
        auto place = [&](int32_t root, bool isTemplate, const std::string& strip) {
            std::vector<std::pair<int32_t, int32_t>> stack{{root, -1}};
            while (!stack.empty()) {
                auto [p, parent] = stack.back();
                stack.pop_back();
                PendingObj& po = pending[static_cast<size_t>(p)];
                po.finalIndex = static_cast<int32_t>(scene.objects.size());
                ObjectDesc& d = scene.objects.emplace_back();
                d.id = po.key;
                // Inside a template, ids are the template's own: copies become
                // `templateId#n/innerId`.
                if (isTemplate && p != root && !strip.empty() && d.id.starts_with(strip)) d.id.erase(0, strip.size());
                d.isTemplate = isTemplate;
                d.parent = parent;
                if (parent >= 0) scene.objects[static_cast<size_t>(parent)].children.push_back(po.finalIndex);
                // Pushed in reverse so that the first child is popped first. A root R with
                // children A and B, where A has child A1, is placed as R, A, A1, B.
                for (auto it = po.children.rbegin(); it != po.children.rend(); ++it)
                    stack.emplace_back(*it, po.finalIndex);
            }
        };
        for (int32_t r : sceneRoots_) place(r, false, {});
        for (const auto& [t, strip] : templates) {
            // Recorded before placing, because the template's root takes the next free slot.
            scene.templates.push_back(static_cast<int32_t>(scene.objects.size()));
            place(t, true, strip);
        }
        // Starts only after every tree is placed: by then final indices are known for forward
        // references, and scene.objects no longer grows under the references fillObject holds.
        for (size_t p = 0; p < pending.size(); ++p)
            if (pending[p].finalIndex >= 0) fillObject(static_cast<int32_t>(p));
        for (const auto& [index, e] : top.tables.layers) scene.layers[index] = e.value;
        for (const auto& [key, e] : top.tables.materials) scene.materials[key] = e.value;
        for (const auto& [key, e] : top.tables.clips) scene.clips[key] = e.value;
        for (const auto& [key, e] : top.tables.animations) scene.animations[key] = e.value;
        // A separate loop, so that checks run when all objects have their values, whatever order
        // they were filled in. Scripts and unusable components are left out.
        for (size_t p = 0; p < pending.size(); ++p) {
            const PendingObj& po = pending[p];
            if (po.finalIndex < 0) continue;
            const ObjectDesc& d = scene.objects[static_cast<size_t>(po.finalIndex)];
            for (size_t i = 0; i < po.comps.size(); ++i)
                if (po.comps[i].usable && !po.comps[i].isScript)
                    checkComponent(po.comps[i], static_cast<int32_t>(p), d.components[i]);
        }
    }

    auto sorted = [](std::vector<PendingError>& list) {
        // Orders by file and position, then by discovery, so the same input lists its messages the
        // same way each time.
        std::sort(list.begin(), list.end(), [](const PendingError& a, const PendingError& b) {
            if (a.sortKey != b.sortKey) return a.sortKey < b.sortKey;
            return a.seq < b.seq;
        });
        std::vector<SceneError> out;
        out.reserve(list.size());
        for (auto& e : list) out.push_back(std::move(e.error));
        return out;
    };
    result.errors = sorted(errors_);
    result.warnings = sorted(warnings_);
    // Warnings do not hold the scene back, but one error does. The move empties the Loader's
    // scene, so run is not to be called twice.
    if (result.errors.empty()) result.scene = std::move(scene);
    return result;
}

}  // namespace sceneload
}  // namespace dusk::engine
