// The web build in a real browser: Debian's chromium, driven by
// playwright-core, at a phone's size (390x844, touch). Run by
// tools/web_test.sh as
//   node tests/web/browser_test.js SITE_DIR NATIVE_TRACE PORT
// SITE_DIR is the built site (page, wasm, packed content, demo scripts);
// NATIVE_TRACE the native `run`'s trace of demo/menu_to_level.txt.
'use strict';
const {runChecks} = require('./harness');
const fs = require('fs');
const assert = require('assert');

const [site, nativeTrace, portText] = process.argv.slice(2);
const port = Number(portText || 8100);
const origin = `http://127.0.0.1:${port}`;

// Waits for the page to finish (or fail) its run.
async function finished(page) {
  await page.waitForFunction(() => ['done', 'failed', 'no-webgl2'].includes(document.body.dataset.state),
                             null, {timeout: 60000});
  return page.evaluate(() => document.body.dataset.state);
}

// The game's screen as the page describes it (duskhouse_screen), once it has one.
async function screenOf(page) {
  return page.evaluate(() => window.duskhouse.screen());
}

// Polls the screen until `test(screen)` holds; the screen then.
async function waitForScreen(page, test, what, timeout = 60000) {
  const until = Date.now() + timeout;
  for (;;) {
    const s = await screenOf(page);
    if (s && test(s)) return s;
    if (Date.now() > until) {
      throw new Error('waiting for ' + what + '\nscreen: ' + JSON.stringify(s) +
                      '\nerrors: ' + (await page.evaluate(() => window.duskhouse.errors.join('\n'))));
    }
    await new Promise((r) => setTimeout(r, 50));
  }
}

async function waitFrames(page, n) {
  const f0 = (await screenOf(page)).frame;
  await waitForScreen(page, (s) => s.frame >= f0 + n, n + ' frames');
}

const objectNamed = (s, name) => s.objects.find((o) => o.name === name);
const objectWith = (s, component) => s.objects.find((o) => o.components.includes(component));

// A point of the game's screen (pixels from its bottom left) on the page, in CSS pixels.
async function pagePoint(page, s, x, y) {
  return page.evaluate(([fx, fy]) => window.duskhouse.toPage(fx, fy), [x / s.width, 1 - y / s.height]);
}
async function centreOf(page, s, o) {
  return pagePoint(page, s, o.rect.x + o.rect.w / 2, o.rect.y + o.rect.h / 2);
}

// Touches through the browser's own input (several fingers at once), each
// step given a few of the game's frames to be seen.
async function touch(page, cdp, type, points) {
  await cdp.send('Input.dispatchTouchEvent', {type, touchPoints: points.map((p) => ({x: p.x, y: p.y, id: p.id}))});
  await waitFrames(page, 2);
}
async function tap(page, cdp, at) {
  await touch(page, cdp, 'touchStart', [{...at, id: 1}]);
  await touch(page, cdp, 'touchEnd', []);
}
async function tapObject(page, cdp, name) {
  const s = await waitForScreen(page, (s) => objectNamed(s, name), name);
  await tap(page, cdp, await centreOf(page, s, objectNamed(s, name)));
}

// The game's page, playing from the menu (no service worker: each test loads
// the site as it is).
async function openGame(context, query = '') {
  const page = await context.newPage();
  await page.goto(origin + '/index.html?sw=off&fullscreen=off' + query);
  if (!query.includes('scene=')) await waitForScreen(page, (s) => s.scene === 'MainMenu' && s.frame > 2, 'the menu');
  return {page, cdp: await context.newCDPSession(page)};
}

// A screenshot read by the browser itself: how many colours it shows (on a
// grid, 5 bits a channel) and, for each box (screenshot pixels) and colour
// (0..255), how many of the box's pixels are within 40 of it.
async function readScreenshot(context, png, boxes) {
  const page = await context.newPage();
  const result = await page.evaluate(async ([b64, boxes]) => {
    const img = new Image();
    img.src = 'data:image/png;base64,' + b64;
    await img.decode();
    const c = document.createElement('canvas');
    c.width = img.width;
    c.height = img.height;
    const g = c.getContext('2d');
    g.drawImage(img, 0, 0);
    const px = g.getImageData(0, 0, img.width, img.height).data;
    const colours = new Set();
    for (let y = 0; y < img.height; y += 7)
      for (let x = 0; x < img.width; x += 7) {
        const i = (y * img.width + x) * 4;
        colours.add(((px[i] >> 3) << 10) | ((px[i + 1] >> 3) << 5) | (px[i + 2] >> 3));
      }
    const ink = boxes.map(({x0, y0, x1, y1, colour}) => {
      let n = 0;
      for (let y = Math.max(0, y0); y < Math.min(img.height, y1); ++y)
        for (let x = Math.max(0, x0); x < Math.min(img.width, x1); ++x) {
          const i = (y * img.width + x) * 4;
          if ([0, 1, 2].every((k) => Math.abs(px[i + k] - colour[k]) < 40)) ++n;
        }
      return n;
    });
    return {width: img.width, colours: colours.size, ink};
  }, [png.toString('base64'), boxes]);
  await page.close();
  return result;
}

runChecks({dir: site, port, probe: '/index.html'}, async (browser, check) => {
    const phone = {viewport: {width: 390, height: 844}, deviceScaleFactor: 3, isMobile: true, hasTouch: true};
    const context = await browser.newContext(phone);
    // The same phone drawn at one pixel a CSS pixel, for the checks that play
    // many frames under software rendering.
    const fast = await browser.newContext({...phone, deviceScaleFactor: 1});

    await check('the menu-to-level script gives the native trace, byte for byte', async () => {
      const page = await context.newPage();
      await page.goto(origin + '/index.html?input=demo/menu_to_level.txt&frames=90');
      assert.strictEqual(await finished(page), 'done',
                         'page state: ' + (await page.evaluate(() => window.duskhouse.errors.join('\n'))));
      const trace = await page.evaluate(() => window.duskhouse.trace);
      const want = fs.readFileSync(nativeTrace, 'utf8').split('\n').filter((l) => l.length);
      assert.deepStrictEqual(trace, want);
      await page.close();
    });

    await check('the store reaches IndexedDB and is there after a reload', async () => {
      const page = await context.newPage();
      await page.goto(origin + '/index.html?input=demo/menu_to_level.txt&frames=2');
      assert.strictEqual(await finished(page), 'done');
      await page.reload();
      assert.strictEqual(await finished(page), 'done');
      const stored = await page.evaluate(() => new Promise((resolve, reject) => {
        const open = indexedDB.open('/store');
        open.onerror = () => reject(open.error);
        open.onsuccess = () => {
          const get = open.result.transaction('FILE_DATA').objectStore('FILE_DATA').get('/store/store.db');
          get.onsuccess = () => resolve(get.result ? get.result.contents.length : 0);
          get.onerror = () => reject(get.error);
        };
      }));
      assert.ok(stored > 0, 'no store file in IndexedDB');
      await page.close();
    });

    await check('an input script from another site is refused', async () => {
      const page = await context.newPage();
      await page.goto(origin + '/index.html?input=' + encodeURIComponent(`http://localhost:${port}/demo/menu_to_level.txt`));
      assert.strictEqual(await finished(page), 'failed');
      assert.match(await page.textContent('#message-text'), /from this site only/);
      await page.close();
    });

    await check('without WebGL 2 the page says so', async () => {
      const page = await context.newPage();
      await page.addInitScript(() => {
        const real = HTMLCanvasElement.prototype.getContext;
        HTMLCanvasElement.prototype.getContext = function (kind, ...rest) {
          return kind === 'webgl2' ? null : real.call(this, kind, ...rest);
        };
      });
      await page.goto(origin + '/index.html');
      assert.strictEqual(await finished(page), 'no-webgl2');
      assert.ok(await page.isVisible('#no-webgl2'));
      assert.match(await page.textContent('#no-webgl2'), /WebGL 2/);
      await page.close();
    });

    await check('once loaded, the site starts offline', async () => {
      const page = await context.newPage();
      await page.goto(origin + '/index.html');
      await page.evaluate(() => navigator.serviceWorker.ready);
      await page.reload();  // now under the worker, which has cached the site
      await page.waitForFunction(() => navigator.serviceWorker.controller !== null);
      await context.setOffline(true);
      await page.goto(origin + '/index.html?input=demo/menu_to_level.txt&frames=2').catch(() => {});
      // The input script is not kept offline: the page starts and says why it cannot run it.
      await page.waitForFunction(() => ['done', 'failed'].includes(document.body.dataset.state));
      assert.ok(await page.evaluate(() => typeof Duskhouse === 'function'), 'the game did not load offline');
      // The navigation library is loaded before the game starts: it must be kept too.
      for (const f of ['recast/core/dist/index.mjs', 'recast/wasm/dist/recast-navigation.wasm-compat.js']) {
        assert.ok(await page.evaluate(async (u) => (await caches.match(u)) !== undefined, f), f + ' is not kept offline');
      }
      await context.setOffline(false);
      await page.close();
    });

    await check('the menu is drawn, its texts inside their Rects', async () => {
      const {page} = await openGame(context);
      await waitFrames(page, 5);
      const s = await screenOf(page);
      const png = await page.screenshot();
      const scale = 3;  // the phone's pixels a CSS pixel
      const texts = s.objects.filter((o) => o.text);
      assert.ok(texts.some((o) => o.text === 'Play'), 'no "Play" on the menu: ' + JSON.stringify(s.objects));
      // Each text's Rect, turned onto the page with the canvas.
      const boxes = [];
      for (const o of texts) {
        const a = await pagePoint(page, s, o.rect.x, o.rect.y), b = await pagePoint(page, s, o.rect.x + o.rect.w, o.rect.y + o.rect.h);
        boxes.push({x0: Math.ceil(Math.min(a.x, b.x) * scale), x1: Math.floor(Math.max(a.x, b.x) * scale),
                    y0: Math.ceil(Math.min(a.y, b.y) * scale), y1: Math.floor(Math.max(a.y, b.y) * scale),
                    colour: o.color.slice(0, 3).map((c) => c * 255)});
      }
      const shot = await readScreenshot(context, png, boxes);
      assert.strictEqual(shot.width, 390 * scale);
      // Not blank: many colours over the screen.
      assert.ok(shot.colours > 50, 'the screenshot has ' + shot.colours + ' colours');
      // Each text's colour shows inside its Rect.
      texts.forEach((o, i) => assert.ok(shot.ink[i] >= 10, `"${o.text}" shows ${shot.ink[i]} pixels of its colour inside its Rect`));
      await page.close();
    });

    await check('taps on start and a level reach the loading screen and the level', async () => {
      const {page, cdp} = await openGame(fast);
      for (const name of ['btn_start', 'btn_storyMode', 'btn_chapter1', 'btn_day']) await tapObject(page, cdp, name);
      await waitForScreen(page, (s) => objectNamed(s, 'Loading Day 1'), 'the loading screen');
      const s = await waitForScreen(page, (s) => s.scene === 'DayHouse', 'the day house');
      // The touch HUD at thumb size: every touch button at least 44 CSS pixels a side.
      for (const o of s.objects.filter((o) => o.components.includes('TouchButton'))) {
        const a = await pagePoint(page, s, o.rect.x, o.rect.y), b = await pagePoint(page, s, o.rect.x + o.rect.w, o.rect.y + o.rect.h);
        assert.ok(Math.abs(a.x - b.x) >= 44 && Math.abs(a.y - b.y) >= 44, `${o.name} is ${Math.abs(a.x - b.x)}x${Math.abs(a.y - b.y)} CSS px`);
      }
      await page.close();
    });

    await check('a drag on the joystick walks, and with a finger on the look pad too both act', async () => {
      const {page, cdp} = await openGame(fast, '&scene=DayHouse');
      let s = await waitForScreen(page, (s) => s.scene === 'DayHouse' && s.players.length && objectWith(s, 'Joystick') &&
                                  objectWith(s, 'LookPad'), 'the day house with its touch HUD');
      const stick = objectWith(s, 'Joystick'), pad = objectWith(s, 'LookPad');
      const stickAt = await centreOf(page, s, stick), padAt = await centreOf(page, s, pad);
      // Up the screen by the stick's reach: forward.
      const reach = (80 / 720) * s.height;
      const forward = await pagePoint(page, s, stick.rect.x + stick.rect.w / 2, stick.rect.y + stick.rect.h / 2 + reach);
      const start = s.players[0];
      const moved = (a, b) => Math.hypot(a.x - b.x, a.z - b.z);
      const turned = (a, b) => Math.max(...a.rotation.map((q, i) => Math.abs(q - b.rotation[i])));

      // The stick alone: the player walks and does not turn.
      await touch(page, cdp, 'touchStart', [{...stickAt, id: 1}]);
      await touch(page, cdp, 'touchMove', [{...forward, id: 1}]);
      await waitFrames(page, 6);
      await touch(page, cdp, 'touchEnd', []);
      s = await screenOf(page);
      const walked = s.players[0];
      assert.ok(moved(start, walked) > 0.2, `the stick moved the player ${moved(start, walked)} m`);
      assert.ok(turned(start, walked) < 1e-3, 'the stick alone turned the player');

      // Two fingers at once: the stick held forward while the other drags across the look pad.
      await touch(page, cdp, 'touchStart', [{...stickAt, id: 1}, {...padAt, id: 2}]);
      for (let i = 1; i <= 4; ++i)
        await touch(page, cdp, 'touchMove', [{...forward, id: 1}, {x: padAt.x + 8 * i, y: padAt.y + 12 * i, id: 2}]);
      await waitFrames(page, 4);
      await touch(page, cdp, 'touchEnd', []);
      s = await screenOf(page);
      const both = s.players[0];
      assert.ok(moved(walked, both) > 0.2, `with two fingers the player moved ${moved(walked, both)} m`);
      assert.ok(turned(walked, both) > 0.01, `with two fingers the player turned by ${turned(walked, both)}`);
      await page.close();
    });

    await check('on a desktop the keys walk and a drag turns', async () => {
      const desk = await browser.newContext({viewport: {width: 640, height: 360}, deviceScaleFactor: 1});
      const page = await desk.newPage();
      await page.goto(origin + '/index.html?sw=off&fullscreen=off&scene=DayHouse');
      let s = await waitForScreen(page, (s) => s.scene === 'DayHouse' && s.players.length && s.frame > 2, 'the day house');
      const start = s.players[0];
      await page.keyboard.down('w');
      await waitFrames(page, 6);
      await page.keyboard.up('w');
      s = await screenOf(page);
      assert.ok(Math.hypot(s.players[0].x - start.x, s.players[0].z - start.z) > 0.2, 'W did not walk');
      const before = s.players[0].rotation;
      // On the look pad's side, whether the level locks the cursor or not.
      await page.mouse.move(420, 180);
      await page.mouse.down();
      for (let i = 1; i <= 4; ++i) {
        await page.mouse.move(420 + 25 * i, 180);
        await waitFrames(page, 1);
      }
      await page.mouse.up();
      await waitFrames(page, 2);
      s = await screenOf(page);
      assert.ok(Math.max(...s.players[0].rotation.map((q, i) => Math.abs(q - before[i]))) > 0.01, 'the drag did not turn');
      await desk.close();
    });

    await check('a hidden page stops the game and it goes on when shown; a lost focus alone does not stop it', async () => {
      const {page} = await openGame(fast);
      // The page's own animation frames, which drive the game's: a count of
      // them stands for time passing without a clock.
      const ticks = (n) => page.evaluate((n) => new Promise((done) => {
        const tick = () => (--n > 0 ? requestAnimationFrame(tick) : done());
        requestAnimationFrame(tick);
      }), n);
      // What the page would see as the phone puts the browser away and back:
      // the window loses focus and the page hides, then the other way round.
      const away = (hidden) => page.evaluate((hidden) => {
        Object.defineProperty(document, 'hidden', {configurable: true, get: () => hidden});
        Object.defineProperty(document, 'visibilityState', {configurable: true, get: () => (hidden ? 'hidden' : 'visible')});
        if (hidden) window.dispatchEvent(new FocusEvent('blur'));
        document.dispatchEvent(new Event('visibilitychange'));
        if (!hidden) window.dispatchEvent(new FocusEvent('focus'));
      }, hidden);
      await waitFrames(page, 3);
      await away(true);
      const hiddenAt = (await screenOf(page)).frame;
      await ticks(30);
      assert.strictEqual((await screenOf(page)).frame, hiddenAt, 'the game went on while the page was hidden');
      await away(false);
      await waitFrames(page, 3);
      // A lost focus with the page still shown (another window in front) only tells the game's scripts.
      await page.evaluate(() => window.dispatchEvent(new FocusEvent('blur')));
      await waitFrames(page, 3);
      await page.evaluate(() => window.dispatchEvent(new FocusEvent('focus')));
      await page.close();
    });

    await check('a key earned from the menu survives a page reload', async () => {
      // The menu's "+ Keys (advert)": a rewarded advert, closed once its countdown is over, pays keys into the store.
      const {page, cdp} = await openGame(fast);
      const keysBefore = Number(objectNamed(await screenOf(page), 'KeyCounter').text);
      await page.waitForTimeout(2500);  // the rewarded advert loads in 2 s of real time
      await tapObject(page, cdp, 'btn_keysAdvert');
      let s = await waitForScreen(page, (s) => s.adverts.length && s.adverts[s.adverts.length - 1].closeOpen,
                                  'the advert\'s close button', 90000);
      const close = s.adverts[s.adverts.length - 1].close;
      await tap(page, cdp, await page.evaluate(([fx, fy]) => window.duskhouse.toPage(fx, fy),
                                               [(close.x + close.w / 2) / s.width, (close.y + close.h / 2) / s.height]));
      s = await waitForScreen(page, (s) => !s.adverts.length && Number(objectNamed(s, 'KeyCounter').text) > keysBefore,
                              'the keys paid');
      const keys = Number(objectNamed(s, 'KeyCounter').text);
      await page.evaluate(() => window.duskhouse.durable());
      await page.reload();
      s = await waitForScreen(page, (s) => s.scene === 'MainMenu' && s.frame > 2 && objectNamed(s, 'KeyCounter'), 'the menu again');
      assert.strictEqual(Number(objectNamed(s, 'KeyCounter').text), keys, 'the keys after the reload');
      await page.close();
    });
});
