// The gallery's page left idle in headless Chromium: how much of a core it takes, and how soon after the
// page's start its first picture was shown. The page's own share is the renderer's main-thread work as the
// browser counts it (DevTools' TaskDuration); the whole browser's (every process of this run, from /proc) is
// told beside it. Usage, after make web: node bench/web_idle.mjs [SECONDS] (default 10; tests/web's npm
// packages installed).
import fs from 'node:fs';

// tests/web's module, which finds its npm packages beside it.
const { launch, openPage, serve, settle, webBuild } = await import(new URL('../tests/web/lib.mjs', import.meta.url));

const seconds = Number(process.argv[2] || 10);
const ticks = 100;  // clock ticks a second (USER_HZ)

// CPU seconds of every process whose command line names the profile folder.
function browserCpu(profile) {
  let total = 0;
  for (const pid of fs.readdirSync('/proc').filter((p) => /^\d+$/.test(p))) {
    try {
      if (!fs.readFileSync(`/proc/${pid}/cmdline`, 'utf8').includes(profile)) continue;
      const stat = fs.readFileSync(`/proc/${pid}/stat`, 'utf8');
      const f = stat.slice(stat.lastIndexOf(')') + 2).split(' ');
      total += (Number(f[11]) + Number(f[12])) / ticks;
    } catch {
      // gone meanwhile
    }
  }
  return total;
}

const server = await serve(webBuild);
const browser = await launch();
try {
  const { page, context } = browser;
  await openPage(page, `${server.url}/gallery.html`);
  const first = await page.evaluate(() => Module.kavroCanvas.state.firstPictureMs);
  await settle(page);
  await page.waitForTimeout(1000);
  const cdp = await context.newCDPSession(page);
  await cdp.send('Performance.enable');
  const task = async () => (await cdp.send('Performance.getMetrics')).metrics.find((m) => m.name === 'TaskDuration').value;
  const profile = browser.profile;
  const t0 = await task(), c0 = browserCpu(profile), w0 = Date.now();
  const polls0 = await page.evaluate(() => Module.kavroCanvas.state.polls);
  await page.waitForTimeout(seconds * 1000);
  const t1 = await task(), c1 = browserCpu(profile), w1 = Date.now();
  const polls1 = await page.evaluate(() => Module.kavroCanvas.state.polls);
  const wall = (w1 - w0) / 1000;
  console.log(`first picture: ${first.toFixed(0)} ms after the page's start`);
  console.log(`idle over ${wall.toFixed(1)} s: the page ${(100 * (t1 - t0) / wall).toFixed(2)}% of a core, ` +
    `the whole browser ${(100 * (c1 - c0) / wall).toFixed(2)}%, ${((polls1 - polls0) / wall).toFixed(1)} waits a second`);
  const wasm = fs.statSync(`${webBuild}/gallery.wasm`).size;
  console.log(`gallery.wasm: ${(wasm / 1048576).toFixed(2)} MB`);
} finally {
  await browser.close();
  server.close();
}
