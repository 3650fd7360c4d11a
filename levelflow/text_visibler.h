#pragma once
// `TextVisibler`: gives an object the visibility `visible` once `second` has run
// out, and again every `Samesecond` seconds after that, while `asking` is set.

#include <tuple>

#include "platform/handles.h"
#include "platform/script.h"

namespace dusk::game {

class TextVisibler : public dusk::Script {
public:
    float second = 3;
    float Samesecond = 3;
    bool asking = false;
    dusk::GameObject OpenableThing;
    bool visible = false;

    void update();

    static constexpr auto fields = std::tuple{
        dusk::field<&TextVisibler::second>("second"),
        dusk::field<&TextVisibler::Samesecond>("Samesecond"),
        dusk::field<&TextVisibler::asking>("asking"),
        dusk::field<&TextVisibler::OpenableThing>("OpenableThing"),
        dusk::field<&TextVisibler::visible>("visible"),
    };
    static constexpr auto actions = std::tuple{};
};

}  // namespace dusk::game
