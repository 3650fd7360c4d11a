#pragma once
// Internals of the scene loader, shared by its source files (loader.cpp: files,
// objects and prefab instances; load_assets.cpp: layers, settings, materials,
// clips, animations; load_components.cpp: engine components; load_scripts.cpp:
// script fields and bindings). Nothing outside engine/scene includes this.
//
// Loading runs in two passes. The first walks every file (the scene and each
// prefab instance) and lays out the objects: ids, parents, which components
// each has, which override applies where. The second, once every id and every
// component kind is known, reads the values and resolves references. Errors
// are gathered with their place in the file order and sorted at the end.

#include <cstdint>
#include <deque>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/scene/json_tree.h"
#include "engine/scene/loader.h"
#include "engine/scene/scene_desc.h"
#include "engine/script/schema.h"

namespace dusk::engine::sceneload {

struct FileCtx;

/// An asset table entry and where it was defined (for conflict messages).
template <class T>
struct Entry {
    T value;
    const FileCtx* ctx = nullptr;
    const JsonMember* member = nullptr;
};

/// What a file defines, plus everything its prefab instances brought in.
struct Tables {
    std::map<int32_t, Entry<std::string>> layers;
    std::map<std::string, Entry<MaterialDesc>, std::less<>> materials;
    std::map<std::string, Entry<std::string>, std::less<>> clips;
    std::map<std::string, Entry<AnimationDesc>, std::less<>> animations;
};

/// One file as seen through one use of it: the scene itself, or a prefab as
/// copied by one instance. A prefab used twice is read through two contexts, so
/// that each copy's errors name their own instance.
struct FileCtx {
    std::string file;  // as written in messages
    std::shared_ptr<const JsonDocument> doc;
    const FileCtx* includer = nullptr;
    std::string prefabName;  // the name it was included (or loaded) as a prefab under
    std::string instanceId;  // full id of the instance; empty for the top file
    std::string prefix;      // instanceId + "/", or empty
    std::string rootInner;   // the prefab root's own id, which stands for instanceId
    std::string suffix;      // " (instance ID at FILE:LINE:COLUMN)" ..., innermost first
    std::vector<uint64_t> order;        // positions of the enclosing instances, outermost first
    std::vector<int32_t> ownTemplates;  // pending indices of this file's template roots
    std::vector<FileCtx*> children;     // contexts of this file's instances, in file order
    Tables tables;
};

struct Src {
    const JsonValue* v = nullptr;
    const FileCtx* ctx = nullptr;
};

struct PendingComp {
    Src base;
    bool isScript = false;
    bool usable = false;  // its type or class is known
    ComponentType type = ComponentType::Count;
    std::string_view script;
    const ClassSchema* schema = nullptr;
    std::vector<Src> overrides;  // applied after base, in order
};

struct PendingObj {
    enum class LayerKind : uint8_t { Override, Pose };
    std::string key;        // full id
    std::string writtenId;  // the id its own file gives it
    Src base;               // the object as written; for an instance, its prefab's root
    std::vector<std::pair<LayerKind, Src>> layers;  // overrides and instance poses, in order
    std::vector<PendingComp> comps;
    int32_t parent = -1;
    std::vector<int32_t> children;
    bool isTemplate = false;
    bool templateRoot = false;
    int32_t finalIndex = -1;
};

struct PendingError {
    SceneError error;
    std::vector<uint64_t> sortKey;
    size_t seq = 0;
};

enum class Range : uint8_t { Any, NonNegative, Positive, Unit };

class Loader {
public:
    Loader(const SchemaProvider& schemas, const SceneLoadOptions& options);

    SceneLoadResult run(std::shared_ptr<const JsonDocument> doc, const std::string& file);

    // [SECTION] messages
    void report(const FileCtx& ctx, uint32_t line, uint32_t column, std::string path, std::string message,
                bool warning = false);
    void errorAt(const FileCtx& ctx, const JsonValue& v, std::string message);
    void errorKey(const FileCtx& ctx, const JsonValue& object, const JsonMember& m, std::string message);
    void errorMissing(const FileCtx& ctx, const JsonValue& object, std::string_view key);
    void unknownKey(const FileCtx& ctx, const JsonValue& object, const JsonMember& m);

    // [SECTION] value readers: each reports at the value and returns false when it is wrong
    bool readBool(const FileCtx& ctx, const JsonValue& v, bool& out);
    bool readFloat(const FileCtx& ctx, const JsonValue& v, float& out, Range range = Range::Any);
    bool readInt(const FileCtx& ctx, const JsonValue& v, int32_t& out);
    bool readString(const FileCtx& ctx, const JsonValue& v, std::string& out);
    bool readVec3(const FileCtx& ctx, const JsonValue& v, dusk::Vec3& out);
    bool readVec2(const FileCtx& ctx, const JsonValue& v, Vec2& out);
    bool readColor(const FileCtx& ctx, const JsonValue& v, dusk::Color& out);
    /// n numbers as floats; `shape` is the message for anything but n numbers.
    bool readNumbers(const FileCtx& ctx, const JsonValue& v, size_t n, float* out, const char* shape);
    /// One of `names` (the result is its index).
    bool readChoice(const FileCtx& ctx, const JsonValue& v, const std::vector<std::string_view>& names, int& out);
    bool expectObject(const FileCtx& ctx, const JsonValue& v);
    bool expectArray(const FileCtx& ctx, const JsonValue& v);

    // [SECTION] ids and references
    std::string mapId(const FileCtx& ctx, std::string_view id) const;
    /// The pending object with this full id, or -1.
    int32_t findId(const std::string& key) const {
        auto it = ids_.find(key);
        return it == ids_.end() ? -1 : it->second;
    }
    /// The pending object an id names, or -1 (reported).
    int32_t resolveObject(const FileCtx& ctx, const JsonValue& v);
    bool hasComponent(int32_t pending, ComponentType type) const;
    bool hasScript(int32_t pending, std::string_view cls) const;
    /// The layer a value names (index or name, in the file's own layers).
    bool readLayer(const FileCtx& ctx, const JsonValue& v, int32_t& out);

    // [SECTION] assets (load_assets.cpp)
    void readLayers(FileCtx& ctx, const JsonValue& v);
    void readMaterials(FileCtx& ctx, const JsonValue& v);
    void readClips(FileCtx& ctx, const JsonValue& v);
    /// A texture path: inside the content folder; `check` warns when the file is missing.
    void readPicture(const FileCtx& ctx, const JsonValue& v, std::string& path);
    /// A sound file's path (a clip, a level's ambience): false, with its error, when it is not one.
    bool readSoundFile(const FileCtx& ctx, const JsonValue& v, std::string& path);
    /// A Mesh's model path: inside the content folder, a glTF file that opens
    /// and has something to draw (an error naming the file otherwise).
    void readModel(const FileCtx& ctx, const JsonValue& v, std::string& path);
    void readAnimations(FileCtx& ctx, const JsonValue& v);
    void readSettings(FileCtx& ctx, const JsonValue& v, SceneSettingsDesc& out);
    void mergeTables(FileCtx& into, const FileCtx& from);

    // [SECTION] engine components (load_components.cpp)
    void fillEngineComponent(const PendingComp& pc, int32_t owner, ComponentDesc& out);
    void checkComponent(const PendingComp& pc, int32_t owner, const ComponentDesc& c);

    // [SECTION] scripts (load_scripts.cpp)
    void fillScript(const PendingComp& pc, ComponentDesc& out);
    void readBindings(const FileCtx& ctx, const JsonValue& v, std::vector<BindingDesc>& out, bool slider);
    /// The scene-name warning for a text field value, when asked for.
    void sceneNameWarning(const FileCtx& ctx, const JsonValue& v);

    const SchemaProvider& schemas;
    const SceneLoadOptions& options;
    std::vector<PendingObj> pending;
    SceneDesc scene;
    std::filesystem::path contentDir;
    SceneLoadOptions findOptions;  // for scene-name warnings

private:
    void processFile(FileCtx& ctx, bool asPrefab, const std::string& expectedName, int32_t preIndex,
                     int32_t parent, bool inTemplate);
    /// False once the scene is full (reported at `v`, the object that would pass the limit).
    bool roomFor(FileCtx& ctx, const JsonValue& v, int32_t preIndex);
    void collectObject(FileCtx& ctx, const JsonValue& v, int32_t parent, bool inTemplate, int32_t preIndex);
    void expandInstance(FileCtx& ctx, const JsonValue& v, int32_t parent, bool inTemplate, int32_t preIndex);
    void applyOverrides(FileCtx& ctx, FileCtx& child, const JsonValue& overrides, const std::string& prefab);
    int32_t newPending(FileCtx& ctx, const JsonValue* idValue, int32_t parent, bool inTemplate, int32_t preIndex);
    void classifyComponents(FileCtx& ctx, const JsonValue& list, int32_t owner);
    void addDocProblems(const FileCtx& ctx);
    void order(std::vector<int32_t>& roots, std::vector<int32_t>& templateRoots);
    void flattenTemplates(const FileCtx& ctx, std::vector<std::pair<int32_t, std::string>>& out) const;
    void fillObject(int32_t p);
    void applyObjectProps(ObjectDesc& d, const Src& s, bool pose);
    std::shared_ptr<const JsonDocument> readPrefab(const std::filesystem::path& path);

    std::deque<FileCtx> files_;
    std::unordered_map<std::string, int32_t> ids_;
    std::vector<int32_t> sceneRoots_;
    std::vector<PendingError> errors_;
    std::vector<PendingError> warnings_;
    std::map<std::string, std::shared_ptr<const JsonDocument>> prefabDocs_;
    std::map<std::string, std::string> prefabProblems_;  // why a prefab file could not be read
    bool tooMany_ = false;  // the scene passed kMaxSceneObjects: nothing more is collected
};

/// `FILE:LINE:COLUMN` of a value.
std::string where(const FileCtx& ctx, const JsonValue& v);
/// A scene or prefab name as files are named: no folders, nothing that could
/// step outside the content folder.
bool plainName(std::string_view name);
bool isFile(const std::filesystem::path& p);

}  // namespace dusk::engine::sceneload
