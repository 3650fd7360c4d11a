// The web build's figures: the site's sizes, the time from page load to the
// game's first frame in headless chromium (SwiftShader), and the time a
// frame takes there for a headless run of the day house's red-key road,
// beside node. Run after tools/web_build.sh:
//   NODE_PATH=build-web/node/node_modules node bench/web_bench.js build-web [PORT]
// (the native figure for the same run: bench/README.md).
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

(async () => {
  for (const f of ['duskhouse.wasm', 'duskhouse.data', 'duskhouse.js']) console.log(`size ${f}: ${kb(f)}`);
  const server = spawn('python3', ['-m', 'http.server', String(port), '--bind', '127.0.0.1', '--directory', site],
                       {stdio: 'ignore'});
  await new Promise((r) => setTimeout(r, 700));
  const args = ['--enable-unsafe-swiftshader', '--use-angle=swiftshader'];
  if (process.getuid() === 0) args.push('--no-sandbox');
  const exe = execFileSync('sh', ['-c', 'command -v chromium'], {encoding: 'utf8'}).trim();
  const browser = await chromium.launch({executablePath: exe, args});
  try {
    const ctx = await browser.newContext({viewport: {width: 390, height: 844}, isMobile: true, hasTouch: true});
    const runs = [
      ['menu, first frame', 'scene=MainMenu&input=demo/menu_to_level.txt&frames=1', 1],
      ['day house red-key road', 'scene=DayHouse&input=demo/red_key_road.txt&frames=420', 420],
    ];
    for (const [name, query, frames] of runs) {
      const page = await ctx.newPage();
      await page.goto(`${origin}/index.html?sw=off&${query}`);
      await page.waitForFunction(() => ['done', 'failed'].includes(document.body.dataset.state), null,
                                 {timeout: 120000});
      const t = await page.evaluate(() => ({
        loaded: performance.now() - window.duskhouse.runMs, run: window.duskhouse.runMs,
      }));
      if (frames === 1) console.log(`load to ${name}: ${t.loaded.toFixed(0)} ms`);
      else console.log(`chromium ${name}: ${(t.run / frames).toFixed(3)} ms a frame (headless run)`);
      await page.close();
    }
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
