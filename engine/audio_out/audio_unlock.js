// Browsers start a page's Web Audio suspended until the player touches the
// page. emscripten's OpenAL plays through Web Audio, so the sound output's
// contexts are resumed at the first touch, click or key (and again after any
// later suspension, such as the tab coming back from the background).
(function () {
  if (typeof document === 'undefined') return;
  const resume = function () {
    if (typeof AL === 'undefined' || !AL.contexts) return;
    for (const id in AL.contexts) {
      const c = AL.contexts[id];
      if (c && c.audioCtx && c.audioCtx.state === 'suspended') c.audioCtx.resume();
    }
  };
  for (const type of ['pointerdown', 'touchend', 'keydown']) document.addEventListener(type, resume, true);
})();
