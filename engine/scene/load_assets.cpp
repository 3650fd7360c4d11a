// Scene-level tables: layers, settings, materials, clips, animations, and how a
// prefab's tables join the including file's.

#include <algorithm>
#include <filesystem>
#include <string>
#include <system_error>
#include <type_traits>
#include <vector>

#include "engine/model/model_file.h"
#include "engine/scene/content_path.h"
#include "engine/scene/load_context.h"

namespace dusk::engine::sceneload {

namespace fs = std::filesystem;

// Reads a scene or prefab file's top-level tables from JSON into that file's context, and joins
// one file's tables into another's. Entries keep pointers to the context and JSON member they came
// from, so mergeTables can compare definitions and name the files that disagree; those contexts
// and documents must outlive the tables. Materials have to be read before settings, because the
// skybox setting is looked up among them. Animations take two passes, clips and then state
// machines, because states name clips. A refused value is reported and reading moves on, so one
// load can list several errors.
void Loader::readLayers(FileCtx& ctx, const JsonValue& v) {
    if (!expectObject(ctx, v)) return;
    for (const JsonMember& m : v.members()) {
        int index = -1;
        // No more than two digits reach stoi, so it can neither throw nor overflow. "7" gives 7,
        // while "-1", "1a" and "100" leave index at -1 and are refused below.
        if (!m.key().empty() && m.key().size() <= 2 && std::all_of(m.key().begin(), m.key().end(), [](char c) {
                return c >= '0' && c <= '9';
            }))
            index = std::stoi(std::string(m.key()));
        // A leading zero is refused, so "07" cannot be a second spelling of layer 7. "0" has size
        // 1 and passes; "32" fails the range.
        if (index < 0 || index > 31 || (m.key().size() == 2 && m.key()[0] == '0')) {
            errorKey(ctx, v, m, "a layer key is an index 0-31");
            continue;
        }
        std::string name;
        if (!readString(ctx, m.value, name)) continue;
        if (name.empty()) {
            errorAt(ctx, m.value, "a layer name cannot be empty");
            continue;
        }
        // The table is keyed by index, so a repeated name has to be searched for by value. The
        // first layer to use a name keeps it and the later one is not stored.
        bool taken = false;
        for (const auto& [i, e] : ctx.tables.layers) {
            if (e.value == name) {
                errorAt(ctx, m.value, "layer name \"" + name + "\" is already layer " + std::to_string(i));
                taken = true;
            }
        }
        // Keeps the addresses of the context and the member; mergeTables takes the line and column
        // of a conflict from them.
        if (!taken) ctx.tables.layers[index] = {name, &ctx, &m};
    }
}

namespace {
// Asset paths stay inside the content folder.
bool contentRelative(std::string_view p) {
    // Judges the text alone, without touching the disk. A colon is refused at any position, which
    // covers drive letters such as "C:x".
    if (p.empty() || p[0] == '/' || p[0] == '\\' || p.find(':') != std::string_view::npos) return false;
    // Compares whole path parts: "a/../b.png" is refused even though it would end up inside the
    // folder, while "a..b.png" passes.
    for (const auto& part : fs::path(p)) if (part == "..") return false;
    return true;
}
}  // namespace

// Each material is built in a local MaterialDesc, so settings that are not written keep that
// type's defaults.
void Loader::readMaterials(FileCtx& ctx, const JsonValue& v) {
    if (!expectObject(ctx, v)) return;
    for (const JsonMember& m : v.members()) {
        const JsonValue& mv = m.value;
        if (!expectObject(ctx, mv)) continue;
        MaterialDesc d;
        // The kind is looked up before the other keys because it decides which of them are
        // allowed, and it may be written after them.
        if (const JsonValue* kind = mv.get("kind")) {
            int k = 1;
            // k is the position in the list, so 0 is the skybox. A refused kind leaves d.kind at
            // its default, and the remaining keys are judged by that.
            if (readChoice(ctx, *kind, {"skybox", "surface"}, k)) d.kind = k == 0 ? MaterialKind::Skybox : MaterialKind::Surface;
        }
        bool sky = d.kind == MaterialKind::Skybox;
        for (const JsonMember& s : mv.members()) {
            if (s.key() == "kind") continue;
            // Each branch ties a key to a kind: "top" in a surface material matches none of them
            // and ends in the unknown-key error. "texture" is the setting both kinds take.
            if (sky && s.key() == "top") readColor(ctx, s.value, d.top);
            else if (sky && s.key() == "bottom") readColor(ctx, s.value, d.bottom);
            else if (!sky && s.key() == "color") readColor(ctx, s.value, d.color);
            else if (!sky && s.key() == "emissive") readColor(ctx, s.value, d.emissive);
            else if (!sky && s.key() == "unlit") readBool(ctx, s.value, d.unlit);
            else if (!sky && s.key() == "tile") readFloat(ctx, s.value, d.tile, Range::Positive);
            else if (s.key() == "texture") readPicture(ctx, s.value, d.texture);
            else if (!sky && s.key() == "normalMap") readPicture(ctx, s.value, d.normalMap);
            else
                errorKey(ctx, mv, s,
                         "unknown key \"" + std::string(s.key()) + "\" for a " + (sky ? "skybox" : "surface") + " material");
        }
        // Stored even when some of its settings were refused, so a reference to this material does
        // not add a misleading "no material" error.
        ctx.tables.materials[std::string(m.key())] = {d, &ctx, &m};
    }
}


// Writes straight into path, and clears it when it points outside the content folder so that the
// refused text is not used later.
void Loader::readPicture(const FileCtx& ctx, const JsonValue& v, std::string& path) {
    if (!readString(ctx, v, path)) return;
    if (!contentRelative(path)) {
        errorAt(ctx, v, "a texture path is relative to the content folder, inside it");
        path.clear();
        return;
    }
    // The disk is looked at only when warnings are wanted. A missing texture does not clear the
    // path.
    if (options.warnings) {
        std::error_code ec;
        // The error_code overload keeps a file system failure from throwing; it then counts as no
        // such file.
        if (!fs::is_regular_file(contentDir / path, ec))
            report(ctx, v.line, v.column, jsonPath(*ctx.doc, v), "no texture file \"" + path + "\"", true);
    }
}

// Returns whether the path is acceptable as text. A file that is missing or cannot be opened is
// reported when warnings are on, but the result is still true, so readClips keeps the entry.
bool Loader::readSoundFile(const FileCtx& ctx, const JsonValue& v, std::string& path) {
    if (!readString(ctx, v, path)) return false;
    if (!contentRelative(path)) {
        errorAt(ctx, v, "a clip path is relative to the content folder, inside it");
        path.clear();
        return false;
    }
    if (options.warnings) {
        // What play would refuse to open, said as play says it.
        const std::string why = contentFileProblem(contentDir, contentDir / path);
        if (!why.empty())
            report(ctx, v.line, v.column, jsonPath(*ctx.doc, v),
                   why == "no such file" ? "no sound file \"" + path + "\"" : "sound file \"" + path + "\": " + why, true);
    }
    return true;
}

// Unlike textures and sounds, a model is opened and loaded here whatever the warning option says,
// and any problem is an error.
void Loader::readModel(const FileCtx& ctx, const JsonValue& v, std::string& path) {
    // Reads into a local, so each early return leaves the caller's path as it was, for example the
    // model a prefab gave.
    std::string p;
    if (!readString(ctx, v, p)) return;
    if (!contentRelative(p)) {
        errorAt(ctx, v, "a model path is relative to the content folder, inside it");
        return;
    }
    // The comparison is case-sensitive: "a.glb" passes and "a.GLB" is refused.
    const std::string ext = fs::path(p).extension().string();
    if (ext != ".glb" && ext != ".gltf") {
        errorAt(ctx, v, "model file \"" + p + "\": a model is a .glb or .gltf file");
        return;
    }
    std::string why = contentFileProblem(contentDir, contentDir / p);
    // The model is loaded just for its error text and the result is dropped. It runs only if
    // contentFileProblem found nothing, so the first reason is the one shown.
    if (why.empty()) why = loadModel(contentDir, contentDir / p).error;
    if (!why.empty()) {
        errorAt(ctx, v, "model file \"" + p + "\": " + why);
        return;
    }
    path = p;
}

// A clip whose path is refused gets no entry, so audio sources that name it report it as well.
void Loader::readClips(FileCtx& ctx, const JsonValue& v) {
    if (!expectObject(ctx, v)) return;
    for (const JsonMember& m : v.members()) {
        std::string path;
        if (!readSoundFile(ctx, m.value, path)) continue;
        ctx.tables.clips[std::string(m.key())] = {path, &ctx, &m};
    }
}

namespace {

// Reads one track into d, which the caller has already added to the clip, and raises lastTime to
// the latest key time. lastTime is shared by the tracks and events of one clip.
void readTrack(Loader& L, const FileCtx& ctx, const JsonValue& t, TrackDesc& d, float& lastTime) {
    if (!L.expectObject(ctx, t)) return;
    for (const JsonMember& m : t.members()) {
        if (m.key() == "path") {
            L.readString(ctx, m.value, d.path);
        } else if (m.key() == "property") {
            int k = 0;
            // The cast relies on TrackProperty listing position, rotation and scale in this order.
            if (L.readChoice(ctx, m.value, {"position", "rotation", "scale"}, k)) d.property = static_cast<TrackProperty>(k);
        } else if (m.key() == "keys") {
            if (!L.expectArray(ctx, m.value)) continue;
            for (const JsonValue& k : m.value.items()) {
                // The shape is checked before items are indexed below, so a short or mixed array
                // gives one error for the whole key instead of one for each number.
                bool ok = k.isArray() && k.items().size() == 4 &&
                          std::all_of(k.items().begin(), k.items().end(), [](const JsonValue& x) { return x.isNumber(); });
                if (!ok) {
                    L.errorAt(ctx, k, "expected [t, x, y, z]");
                    continue;
                }
                TrackKey key;
                // A key is dropped whole if any of its four numbers is refused, and lastTime is
                // raised only after that, so a dropped key cannot lengthen the clip.
                if (!L.readFloat(ctx, k.items()[0], key.time, Range::NonNegative)) continue;
                if (!L.readFloat(ctx, k.items()[1], key.value.x) || !L.readFloat(ctx, k.items()[2], key.value.y) ||
                    !L.readFloat(ctx, k.items()[3], key.value.z))
                    continue;
                lastTime = std::max(lastTime, key.time);
                d.keys.push_back(key);
            }
            // Keys may be written in any order. The sort is stable, so two keys at the same time
            // stay in file order.
            std::stable_sort(d.keys.begin(), d.keys.end(), [](const TrackKey& a, const TrackKey& b) { return a.time < b.time; });
        } else {
            L.unknownKey(ctx, t, m);
        }
    }
    // Asks for the key's presence, not its validity: a property with a wrong value was reported
    // above and is not also called missing.
    if (!t.member("property")) L.errorMissing(ctx, t, "property");
    if (!t.member("keys")) L.errorMissing(ctx, t, "keys");
}

// Reads one event into d. Its time counts towards lastTime just as a key's does, so an event after
// the last key lengthens a clip without a written length.
void readEvent(Loader& L, const FileCtx& ctx, const JsonValue& e, ClipEventDesc& d, float& lastTime) {
    if (!L.expectObject(ctx, e)) return;
    for (const JsonMember& m : e.members()) {
        if (m.key() == "time") {
            if (L.readFloat(ctx, m.value, d.time, Range::NonNegative)) lastTime = std::max(lastTime, d.time);
        } else if (m.key() == "script") {
            // The script's name is checked here, once. Whether the animated object carries the
            // script depends on the object, and checkComponent looks at that.
            if (L.readString(ctx, m.value, d.script) && !L.schemas.findClass(d.script))
                L.errorAt(ctx, m.value, "unknown script \"" + d.script + "\"");
        } else if (m.key() == "action") {
            L.readString(ctx, m.value, d.action);
        } else {
            L.unknownKey(ctx, e, m);
        }
    }
    for (const char* k : {"time", "script", "action"})
        if (!e.member(k)) L.errorMissing(ctx, e, k);
}

// Expects v to be an object already; readAnimations checks that before calling.
void readClip(Loader& L, const FileCtx& ctx, const JsonValue& v, ClipDesc& d) {
    // Without a length a clip lasts until its last key or event.
    float lastTime = 0;
    bool hasLength = false;
    for (const JsonMember& m : v.members()) {
        if (m.key() == "length") {
            hasLength = L.readFloat(ctx, m.value, d.length, Range::NonNegative);
        } else if (m.key() == "loop") {
            L.readBool(ctx, m.value, d.loop);
        } else if (m.key() == "tracks") {
            if (!L.expectArray(ctx, m.value)) continue;
            // The new track is added first and filled in place, so a track with errors still takes
            // its position in the list.
            for (const JsonValue& t : m.value.items()) readTrack(L, ctx, t, d.tracks.emplace_back(), lastTime);
        } else if (m.key() == "events") {
            if (!L.expectArray(ctx, m.value)) continue;
            for (const JsonValue& e : m.value.items()) readEvent(L, ctx, e, d.events.emplace_back(), lastTime);
            // Sorted by time after the whole list is read; events at the same time keep the order
            // they were written in.
            std::stable_sort(d.events.begin(), d.events.end(),
                             [](const ClipEventDesc& a, const ClipEventDesc& b) { return a.time < b.time; });
        } else {
            L.errorKey(ctx, v, m, "unknown key \"" + std::string(m.key()) + "\" for a clip");
        }
    }
    // With keys at 0 and 1.5 and an event at 2, the length becomes 2. A length that was written
    // but refused is not replaced by this value; d.length keeps its default.
    if (!hasLength && !v.member("length")) d.length = lastTime;
}

// Appends name and flag pairs in file order. False means v is not an object; a single flag that is
// not a boolean is reported and left out, and the result is still true.
bool readFlagMap(Loader& L, const FileCtx& ctx, const JsonValue& v, std::vector<std::pair<std::string, bool>>& out) {
    if (!L.expectObject(ctx, v)) return false;
    for (const JsonMember& m : v.members()) {
        bool b = false;
        if (L.readBool(ctx, m.value, b)) out.emplace_back(std::string(m.key()), b);
    }
    return true;
}

}  // namespace

void Loader::readAnimations(FileCtx& ctx, const JsonValue& v) {
    if (!expectObject(ctx, v)) return;
    auto& table = ctx.tables.animations;
    // State machines wait here until the clips are in the table, so a machine may be written above
    // the clips it uses.
    std::vector<const JsonMember*> machines;
    for (const JsonMember& m : v.members()) {
        if (!expectObject(ctx, m.value)) continue;
        // The presence of "states" is what makes an entry a state machine; anything else is read
        // as a clip.
        if (m.value.member("states")) {
            machines.push_back(&m);
            continue;
        }
        AnimationDesc a;
        readClip(*this, ctx, m.value, a.clip);
        table[std::string(m.key())] = {std::move(a), &ctx, &m};
    }
    for (const JsonMember* mp : machines) {
        const JsonValue& mv = mp->value;
        AnimationDesc a;
        a.isStateMachine = true;
        StateMachineDesc& sm = a.machine;
        // States first: the start and the transitions name them.
        const JsonValue& states = *mv.get("states");
        std::vector<std::string_view> names;  // a state whose clip is wrong still exists
        if (expectObject(ctx, states)) {
            for (const JsonMember& s : states.members()) {
                // The name is noted before its clip is checked, so a bad clip does not also cause
                // "no state" errors for the start and the transitions.
                names.push_back(s.key());
                std::string clip;
                if (!readString(ctx, s.value, clip)) continue;
                auto it = table.find(clip);
                // A state must play a clip. Another state machine is refused, whether it is
                // already in the table or still waiting its turn.
                if (it == table.end() || it->second.value.isStateMachine) {
                    errorAt(ctx, s.value, "no clip \"" + clip + "\" in animations");
                    continue;
                }
                sm.states[std::string(s.key())] = clip;
            }
        }
        // Checks against the written names and not sm.states, which lacks the states whose clip
        // was refused.
        auto isState = [&](const JsonValue& x) {
            return x.isString() && std::find(names.begin(), names.end(), x.text()) != names.end();
        };
        for (const JsonMember& m : mv.members()) {
            if (m.key() == "states") continue;
            if (m.key() == "parameters") {
                readFlagMap(*this, ctx, m.value, sm.parameters);
            } else if (m.key() == "start") {
                if (readString(ctx, m.value, sm.start) && !isState(m.value))
                    errorAt(ctx, m.value, "no state \"" + sm.start + "\"");
            } else if (m.key() == "transitions") {
                if (!expectArray(ctx, m.value)) continue;
                for (const JsonValue& t : m.value.items()) {
                    if (!expectObject(ctx, t)) continue;
                    TransitionDesc td;
                    for (const JsonMember& k : t.members()) {
                        if (k.key() == "from") {
                            // "any" is accepted as a source without a state of that name; "to" has
                            // no such exception.
                            if (readString(ctx, k.value, td.from) && td.from != "any" && !isState(k.value))
                                errorAt(ctx, k.value, "no state \"" + td.from + "\"");
                        } else if (k.key() == "to") {
                            if (readString(ctx, k.value, td.to) && !isState(k.value))
                                errorAt(ctx, k.value, "no state \"" + td.to + "\"");
                        } else if (k.key() == "when") {
                            // If "when" is not an object there are no members to check against the
                            // parameters, so the loop below is skipped.
                            if (!readFlagMap(*this, ctx, k.value, td.when)) continue;
                            // A condition on a parameter nobody declared could never be met on purpose.
                            for (const JsonMember& c : k.value.members()) {
                                bool declared = std::any_of(sm.parameters.begin(), sm.parameters.end(),
                                                            [&](const auto& p) { return p.first == c.key(); });
                                if (!declared) errorKey(ctx, k.value, c, "no parameter \"" + std::string(c.key()) + "\"");
                            }
                        } else {
                            unknownKey(ctx, t, k);
                        }
                    }
                    if (!t.member("from")) errorMissing(ctx, t, "from");
                    if (!t.member("to")) errorMissing(ctx, t, "to");
                    sm.transitions.push_back(std::move(td));
                }
            } else {
                errorKey(ctx, mv, m, "unknown key \"" + std::string(m.key()) + "\" for a state machine");
            }
        }
        if (!mv.member("start")) errorMissing(ctx, mv, "start");
        // sm refers into a, so it must not be used after this move.
        table[std::string(mp->key())] = {std::move(a), &ctx, mp};
    }
}

// Writes into out key by key, so settings that are not in the file keep the values out came with.
void Loader::readSettings(FileCtx& ctx, const JsonValue& v, SceneSettingsDesc& out) {
    if (!expectObject(ctx, v)) return;
    for (const JsonMember& m : v.members()) {
        if (m.key() == "skybox") {
            if (m.value.isNull()) continue;
            // An empty name means no skybox and is not looked up.
            if (!readString(ctx, m.value, out.skybox) || out.skybox.empty()) continue;
            auto it = ctx.tables.materials.find(out.skybox);
            if (it == ctx.tables.materials.end()) errorAt(ctx, m.value, "no material \"" + out.skybox + "\"");
            else if (it->second.value.kind != MaterialKind::Skybox)
                errorAt(ctx, m.value, "material \"" + out.skybox + "\" is not a skybox");
        } else if (m.key() == "queriesHitTriggers") {
            readBool(ctx, m.value, out.queriesHitTriggers);
        } else if (m.key() == "ambience") {
            if (m.value.isNull()) continue;
            readSoundFile(ctx, m.value, out.ambience);
        } else if (m.key() == "ambienceVolume") {
            readFloat(ctx, m.value, out.ambienceVolume, Range::NonNegative);
        } else if (m.key() == "ambient") {
            readColor(ctx, m.value, out.ambient);
        } else if (m.key() == "fog") {
            if (!expectObject(ctx, m.value)) continue;
            // The object's presence turns fog on, so an empty "fog" object gives fog with the
            // default color and distances.
            out.hasFog = true;
            for (const JsonMember& f : m.value.members()) {
                if (f.key() == "color") readColor(ctx, f.value, out.fog.color);
                else if (f.key() == "start") readFloat(ctx, f.value, out.fog.start, Range::NonNegative);
                else if (f.key() == "end") readFloat(ctx, f.value, out.fog.end, Range::NonNegative);
                else unknownKey(ctx, m.value, f);
            }
        } else if (m.key() == "navigation") {
            if (!expectObject(ctx, m.value)) continue;
            NavBakeDesc& n = out.navigation;
            for (const JsonMember& f : m.value.members()) {
                if (f.key() == "cellSize") readFloat(ctx, f.value, n.cellSize, Range::Positive);
                else if (f.key() == "agentRadius") readFloat(ctx, f.value, n.agentRadius, Range::NonNegative);
                else if (f.key() == "agentHeight") readFloat(ctx, f.value, n.agentHeight, Range::Positive);
                else if (f.key() == "agentClimb") readFloat(ctx, f.value, n.agentClimb, Range::NonNegative);
                else if (f.key() == "agentSlope") {
                    // Read into a copy so that a slope of 90 or more leaves n.agentSlope
                    // untouched: 89.5 is stored, 90 is refused.
                    float a = n.agentSlope;
                    if (readFloat(ctx, f.value, a, Range::NonNegative)) {
                        if (a >= 90) errorAt(ctx, f.value, "must be below 90");
                        else n.agentSlope = a;
                    }
                } else {
                    unknownKey(ctx, m.value, f);
                }
            }
        } else {
            errorKey(ctx, v, m, "unknown setting \"" + std::string(m.key()) + "\"");
        }
    }
}

namespace {
// Adds the entries of from that into lacks. For a name in both, the existing entry stays, and a
// difference as judged by same is reported at from's definition.
template <class Map, class Same>
void mergeOne(Loader& L, Map& into, const Map& from, const FileCtx& intoCtx, const char* what, Same same) {
    for (const auto& [key, e] : from) {
        auto it = into.find(key);
        if (it == into.end()) {
            // The copied entry keeps its own ctx and member, so a conflict in a later merge still
            // names the file that defined it and not the one that included it.
            into.emplace(key, e);
            continue;
        }
        // The same definition reached through two files is no conflict.
        if (same(it->second, e)) continue;
        std::string k;
        // Layers have integer keys and the other tables strings; if constexpr is needed because
        // to_string would not compile for a string key.
        if constexpr (std::is_integral_v<std::decay_t<decltype(key)>>) k = std::to_string(key);
        else k = key;
        const FileCtx& at = *e.ctx;
        L.report(at, e.member->line, e.member->column, jsonPath(*at.doc, e.member->value),
                 std::string(what) + " \"" + k + "\" is defined differently in " + (it->second.ctx ? it->second.ctx->file : intoCtx.file));
    }
}
}  // namespace

void Loader::mergeTables(FileCtx& into, const FileCtx& from) {
    // Compares the JSON as written, not the parsed values, so an entry that spells out a default
    // differs from one that leaves it out.
    auto sameJson = [](const auto& a, const auto& b) { return jsonEqual(a.member->value, b.member->value); };
    // Layers are compared by name, which is all the value they hold: layer 8 as "Water" in both
    // files agrees, while "Water" and "Glass" conflict.
    mergeOne(*this, into.tables.layers, from.tables.layers, into, "layer",
             [](const auto& a, const auto& b) { return a.value == b.value; });
    mergeOne(*this, into.tables.materials, from.tables.materials, into, "material", sameJson);
    mergeOne(*this, into.tables.clips, from.tables.clips, into, "clip", sameJson);
    mergeOne(*this, into.tables.animations, from.tables.animations, into, "animation", sameJson);
}

}  // namespace dusk::engine::sceneload
