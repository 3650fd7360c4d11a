// What the browser checks share: a folder served by python3's static server,
// Debian's chromium driven by playwright-core (no browser of its own), and a
// line a check once all have run.
'use strict';
const {chromium} = require('playwright-core');
const {spawn, execFileSync} = require('child_process');

async function waitForServer(url) {
  for (let i = 0; i < 100; ++i) {
    try {
      const r = await fetch(url);
      if (r.ok) return;
    } catch (e) { /* not up yet */ }
    await new Promise((r) => setTimeout(r, 100));
  }
  throw new Error('the static server did not start for ' + url);
}

// Serves `dir` on 127.0.0.1:`port`, waits until `probe` (a path) answers,
// starts chromium and runs `body(browser, check)`, where `check(name, fn)`
// runs one check and notes how it went; then prints every check's outcome and
// exits 0 only if all passed.
function runChecks({dir, port, probe}, body) {
  const results = [];
  async function check(name, fn) {
    const t0 = Date.now();
    try {
      await fn();
      results.push(['ok', `${name} (${((Date.now() - t0) / 1000).toFixed(1)} s)`]);
    } catch (e) {
      results.push(['FAILED', name, e && e.stack || String(e)]);
    }
  }
  (async () => {
    const server = spawn('python3', ['-m', 'http.server', String(port), '--bind', '127.0.0.1', '--directory', dir],
                         {stdio: 'ignore'});
    let browser;
    try {
      await waitForServer(`http://127.0.0.1:${port}${probe}`);
      const args = ['--enable-unsafe-swiftshader', '--use-angle=swiftshader', '--ignore-gpu-blocklist'];
      if (process.getuid && process.getuid() === 0) args.push('--no-sandbox');  // chromium refuses root otherwise
      const executablePath = execFileSync('sh', ['-c', 'command -v chromium'], {encoding: 'utf8'}).trim();
      browser = await chromium.launch({executablePath, headless: true, args});
      await body(browser, check);
    } catch (e) {
      results.push(['FAILED', 'browser start', e && e.stack || String(e)]);
    } finally {
      if (browser) await browser.close();
      server.kill();
    }
    for (const [status, name, why] of results) console.log(`browser test: ${status}: ${name}` + (why ? '\n' + why : ''));
    process.exit(results.every((r) => r[0] === 'ok') ? 0 : 1);
  })();
}

module.exports = {runChecks};
