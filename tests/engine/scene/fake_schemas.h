/*
 * Gives scene loader tests a schema lookup that needs no real scripts. The constructor fills a map
 * with three classes, and after that the object only answers lookups by name. The menu class
 * carries the many field kinds and actions, while the two small ones serve as targets for
 * references and animation events. Tests depend on these exact names, values and flags, since they
 * turn up in expected error texts.
 */
#pragma once
// A hand-built set of script classes for the scene loader's tests: one class
// with a field of every kind, and a few small ones to point at.

#include <map>
#include <string>
#include <string_view>

#include "engine/script/schema.h"

namespace dusk::test {

class FakeSchemas final : public engine::SchemaProvider {
public:
    FakeSchemas() {
        using engine::ComponentType;
        using engine::FieldKind;
        using engine::ParamKind;
        engine::ClassSchema menu;
        menu.name = "menu";
        // Returns a reference into menu.fields so that the caller can set one more property in the
        // same statement. The next push_back may move the vector's storage, so the reference must
        // not be kept.
        auto field = [&](std::string name, FieldKind kind) -> engine::FieldSchema& {
            engine::FieldSchema f;
            f.name = std::move(name);
            f.kind = kind;
            menu.fields.push_back(f);
            return menu.fields.back();
        };
        field("menuday", FieldKind::Object);
        field("select", FieldKind::Component).component = ComponentType::Button;
        field("Key", FieldKind::Script).scriptClass = "keyCounter";
        field("count", FieldKind::Int);
        field("speed", FieldKind::Float);
        field("flag", FieldKind::Bool);
        field("title", FieldKind::Text);
        field("nextScene", FieldKind::Text).sceneName = true;
        field("dir", FieldKind::Vec3);
        field("tint", FieldKind::Color);
        field("mask", FieldKind::LayerMask);
        // Anim2 has the value 5, not its position 1, so a mix-up of index and value shows.
        field("mode", FieldKind::Enum).enumMembers = {{"Anim1", 0}, {"Anim2", 5}};
        field("mat", FieldKind::Material);
        field("sound", FieldKind::Clip);
        field("spawn", FieldKind::Template);
        field("body", FieldKind::Component).component = ComponentType::BoxCollider;
        field("targets", FieldKind::List).elem = FieldKind::Object;
        field("label", FieldKind::Component).component = ComponentType::Text;
        field("where", FieldKind::Transform);
        // With sceneSet false, the loader tests expect state and loadOp to be refused as unknown
        // fields.
        field("state", FieldKind::Int).sceneSet = false;
        field("loadOp", FieldKind::Opaque).sceneSet = false;
        menu.actions = {{"Day", ParamKind::Int, true},     {"SetVolume", ParamKind::Float, true},
                        {"Toggle", ParamKind::Bool, true}, {"Say", ParamKind::Text, true},
                        {"Close", ParamKind::None, true},  {"secret", ParamKind::None, false}};
        add(menu);

        engine::ClassSchema counter;
        counter.name = "keyCounter";
        engine::FieldSchema keys;
        keys.name = "keys";
        keys.kind = FieldKind::Int;
        counter.fields.push_back(keys);
        counter.actions = {{"Add", ParamKind::None, true}};
        add(counter);

        engine::ClassSchema loader;
        loader.name = "SceneLoader";
        loader.actions = {{"DoneAnim", ParamKind::None, true}};
        add(loader);
    }

    const engine::ClassSchema* findClass(std::string_view name) const override {
        auto it = classes_.find(name);
        return it == classes_.end() ? nullptr : &it->second;
    }

private:
    // The name is copied before c is moved from, so the key never depends on a moved-from string.
    void add(engine::ClassSchema c) {
        std::string n = c.name;
        classes_.emplace(std::move(n), std::move(c));
    }
    // std::less<> lets findClass search with a string_view without building a std::string.
    std::map<std::string, engine::ClassSchema, std::less<>> classes_;
};

}  // namespace dusk::test
