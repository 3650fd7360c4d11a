// The web build's navigation and sound in a real browser: Debian's chromium
// driven by playwright-core. Run by tools/web_test.sh as
//   node tests/web/assets_test.js BUILD_DIR NIGHT_NATIVE_TRACE PORT
// BUILD_DIR is the web build folder (its site/ and sound_check/ are served);
// NIGHT_NATIVE_TRACE the native `run`'s trace of demo/night_house_walk.txt.
'use strict';
const {runChecks} = require('./harness');
const fs = require('fs');
const assert = require('assert');

const [build, nightTrace, portText] = process.argv.slice(2);
const port = Number(portText || 8101);
const origin = `http://127.0.0.1:${port}`;

// Destinations agents are given: [frame, object, destination].
const destinations = (lines) => lines.map((l) => JSON.parse(l))
  .filter((e) => e.ev === 'nav' && e.dest).map((e) => [e.f, e.obj, JSON.stringify(e.dest)]);

runChecks({dir: build, port, probe: '/site/index.html'}, async (browser, check) => {
    const context = await browser.newContext({viewport: {width: 390, height: 844}, isMobile: true, hasTouch: true});

    await check('night house guards patrol and chase through the page\'s navigation', async () => {
      const page = await context.newPage();
      await page.goto(origin + '/site/index.html?sw=off&scene=NightHouse&input=demo/night_house_walk.txt');
      await page.waitForFunction(() => ['done', 'failed'].includes(document.body.dataset.state), null, {timeout: 60000});
      const errors = await page.evaluate(() => window.duskhouse.errors);
      assert.deepStrictEqual(errors.filter((e) => e.startsWith('navigation:')), []);
      const web = destinations(await page.evaluate(() => window.duskhouse.trace));
      const native = destinations(fs.readFileSync(nightTrace, 'utf8').split('\n').filter((l) => l.length));
      assert.ok(native.some((d) => d[0] > 0), 'natively no agent reached a waypoint');
      for (const [f, obj, dest] of native) {
        assert.ok(web.some((w) => w[1] === obj && w[2] === dest && Math.abs(w[0] - f) <= 30),
                  `${obj} was never sent to ${dest} near frame ${f} in the page`);
      }
      await page.close();
    });

    await check('after a touch a WAV clip plays through the browser\'s OpenAL and finishes', async () => {
      const page = await context.newPage();
      await page.goto(origin + '/sound_check/index.html');
      // The browser lets the page sound only once it has been touched.
      await page.waitForFunction(() => window.soundLog.length > 0, null, {timeout: 30000});
      await page.touchscreen.tap(20, 20);
      await page.waitForFunction(() => window.soundLog.includes('done'), null, {timeout: 30000});
      const log = await page.evaluate(() => window.soundLog);
      assert.deepStrictEqual(log.filter((l) => l.startsWith('error')), []);
      assert.ok(log.includes('sounding 1'), 'not sounding after the start: ' + log.join(' | '));
      assert.ok(log.includes('finished 1'), 'still sounding two seconds later: ' + log.join(' | '));
      assert.ok(log.some((l) => l.startsWith('loopback no loopback sound device')), log.join(' | '));
      await page.close();
    });
});
