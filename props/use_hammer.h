#pragma once
// `UseHammer`: the wall that the carried hammer breaks. While `HammerTake` is
// raised the use volume is active; the use button swaps the intact wall for
// the broken one with a breaking sound. The button is destroyed on use, so a
// hammer taken again re-arms the volume but can no longer break anything.

#include <tuple>

#include "platform/audio.h"
#include "platform/handles.h"
#include "platform/script.h"

namespace dusk::game {

class PickUpScript;

class UseHammer : public dusk::Script {
public:
    dusk::Ref<PickUpScript> pickUp;
    dusk::GameObject hammerTrigger;  // the use volume, active while HammerTake is raised
    dusk::GameObject button;         // on-screen use button, bound to UsedHammer
    dusk::GameObject hammerWall;     // the intact wall
    dusk::GameObject destroyWall;    // the broken wall
    dusk::AudioSource WallBreak;
    dusk::AudioClip WallClip;        // played once on WallBreak when the wall breaks
    bool isUsed = false;             // set by UsedHammer, never cleared

    void update();
    void UsedHammer();

    static constexpr auto fields = std::tuple{
        dusk::field<&UseHammer::pickUp>("pickUp"),
        dusk::field<&UseHammer::hammerTrigger>("hammerTrigger"),
        dusk::field<&UseHammer::button>("button"),
        dusk::field<&UseHammer::hammerWall>("hammerWall"),
        dusk::field<&UseHammer::destroyWall>("destroyWall"),
        dusk::field<&UseHammer::WallBreak>("WallBreak"),
        dusk::field<&UseHammer::WallClip>("WallClip"),
        dusk::field<&UseHammer::isUsed>("isUsed"),
    };
    static constexpr auto actions = std::tuple{
        dusk::action<&UseHammer::UsedHammer>("UsedHammer"),
    };
};

}  // namespace dusk::game
