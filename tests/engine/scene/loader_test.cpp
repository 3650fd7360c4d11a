// What a good scene file turns into: defaults, scene order, resolved
// references, templates, masks and enumerations.

#include <gtest/gtest.h>

#include <string>

#include "engine/scene/loader.h"
#include "tests/engine/scene/fake_schemas.h"

namespace dusk::test {
namespace {

using namespace engine;

// The SceneLoad tests all read this one scene and address its objects by index, so adding,
// removing or moving an object shifts the numbers they expect. The order is root 0, c1 1, c11 2,
// c2 3, m 4, n 5, then the template bullet 6 and its child trail 7. The field lists are addressed
// by position too.
const char* kScene = R"({"format": 1, "name": "Pos", "layers": {"8": "hold", "9": "CanPickUp"},
 "settings": {"skybox": "sky", "queriesHitTriggers": false},
 "materials": {"sky": {"kind": "skybox", "top": [0.3, 0.5, 0.9, 1]}, "wood": {"kind": "surface"}},
 "clips": {"pickup": "sounds/pickup.wav"},
 "animations": {"open": {"length": 2, "tracks": [{"property": "rotation", "keys": [[1, 0, 90, 0], [0, 0, 0, 0]]}]},
                "door": {"parameters": {"open": false}, "start": "closed", "states": {"closed": "open", "opened": "open"},
                         "transitions": [{"from": "any", "to": "opened", "when": {"open": true}}]}},
 "templates": [{"id": "bullet", "children": [{"id": "trail"}],
                "components": [{"script": "menu", "fields": {"menuday": "trail", "where": "root"}}]}],
 "objects": [
   {"id": "root", "components": [{"type": "Rigidbody"}, {"type": "BoxCollider"}, {"type": "Text"}, {"type": "Camera"},
      {"type": "Button", "onClick": [{"target": "m", "script": "menu", "action": "Day", "arg": 2.0}]}],
    "children": [{"id": "c1", "children": [{"id": "c11"}]}, {"id": "c2", "layer": "hold", "active": false}]},
   {"id": "m", "name": "Menu", "tag": "Finish", "layer": 9, "position": [1, 2, 3], "rotation": [0, 90, 0], "scale": [2, 2, 2],
    "components": [{"script": "menu", "enabled": false, "fields": {"count": 2.0, "speed": 3, "mask": ["hold", 0, "CanPickUp"],
        "mode": "Anim2", "targets": ["c2", null, "root"], "select": "root", "body": "root", "label": "root",
        "spawn": "bullet", "mat": "wood", "sound": "pickup", "menuday": null, "tint": [1, 0, 0, 1]}},
      {"type": "Animator", "controller": "door"}]},
   {"id": "n", "components": [{"script": "menu", "fields": {"mask": 768, "mode": 5}}]}
 ]})";

// Loads kScene afresh for each test. A fatal failure in SetUp keeps the test body from running, so
// the bodies can index into the scene without checking that it loaded.
class SceneLoad : public ::testing::Test {
protected:
    void SetUp() override {
        auto r = loadSceneText(kScene, "Pos.json", schemas);
        // ADD_FAILURE does not stop the function, so every load error is printed before the
        // assertion below ends the set-up.
        for (const auto& e : r.errors) ADD_FAILURE() << e.text();
        ASSERT_TRUE(r.ok());
        scene = std::move(*r.scene);
    }
    // Looks only at the object's first component, and counts settings in the order the scene text
    // lists them, not by the class's own numbering. For m, setting 0 is "count" and setting 8 is
    // "spawn". The reference points into the fixture's scene.
    const FieldValue& field(int32_t object, size_t setting) const {
        return scene.objects[static_cast<size_t>(object)].components[0].fields.at(setting).value;
    }
    FakeSchemas schemas;
    SceneDesc scene;
};

TEST_F(SceneLoad, SceneOrderIsDepthFirstThenTemplates) {
    std::vector<std::string> ids;
    for (const auto& o : scene.objects) ids.push_back(o.id);
    EXPECT_EQ(ids, (std::vector<std::string>{"root", "c1", "c11", "c2", "m", "n", "bullet", "trail"}));
    // Only the root of a template is listed here; its child trail is found through the root.
    EXPECT_EQ(scene.templates, std::vector<int32_t>{6});
    // Children are indices into the flat list: c2 is 3, not 2, because c11 comes between it and
    // c1.
    EXPECT_EQ(scene.objects[0].children, (std::vector<int32_t>{1, 3}));
    EXPECT_EQ(scene.objects[2].parent, 1);
    EXPECT_TRUE(scene.objects[6].isTemplate);
    EXPECT_TRUE(scene.objects[7].isTemplate);
    EXPECT_EQ(scene.objects[7].parent, 6);
    EXPECT_FALSE(scene.objects[5].isTemplate);
    // References inside a template point at its own objects; others stay.
    EXPECT_EQ(field(6, 0).object, 7);
    EXPECT_EQ(field(6, 1).object, 0);
}

TEST_F(SceneLoad, DefaultsAreFilled) {
    const ObjectDesc& root = scene.objects[0];
    EXPECT_EQ(root.name, "root");
    EXPECT_EQ(root.tag, "Untagged");
    EXPECT_EQ(root.layer, 0);
    EXPECT_TRUE(root.active);
    EXPECT_EQ(root.scale, (dusk::Vec3{1, 1, 1}));
    ASSERT_EQ(root.components.size(), 5u);
    EXPECT_TRUE(root.components[0].enabled);
    // std::get throws if the component holds another kind of settings, so this also checks that
    // components keep the order of the file.
    const auto& body = std::get<RigidbodyDesc>(root.components[0].settings);
    EXPECT_EQ(body.mass, 1);
    EXPECT_TRUE(body.gravity);
    EXPECT_EQ(std::get<BoxColliderDesc>(root.components[1].settings).size, (dusk::Vec3{1, 1, 1}));
    const auto& text = std::get<TextDesc>(root.components[2].settings);
    EXPECT_EQ(text.size, 24);
    EXPECT_EQ(text.align, TextAlign::Center);
    EXPECT_EQ(std::get<CameraDesc>(root.components[3].settings).fov, 60);
    // The file says "hold", which the scene's own layer table maps to 8.
    EXPECT_EQ(scene.objects[3].layer, 8);
    EXPECT_FALSE(scene.objects[3].active);
    EXPECT_EQ(scene.settings.skybox, "sky");
    EXPECT_FALSE(scene.settings.queriesHitTriggers);
    // The file gives "sky" only a top colour, so the bottom one is the default, opaque black.
    EXPECT_EQ(scene.materials.at("sky").bottom, (dusk::Color{0, 0, 0, 1}));
    EXPECT_EQ(scene.layers.at(9), "CanPickUp");
}

TEST_F(SceneLoad, FieldsBindingsAndAnimations) {
    const ObjectDesc& m = scene.objects[4];
    EXPECT_EQ(m.name, "Menu");
    EXPECT_EQ(m.tag, "Finish");
    EXPECT_EQ(m.layer, 9);
    EXPECT_EQ(m.rotation, (dusk::Vec3{0, 90, 0}));
    const ComponentDesc& menu = m.components[0];
    EXPECT_FALSE(menu.enabled);
    EXPECT_EQ(menu.fields[0].field, 3);  // in file order, by index in the class's table
    // The way a number is spelled in the JSON does not decide its kind: "count" is written 2.0 and
    // becomes an Int, while "speed" is written 3 and becomes a Float.
    EXPECT_EQ(field(4, 0).kind, FieldValue::Kind::Int);
    EXPECT_EQ(field(4, 0).i, 2);
    EXPECT_EQ(field(4, 1).kind, FieldValue::Kind::Float);
    EXPECT_EQ(field(4, 1).f, 3.0f);
    // A list makes a mask with one bit for each layer, given by name or number: "hold" is 8, 0 is
    // itself and "CanPickUp" is 9, so 256 + 1 + 512 = 769.
    EXPECT_EQ(field(4, 2).i, (1 << 8) | 1 | (1 << 9));
    // The enumerator name "Anim2" and the plain number 5 on object n end up as the same value.
    EXPECT_EQ(field(4, 3).i, 5);
    const FieldValue& targets = field(4, 4);
    ASSERT_EQ(targets.list.size(), 3u);
    EXPECT_EQ(targets.list[0].object, 3);
    // A null in a list keeps its place, so the entries after it do not move up.
    EXPECT_EQ(targets.list[1].kind, FieldValue::Kind::Null);
    EXPECT_EQ(targets.list[2].object, 0);
    EXPECT_EQ(field(4, 8).object, 6);  // the template's root
    EXPECT_EQ(field(4, 9).text, "wood");
    EXPECT_EQ(field(4, 11).kind, FieldValue::Kind::Null);
    // A plain number is taken as the finished mask, not as a layer: 768 is 256 + 512, layers 8 and
    // 9.
    EXPECT_EQ(field(5, 0).i, 768);
    EXPECT_EQ(field(5, 1).i, 5);

    const auto& button = std::get<ButtonDesc>(scene.objects[0].components[4].settings);
    ASSERT_EQ(button.onClick.size(), 1u);
    // The button on root names "m", which comes later in the file, so references must be resolved
    // once all objects have their index.
    EXPECT_EQ(button.onClick[0].target, 4);
    EXPECT_EQ(button.onClick[0].param, ParamKind::Int);
    EXPECT_TRUE(button.onClick[0].hasArg);
    EXPECT_EQ(button.onClick[0].arg.i, 2);

    EXPECT_EQ(std::get<AnimatorDesc>(m.components[1].settings).controller, "door");
    const AnimationDesc& open = scene.animations.at("open");
    ASSERT_EQ(open.clip.tracks.size(), 1u);
    EXPECT_EQ(open.clip.tracks[0].keys[0].time, 0);  // sorted by time
    EXPECT_FALSE(open.clip.loop);
    // Clips and state machines share one table: "open" has tracks, while "door" has states that
    // refer to "open" by name.
    const StateMachineDesc& door = scene.animations.at("door").machine;
    EXPECT_EQ(door.start, "closed");
    ASSERT_EQ(door.transitions.size(), 1u);
    EXPECT_EQ(door.transitions[0].from, "any");
}

TEST(SceneLoadFiles, MissingFileAndUnknownName) {
    FakeSchemas schemas;
    auto r = loadSceneFile("/nonexistent/X.json", schemas);
    ASSERT_EQ(r.errors.size(), 1u);
    // With no text to point into, the message has a path but no line and column.
    EXPECT_EQ(r.errors[0].text(), "/nonexistent/X.json: cannot read the file");
    SceneLoadOptions o;
    o.contentDir = "/nonexistent";
    auto byName = loadScene("X", schemas, o);
    // A missing name leaves the error list empty, so a caller must ask ok() and not judge by the
    // errors alone.
    EXPECT_FALSE(byName.ok());
    EXPECT_TRUE(byName.errors.empty());  // the caller says "no scene named"
    EXPECT_FALSE(findScene("../X", o));
}

}  // namespace
}  // namespace dusk::test
