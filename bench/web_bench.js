// The web build's figures: the site's sizes; the time from page load to the
// menu's first drawn frame in headless chromium (SwiftShader); the time a
// drawn frame takes there in the day house and the night house, at 1280x720
// (the size bench/frame_bench draws natively under llvmpipe) and at a phone's
// 844x390 x3; and a headless run of the day house's red-key road in chromium
// beside node. Run after tools/web_build.sh:
//   NODE_PATH=build-web/node/node_modules node bench/web_bench.js build-web [PORT]
// (the native figures for the same machine: bench/README.md, frame_bench).
'use strict';
const {chromium} = require('playwright-core');
const {spawn, execFileSync} = require('child_process');
const fs = require('fs');
const path = require('path');

const build = process.argv[2] || 'build-web';
const port = Number(process.argv[3] || 8102);
const site = path.join(build, 'site');
const origin = `http://127.0.0.1:${port}`;
const kb = (f) => (fs.statSync(path.join(site, f)).size / 1024).toFixed(0) + ' KiB';
const sleep = (ms) => new Promise((r) => setTimeout(r, ms));

// The game's frames over `seconds` of the page's time, once `settle` frames
// have gone by; ms a frame.
async function frameTime(page, settle, seconds) {
  const frame = () => page.evaluate(() => {
    const s = window.duskhouse.screen();
    return s ? {frame: s.frame, at: performance.now(), width: s.width, height: s.height, quality: s.quality} : null;
  });
  let a;
  for (;;) {
    a = await frame();
    if (a && a.frame >= settle) break;
    await sleep(100);
  }
  await sleep(seconds * 1000);
  const b = await frame();
  return {ms: (b.at - a.at) / Math.max(1, b.frame - a.frame), frames: b.frame - a.frame, size: `${a.width}x${a.height}`,
          quality: b.quality};
}

(async () => {
  for (const f of ['duskhouse.wasm', 'duskhouse.data', 'duskhouse.js']) console.log(`size ${f}: ${kb(f)}`);
  const server = spawn('python3', ['-m', 'http.server', String(port), '--bind', '127.0.0.1', '--directory', site],
                       {stdio: 'ignore'});
  await sleep(700);
  const args = ['--enable-unsafe-swiftshader', '--use-angle=swiftshader', '--ignore-gpu-blocklist'];
  if (process.getuid() === 0) args.push('--no-sandbox');
  const exe = execFileSync('sh', ['-c', 'command -v chromium'], {encoding: 'utf8'}).trim();
  const browser = await chromium.launch({executablePath: exe, args});
  try {
    const phone = {viewport: {width: 390, height: 844}, deviceScaleFactor: 3, isMobile: true, hasTouch: true};
    const ctx = await browser.newContext(phone);

    // Cold: a new page, no service worker, nothing cached but what the context holds.
    for (let i = 0; i < 3; ++i) {
      const cold = await browser.newContext(phone);
      const page = await cold.newPage();
      await page.goto(`${origin}/index.html?sw=off&fullscreen=off`);
      await page.waitForFunction(() => window.duskhouse.firstFrameMs !== undefined, null, {timeout: 120000});
      console.log(`load to the menu's first drawn frame (phone, cold): ${
        (await page.evaluate(() => window.duskhouse.firstFrameMs)).toFixed(0)} ms`);
      await cold.close();
    }

    const desk = await browser.newContext({viewport: {width: 1280, height: 720}, deviceScaleFactor: 1});
    for (const scene of ['DayHouse', 'NightHouse']) {
      for (const [name, context] of [['1280x720', desk], ['phone 844x390 x3', ctx]]) {
        const page = await context.newPage();
        await page.goto(`${origin}/index.html?sw=off&fullscreen=off&scene=${scene}`);
        const t = await frameTime(page, 5, 8);
        console.log(`chromium ${scene} drawn (${name}, buffer ${t.size}, quality ${t.quality}): ${t.ms.toFixed(1)} ms a frame ` +
                    `(${t.frames} frames)`);
        await page.close();
      }
    }

    const page = await ctx.newPage();
    await page.goto(`${origin}/index.html?sw=off&scene=DayHouse&input=demo/red_key_road.txt&frames=420`);
    await page.waitForFunction(() => ['done', 'failed'].includes(document.body.dataset.state), null, {timeout: 120000});
    const run = await page.evaluate(() => window.duskhouse.runMs);
    console.log(`chromium day house red-key road: ${(run / 420).toFixed(3)} ms a frame (headless run)`);
    await page.close();
  } finally {
    await browser.close();
    server.kill();
  }
  const t0 = process.hrtime.bigint();
  execFileSync('node', ['--no-experimental-fetch', path.join(build, 'app/duskhouse.js'), 'run', 'DayHouse', '--input',
                        'demo/red_key_road.txt', '--frames', '420', '--store', ':memory:']);
  const ms = Number(process.hrtime.bigint() - t0) / 1e6;
  console.log(`node day house red-key road: ${(ms / 420).toFixed(3)} ms a frame (whole process, headless run)`);
})();
