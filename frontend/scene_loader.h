#pragma once
// `SceneLoader`: the loader on a loading panel. It sits inactive on its hidden
// panel; the first time the panel is shown it dresses the panel (title,
// colour, intro animation) and keeps its object across scene changes, then
// waits its delay in game time, loads its scene in the background, shows the
// progress as a percentage and on the progress clip, and removes its own
// object one frame after the new scene is in place, if the intro animation
// has reported its end by then. If it has not, the object stays over the new
// scene.

#include <array>
#include <string>
#include <tuple>

#include "platform/handles.h"
#include "platform/math.h"
#include "platform/script.h"

namespace dusk::game {

/// The intro animations; state "anim1" ... "anim3" of the panel's machine.
enum class AnimNum : int { Anim1 = 1, Anim2 = 2, Anim3 = 3 };

constexpr auto enumMembers(AnimNum) {
    return std::array{
        dusk::EnumMember{"Anim1", 1},
        dusk::EnumMember{"Anim2", 2},
        dusk::EnumMember{"Anim3", 3},
    };
}

class SceneLoader : public dusk::Script {
public:
    float delayLoading = 0;        // seconds of game time before the load starts
    std::string sceneToLoad = "";
    dusk::Color bgColor{0, 0, 0, 0};
    std::string titlestring;
    AnimNum animID{};              // the scene sets it; 0 names no intro state
    dusk::Animator _anim;
    dusk::ClipAnimation loader;    // progress clip, positioned by the load progress
    dusk::Text percText;
    dusk::Text titleText;
    dusk::Image bgImg;

private:
    std::string loaderClip;          // name of loader's default clip, taken on creation
    dusk::AsyncOperation asyncLoad;  // the load in progress; cleared when done
    bool animDone = false;           // set by DoneAnim

public:
    void onCreate();
    void start();

    /// For the intro animation's last event: lets the loader remove itself.
    void DoneAnim();

    static constexpr auto fields = std::tuple{
        dusk::field<&SceneLoader::delayLoading>("delayLoading"),
        dusk::field<&SceneLoader::sceneToLoad>("sceneToLoad", dusk::sceneName),
        dusk::field<&SceneLoader::bgColor>("bgColor"),
        dusk::field<&SceneLoader::titlestring>("titlestring"),
        dusk::field<&SceneLoader::animID>("animID"),
        dusk::field<&SceneLoader::_anim>("_anim"),
        dusk::field<&SceneLoader::loader>("loader"),
        dusk::field<&SceneLoader::percText>("percText"),
        dusk::field<&SceneLoader::titleText>("titleText"),
        dusk::field<&SceneLoader::bgImg>("bgImg"),
        dusk::field<&SceneLoader::loaderClip>("loaderClip", dusk::runtime),
        dusk::field<&SceneLoader::asyncLoad>("asyncLoad", dusk::runtime),
        dusk::field<&SceneLoader::animDone>("animDone", dusk::runtime),
    };
    static constexpr auto actions = std::tuple{
        dusk::action<&SceneLoader::DoneAnim>("DoneAnim"),
    };

private:
    dusk::Routine LoadLevel();
};

}  // namespace dusk::game
