// The page: checks for WebGL 2, shows the loading screen while the wasm and
// the packed content download, reads the store back from IndexedDB, and runs
// the game: `duskhouse play` on the canvas, from the main menu (or `scene`).
// With `?input=FILE` (a file of this site only) it plays that input script
// headless instead, as `duskhouse run` does, and shows the trace; `scene`,
// `frames`, `dt` and `seed` pass on as run's options.
'use strict';

(function () {
  const $ = (id) => document.getElementById(id);
  const params = new URLSearchParams(location.search);

  function show(id) {
    for (const s of document.querySelectorAll('.overlay')) s.hidden = s.id !== id;
  }
  function fail(text) {
    $('message-text').textContent = text;
    show('message');
    document.body.dataset.state = 'failed';
  }

  if ('serviceWorker' in navigator && params.get('sw') !== 'off') {
    navigator.serviceWorker.register('sw.js').catch(() => {});
  }

  const probe = document.createElement('canvas').getContext('webgl2');
  if (!probe) {
    show('no-webgl2');
    document.body.dataset.state = 'no-webgl2';
    return;
  }

  // Landscape and full screen where the browser allows it (after a tap).
  document.addEventListener('pointerdown', () => {
    const el = document.documentElement;
    if (!document.fullscreenElement && el.requestFullscreen && params.get('fullscreen') !== 'off') {
      el.requestFullscreen().then(() => screen.orientation && screen.orientation.lock &&
        screen.orientation.lock('landscape').catch(() => {})).catch(() => {});
    }
  }, {once: true});

  // An input script, from this site only: a script runs the game, so one
  // from anywhere else could drive it where its author liked.
  let inputUrl = null;
  if (params.has('input')) {
    try {
      inputUrl = new URL(params.get('input'), location.href);
    } catch (e) {
      fail('The input script\'s address is not an address.');
      return;
    }
    if (inputUrl.origin !== location.origin) {
      fail('Input scripts are read from this site only, not from ' + inputUrl.origin + '.');
      return;
    }
  }
  const numberParam = (name) => {
    const v = params.get(name);
    return v !== null && /^[0-9.e+-]+$/i.test(v) ? v : null;
  };

  // Store writes: each starts a sync to IndexedDB; a write is durable once
  // a sync started after it has completed.
  const store = {started: 0, completed: 0, failed: null, waiters: []};
  window.duskhouse = {
    trace: [],
    errors: [],
    // What the game's screen holds now (see duskhouse_screen), or null.
    screen() {
      if (!game) return null;
      const text = game.UTF8ToString(game._duskhouse_screen());
      return text ? JSON.parse(text) : null;
    },
    // A point of the game's screen (fractions from its top left) on the page,
    // in CSS pixels: upright, the canvas lies turned a quarter clockwise.
    toPage(fx, fy) {
      const vw = window.innerWidth, vh = window.innerHeight;
      return vh > vw ? {x: (1 - fy) * vw, y: fx * vh} : {x: fx * vw, y: fy * vh};
    },
    // Resolves once every store write so far has reached IndexedDB.
    durable() {
      const wanted = store.started;
      if (store.completed >= wanted) return Promise.resolve();
      return new Promise((resolve) => store.waiters.push({wanted, resolve}));
    },
  };
  let FS = null;
  let game = null;
  function syncStore() {
    const n = ++store.started;
    FS.syncfs(false, (err) => {
      if (err) store.failed = String(err);
      store.completed = Math.max(store.completed, n);
      store.waiters = store.waiters.filter((w) => {
        if (store.completed < w.wanted) return true;
        w.resolve();
        return false;
      });
    });
  }

  const inputText = inputUrl
    ? fetch(inputUrl, {cache: 'no-cache'}).then((r) => {
        if (!r.ok) throw new Error('cannot read the input script ' + inputUrl.pathname + ' (' + r.status + ')');
        return r.text();
      })
    : Promise.resolve(null);

  const traceLines = window.duskhouse.trace;
  const config = {
    canvas: $('screen'),
    print: (line) => traceLines.push(line),
    printErr: (line) => window.duskhouse.errors.push(line),
    setStatus: (text) => {
      const m = /\((\d+(?:\.\d+)?)\/(\d+)\)/.exec(text || '');
      if (m) $('loading-bar').style.width = (100 * Number(m[1]) / Number(m[2])).toFixed(1) + '%';
      if (text) $('loading-text').textContent = 'Loading';
    },
    onStoreWrite: () => syncStore(),
    preRun: [(mod) => {
      FS = mod.FS;
      FS.mkdir('/store');
      FS.mount(mod.IDBFS, {}, '/store');
      mod.addRunDependency('store');
      FS.syncfs(true, (err) => {
        if (err) window.duskhouse.errors.push('cannot read the store back: ' + err);
        mod.removeRunDependency('store');
      });
    }],
  };

  // Milliseconds from the page's start to the game's first drawn frame.
  config.onFirstFrame = () => {
    window.duskhouse.firstFrameMs = performance.now();
  };
  config.onGameEnd = () => {
    document.body.dataset.state = 'ended';
    $('message-text').textContent = 'The game has ended. Reload the page to play again.';
    show('message');
  };

  Promise.all([Duskhouse(config), inputText]).then(([mod, text]) => {
    game = mod;
    $('loading-bar').style.width = '100%';
    if (text === null) {
      const args = ['play', params.get('scene') || 'MainMenu', '--content', '/content',
                    '--store', '/store/store.db'];
      const seed = numberParam('seed');
      if (seed !== null) args.push('--seed', seed);
      show(null);
      document.body.dataset.state = 'playing';
      const status = mod.callMain(args);
      if (status !== 0) fail('The game could not start: ' + window.duskhouse.errors.join(' '));
      return;
    }
    FS.writeFile('/input.txt', text);
    const args = ['run', params.get('scene') || 'MainMenu', '--content', '/content', '--input', '/input.txt',
                  '--trace', '-', '--store', '/store/store.db'];
    for (const name of ['frames', 'dt', 'seed']) {
      const v = numberParam(name);
      if (v !== null) args.push('--' + name, v);
    }
    document.body.dataset.state = 'running';
    const t0 = performance.now();
    const status = mod.callMain(args);
    window.duskhouse.runMs = performance.now() - t0;
    window.duskhouse.status = status;
    $('trace').textContent = traceLines.join('\n');
    $('trace').hidden = false;
    show(null);
    return window.duskhouse.durable().then(() => {
      document.body.dataset.state = status === 0 ? 'done' : 'failed';
    });
  }).catch((e) => fail(String(e && e.message || e)));
})();
