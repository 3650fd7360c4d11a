#pragma once
// A small stage for the level flow scripts: a floor, the player at the
// origin, a free box (no tag) beside it, and a 2 m trigger volume `vol` 10 m
// ahead that carries the script under test. `put player 0 0.95 10` or
// `put box 0 1 10` brings something into the volume in that frame; the other
// objects the script names are plain objects, shown or hidden at the start.
//
// Steps are written short and turned into exact trace lines by `at`:
// "obj=true" / "obj=false" (active), "log:TEXT", "text:obj=VALUE",
// "anim:obj:param=true", "animon:obj" (a state machine switched on),
// "load:Name" (an immediate load), "destroy:obj", "quality:2".

#include <string>
#include <vector>

#include "tests/support/harness.h"

namespace dusk::test {

inline const char* kPlayerIn = "put player 0 0.95 10";
inline const char* kPlayerOut = "put player 0 0.95 0";
inline const char* kBoxIn = "put box 0 1 10";
inline const char* kBoxOut = "put box 5 0.3 0";

struct FlowScene {
    std::string script = "";             // the class on `vol`
    std::string fields = "";             // its fields, JSON object body
    std::vector<std::string> shown = {}; // plain objects, active at the start
    std::vector<std::string> hidden = {};// plain objects, inactive at the start
    std::string objects = "";            // more objects, JSON, each followed by a comma
    std::string top = "";                // more top-level keys, each followed by a comma
};

inline std::string flowSceneJson(const FlowScene& s, const std::string& name = "Flow") {
    std::string plain;
    for (const std::string& id : s.shown) plain += R"(, { "id": ")" + id + "\" }";
    for (const std::string& id : s.hidden) plain += R"(, { "id": ")" + id + R"(", "active": false })";
    return R"({ "format": 1, "name": ")" + name + "\", " + s.top + R"( "objects": [ )" + s.objects + R"(
      { "id": "floor", "position": [0, -0.5, 0], "scale": [40, 1, 40], "components": [ { "type": "BoxCollider" } ] },
      { "id": "player", "tag": "Player", "position": [0, 0.95, 0],
        "components": [ { "type": "CharacterBody" }, { "type": "FirstPersonController" } ] },
      { "id": "box", "position": [5, 0.3, 0],
        "components": [ { "type": "Rigidbody", "gravity": false }, { "type": "BoxCollider", "size": [0.4, 0.4, 0.4] } ] },
      { "id": "vol", "position": [0, 1, 10], "components": [ { "type": "BoxCollider", "size": [2, 2, 2], "trigger": true },
        { "script": ")" + s.script + R"(", "fields": { )" + s.fields + " } } ] }" + plain + " ] }";
}

/// Runs the stage (and any scenes given, name -> JSON) with the input script.
inline RunResult runFlow(const FlowScene& s, const std::string& input, int frames = 120,
                         const std::vector<std::pair<std::string, std::string>>& scenes = {},
                         std::vector<std::string> extra = {}) {
    SceneFixture fx;
    fx.addScene("Flow", flowSceneJson(s));
    for (const auto& [name, json] : scenes) fx.addScene(name, json);
    extra.insert(extra.end(), {"--frames", std::to_string(frames)});
    return fx.run("Flow", input, extra);
}

inline std::string at(int f, const std::string& step) {
    const std::string head = "{\"f\":" + std::to_string(f) + ",";
    auto after = [&](size_t n) { return step.substr(n); };
    if (step.rfind("log:", 0) == 0) return head + R"("ev":"log","msg":")" + after(4) + "\"}";
    if (step.rfind("load:", 0) == 0) return head + R"("ev":"scene","op":"load","name":")" + after(5) + R"(","async":false})";
    if (step.rfind("destroy:", 0) == 0) return head + R"("ev":"destroy","obj":")" + after(8) + "\"}";
    if (step.rfind("quality:", 0) == 0) return head + R"("ev":"quality","level":)" + after(8) + "}";
    if (step.rfind("animon:", 0) == 0) return head + R"("ev":"anim","obj":")" + after(7) + R"(","enabled":true})";
    const size_t eq = step.find('=');
    if (step.rfind("text:", 0) == 0)
        return head + R"("ev":"text","obj":")" + step.substr(5, eq - 5) + R"(","value":")" + step.substr(eq + 1) + "\"}";
    if (step.rfind("anim:", 0) == 0) {
        const size_t c = step.find(':', 5);
        return head + R"("ev":"anim","obj":")" + step.substr(5, c - 5) + R"(","param":")" + step.substr(c + 1, eq - c - 1) +
               R"(","value":)" + step.substr(eq + 1) + "}";
    }
    return head + R"("ev":"active","obj":")" + step.substr(0, eq) + R"(","value":)" + step.substr(eq + 1) + "}";
}

/// The same steps, all in frame f, in order.
inline std::vector<std::string> allAt(int f, const std::vector<std::string>& steps) {
    std::vector<std::string> out;
    for (const std::string& s : steps) out.push_back(at(f, s));
    return out;
}


}  // namespace dusk::test
