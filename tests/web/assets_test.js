// The web build's navigation and sound in a real browser: Debian's chromium
// driven by playwright-core. Run by tools/web_test.sh as
//   node tests/web/assets_test.js BUILD_DIR NIGHT_NATIVE_TRACE PORT
// BUILD_DIR is the web build folder (its site/ and sound_check/ are served);
// NIGHT_NATIVE_TRACE the native `run`'s trace of demo/night_house_walk.txt.
'use strict';
const {chromium} = require('playwright-core');
const {spawn, execFileSync} = require('child_process');
const fs = require('fs');
const assert = require('assert');

const [build, nightTrace, portText] = process.argv.slice(2);
const port = Number(portText || 8101);
const origin = `http://127.0.0.1:${port}`;

async function waitForServer() {
  for (let i = 0; i < 100; ++i) {
    try {
      const r = await fetch(origin + '/site/index.html');
      if (r.ok) return;
    } catch (e) { /* not up yet */ }
    await new Promise((r) => setTimeout(r, 100));
  }
  throw new Error('the static server did not start on ' + origin);
}

// Destinations agents are given: [frame, object, destination].
const destinations = (lines) => lines.map((l) => JSON.parse(l))
  .filter((e) => e.ev === 'nav' && e.dest).map((e) => [e.f, e.obj, JSON.stringify(e.dest)]);

const results = [];
async function check(name, fn) {
  try {
    await fn();
    results.push(['ok', name]);
  } catch (e) {
    results.push(['FAILED', name, e && e.stack || String(e)]);
  }
}

(async () => {
  const server = spawn('python3', ['-m', 'http.server', String(port), '--bind', '127.0.0.1', '--directory', build],
                       {stdio: 'ignore'});
  let browser;
  try {
    await waitForServer();
    const args = ['--enable-unsafe-swiftshader', '--use-angle=swiftshader', '--ignore-gpu-blocklist'];
    if (process.getuid && process.getuid() === 0) args.push('--no-sandbox');  // chromium refuses root otherwise
    const executablePath = execFileSync('sh', ['-c', 'command -v chromium'], {encoding: 'utf8'}).trim();
    browser = await chromium.launch({executablePath, headless: true, args});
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
  } catch (e) {
    results.push(['FAILED', 'browser start', e && e.stack || String(e)]);
  } finally {
    if (browser) await browser.close();
    server.kill();
  }
  for (const [status, name, why] of results) console.log(`browser test: ${status}: ${name}` + (why ? '\n' + why : ''));
  process.exit(results.every((r) => r[0] === 'ok') ? 0 : 1);
})();
