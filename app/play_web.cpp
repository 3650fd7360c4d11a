#include "app/play_web.h"

#include <emscripten/emscripten.h>

#include <string>
#include <utility>

#include "engine/core/engine.h"
#include "engine/render/ads_overlay.h"
#include "engine/scene/scene_desc.h"
#include "engine/trace/format.h"
#include "engine/ui/ui_layout.h"

namespace dusk::app {

using namespace dusk::engine;

namespace {

engine::Engine* current = nullptr;
std::function<bool()> currentFrame;
std::string screenJson;

void pageFrame() {
    static bool drawn = false;
    if (currentFrame()) {
        // The page times its start by the first frame drawn.
        if (!drawn) EM_ASM({ if (Module['onFirstFrame']) Module['onFirstFrame'](); });
        drawn = true;
        return;
    }
    emscripten_cancel_main_loop();
    current = nullptr;
    // Not now: this very function object is running.
    emscripten_async_call([](void*) { currentFrame = nullptr; }, nullptr, 0);
    EM_ASM({ if (Module['onGameEnd']) Module['onGameEnd'](); });
}

void appendNumber(std::string& out, const char* key, float v) {
    out += '"';
    out += key;
    out += "\":";
    out += formatNumber(v);
}

void appendRect(std::string& out, const char* key, float x, float y, float w, float h) {
    out += '"';
    out += key;
    out += "\":{";
    appendNumber(out, "x", x);
    out += ',';
    appendNumber(out, "y", y);
    out += ',';
    appendNumber(out, "w", w);
    out += ',';
    appendNumber(out, "h", h);
    out += '}';
}

}  // namespace

void webFrameRate(int target) {
    if (target > 0 && target < 60) emscripten_set_main_loop_timing(EM_TIMING_SETTIMEOUT, 1000 / target);
    else emscripten_set_main_loop_timing(EM_TIMING_RAF, 1);
}

void runInBrowser(engine::Engine& engine, std::function<bool()> frame) {
    current = &engine;
    currentFrame = std::move(frame);
    emscripten_set_main_loop(pageFrame, 0, 0);
}

}  // namespace dusk::app

/// What the screen holds now, as JSON: the frame, the quality level, the screen's size in
/// pixels, the open scene, each active object with a Rect (its name, UI
/// components, Rect in pixels from the bottom left, text and text colour),
/// the pose of each object tagged Player, and the full-screen adverts (panel
/// and close button in pixels from the top left). Empty while no game is
/// playing. The text stays valid until the next call.
extern "C" EMSCRIPTEN_KEEPALIVE const char* duskhouse_screen() {
    using namespace dusk::engine;
    std::string& out = dusk::app::screenJson;
    out.clear();
    Engine* e = dusk::app::current;
    if (!e) return out.c_str();
    const int w = e->screenWidth(), h = e->screenHeight();
    out += "{\"frame\":" + std::to_string(e->frame()) + ",\"quality\":" + std::to_string(e->quality()) +
           ",\"width\":" + std::to_string(w) +
           ",\"height\":" + std::to_string(h) + ",\"scene\":";
    const SceneDesc* open = e->openSceneDesc();
    dusk::engine::appendJsonString(out, open ? std::string_view(open->name) : std::string_view());
    out += ",\"objects\":[";
    bool first = true;
    for (uint32_t o : e->sceneOrder()) {
        const ObjectRec* rec = e->object(o);
        if (!rec || !rec->alive || !rec->activeInHierarchy) continue;
        const std::optional<ScreenRect> r = layoutRect(e->objects(), o, w, h);
        if (!r) continue;
        out += first ? "{" : ",{";
        first = false;
        out += "\"name\":";
        dusk::engine::appendJsonString(out, rec->name);
        out += ",\"components\":[";
        const TextState* text = nullptr;
        bool firstComp = true;
        for (const ComponentRec& c : rec->comps) {
            if (!c.enabled) continue;
            if (!firstComp) out += ',';
            firstComp = false;
            dusk::engine::appendJsonString(out, componentTypeName(c.type));
            if (c.type == ComponentType::Text && !text) text = std::get_if<TextState>(&c.state);
        }
        out += ']';
        if (text) {
            out += ",\"text\":";
            dusk::engine::appendJsonString(out, text->text);
            out += ",\"color\":[" + formatNumber(text->color.r) + "," + formatNumber(text->color.g) + "," +
                   formatNumber(text->color.b) + "," + formatNumber(text->color.a) + "]";
        }
        out += ',';
        dusk::app::appendRect(out, "rect", r->x, r->y, r->w, r->h);
        out += '}';
    }
    out += "],\"players\":[";
    first = true;
    for (uint32_t o : e->sceneOrder()) {
        const ObjectRec* rec = e->object(o);
        if (!rec || !rec->alive || !rec->activeInHierarchy || rec->tag != "Player") continue;
        const dusk::Vec3 p = e->worldPosition(o);
        out += first ? "{" : ",{";
        first = false;
        out += "\"name\":";
        dusk::engine::appendJsonString(out, rec->name);
        out += ',';
        dusk::app::appendNumber(out, "x", p.x);
        out += ',';
        dusk::app::appendNumber(out, "y", p.y);
        out += ',';
        dusk::app::appendNumber(out, "z", p.z);
        out += ",\"rotation\":[" + formatNumber(rec->lrot.x) + "," + formatNumber(rec->lrot.y) + "," +
               formatNumber(rec->lrot.z) + "," + formatNumber(rec->lrot.w) + "]}";
    }
    // Full-screen adverts, bottom to top, in pixels from the top left.
    out += "],\"adverts\":[";
    first = true;
    auto rect = [&](const char* key, const dusk::render::AdRect& r) { dusk::app::appendRect(out, key, r.x, r.y, r.w, r.h); };
    for (const auto& p : dusk::render::AdsOverlay::instance().layout(e->ads(), w, h).panels) {
        out += first ? "{" : ",{";
        first = false;
        rect("panel", p.panel);
        out += ',';
        rect("close", p.close);
        out += std::string(",\"closeOpen\":") + (p.closeOpen ? "true" : "false") + "}";
    }
    out += "]}";
    return out.c_str();
}
