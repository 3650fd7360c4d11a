#include "frontend/scene_loader.h"

#include "platform/format.h"
#include "platform/services.h"

namespace dusk::game {

void SceneLoader::onCreate() {
    // Kept first, so that the object and the load routine outlive the scene
    // that the load replaces.
    dusk::Scenes::keepAcrossScenes(gameObject());
    loaderClip = loader.defaultClip();
    titleText.setText(titlestring);
    bgImg.setColor(bgColor);
    _anim.play("anim" + std::to_string(static_cast<int>(animID)));
}

void SceneLoader::start() { startRoutine(LoadLevel()); }

void SceneLoader::DoneAnim() { animDone = true; }

dusk::Routine SceneLoader::LoadLevel() {
    co_await dusk::WaitForSeconds{delayLoading};

    // From here on only the load progress moves the progress clip.
    loader.play(loaderClip);
    loader.setSpeed(loaderClip, 0);
    loader.setNormalizedTime(loaderClip, 0);

    asyncLoad = dusk::Scenes::loadAsync(sceneToLoad);

    // Polled once now and then once at the end of every frame.
    for (;;) {
        if (asyncLoad.isDone()) {
            // The percentage keeps the last value written before completion.
            asyncLoad = {};
            loader.setNormalizedTime(loaderClip, 1);
            co_await dusk::EndOfFrame{};
            if (animDone) dusk::Objects::destroy(gameObject());
            co_return;
        }
        const float progress = asyncLoad.progress();
        percText.setText(dusk::formatFixed(progress * 100.0, 1) + "%");
        loader.setNormalizedTime(loaderClip, progress);
        co_await dusk::EndOfFrame{};
    }
}

}  // namespace dusk::game
