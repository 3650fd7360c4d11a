// The web build in a real browser: Debian's chromium, driven by
// playwright-core, at a phone's size (390x844, touch). Run by
// tools/web_test.sh as
//   node tests/web/browser_test.js SITE_DIR NATIVE_TRACE PORT
// SITE_DIR is the built site (page, wasm, packed content, demo scripts);
// NATIVE_TRACE the native `run`'s trace of demo/menu_to_level.txt.
'use strict';
const {chromium} = require('playwright-core');
const {spawn, execFileSync} = require('child_process');
const fs = require('fs');
const assert = require('assert');

const [site, nativeTrace, portText] = process.argv.slice(2);
const port = Number(portText || 8100);
const origin = `http://127.0.0.1:${port}`;

function chromiumPath() {
  return execFileSync('sh', ['-c', 'command -v chromium'], {encoding: 'utf8'}).trim();
}

async function waitForServer() {
  for (let i = 0; i < 100; ++i) {
    try {
      const r = await fetch(origin + '/index.html');
      if (r.ok) return;
    } catch (e) { /* not up yet */ }
    await new Promise((r) => setTimeout(r, 100));
  }
  throw new Error('the static server did not start on ' + origin);
}

// Waits for the page to finish (or fail) its run.
async function finished(page) {
  await page.waitForFunction(() => ['done', 'failed', 'no-webgl2'].includes(document.body.dataset.state),
                             null, {timeout: 60000});
  return page.evaluate(() => document.body.dataset.state);
}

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
  const server = spawn('python3', ['-m', 'http.server', String(port), '--bind', '127.0.0.1', '--directory', site],
                       {stdio: 'ignore'});
  let browser;
  try {
    await waitForServer();
    const args = ['--enable-unsafe-swiftshader', '--use-angle=swiftshader', '--ignore-gpu-blocklist'];
    if (process.getuid && process.getuid() === 0) args.push('--no-sandbox');  // chromium refuses root otherwise
    browser = await chromium.launch({executablePath: chromiumPath(), headless: true, args});
    const phone = {viewport: {width: 390, height: 844}, deviceScaleFactor: 3, isMobile: true, hasTouch: true};
    const context = await browser.newContext(phone);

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
      await context.setOffline(false);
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
