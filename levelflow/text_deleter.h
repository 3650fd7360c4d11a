#pragma once
// `TextDeleter`: a text that removes itself after `DestroyTime`, a thing that
// opens after `second` and, after `otherSecond`, the scene `level3` loaded at once
// at quality level 2. Each countdown runs only while its flag is set; both steps
// repeat in every frame once due, until the new scene replaces the level.

#include <string>
#include <tuple>

#include "platform/handles.h"
#include "platform/script.h"

namespace dusk::game {

class TextDeleter : public dusk::Script {
public:
    dusk::GameObject TXT;
    float DestroyTime = 0;
    std::string level3;
    bool asking = false;
    bool askingone = false;
    dusk::GameObject OpenableThing;
    float second = 4;
    float otherSecond = 4;

    void start();
    void update();

    static constexpr auto fields = std::tuple{
        dusk::field<&TextDeleter::TXT>("TXT"),
        dusk::field<&TextDeleter::DestroyTime>("DestroyTime"),
        dusk::field<&TextDeleter::level3>("level3", dusk::sceneName),
        dusk::field<&TextDeleter::asking>("asking"),
        dusk::field<&TextDeleter::askingone>("askingone"),
        dusk::field<&TextDeleter::OpenableThing>("OpenableThing"),
        dusk::field<&TextDeleter::second>("second"),
        dusk::field<&TextDeleter::otherSecond>("otherSecond"),
    };
    static constexpr auto actions = std::tuple{};
};

}  // namespace dusk::game
