// What the browser test and the idle benchmark share: a server of build-web/ on the loopback address, the
// system's Chromium started headless through playwright-core, and the gallery page waited for.
import { execFileSync } from 'node:child_process';
import fs from 'node:fs';
import http from 'node:http';
import os from 'node:os';
import path from 'node:path';
import { chromium } from 'playwright-core';

export const repo = path.resolve(path.dirname(new URL(import.meta.url).pathname), '../..');
export const webBuild = path.resolve(process.env.KAVRO_WEB_BUILD || path.join(repo, 'build-web'));

const types = {
  '.html': 'text/html', '.js': 'text/javascript', '.wasm': 'application/wasm', '.data': 'application/octet-stream',
};

// Serves the files of root on 127.0.0.1 at a free port; resolves to { url, close }.
export async function serve(root) {
  const server = http.createServer((req, res) => {
    const name = decodeURIComponent(new URL(req.url, 'http://127.0.0.1').pathname);
    const file = path.join(root, path.normalize(name));
    if (!file.startsWith(root + path.sep)) {
      res.writeHead(403).end();
      return;
    }
    fs.readFile(file, (err, data) => {
      if (err) {
        res.writeHead(404).end();
        return;
      }
      res.writeHead(200, { 'Content-Type': types[path.extname(file)] || 'application/octet-stream' }).end(data);
    });
  });
  await new Promise((resolve) => server.listen(0, '127.0.0.1', resolve));
  return { url: `http://127.0.0.1:${server.address().port}`, close: () => server.close() };
}

// The chromium on PATH (or KAVRO_CHROMIUM), started headless with a new empty profile.
export async function launch() {
  const exe = process.env.KAVRO_CHROMIUM || execFileSync('sh', ['-c', 'command -v chromium'], { encoding: 'utf8' }).trim();
  const profile = fs.mkdtempSync(path.join(os.tmpdir(), 'kavro-chromium-'));
  const context = await chromium.launchPersistentContext(profile, {
    executablePath: exe,
    headless: true,
    viewport: { width: 1300, height: 1000 },
    args: ['--headless', '--disable-gpu', '--disable-quic', '--no-first-run', '--disable-background-networking',
      '--disable-component-update', '--disable-sync'],
  });
  const page = context.pages()[0] || await context.newPage();
  return {
    context, page, profile,
    close: async () => {
      await context.close();
      fs.rmSync(profile, { recursive: true, force: true });
    },
  };
}

// Opens a page of the build and waits for the program's first picture.
export async function openPage(page, url) {
  await page.goto(url);
  await page.waitForFunction(() => window.Module && Module.kavroCanvas && Module.kavroCanvas.state.pictures > 0,
    null, { timeout: 30000 });
}

// Waits until the program has taken all input and waits for more (not in a wait of its own, as a button's
// flash), with the picture unchanged for a while.
export async function settle(page) {
  let last = -1, calm = 0;
  for (let i = 0; i < 400 && calm < 3; i++) {
    const s = await page.evaluate(() => {
      const d = Module.kavroCanvas.state;
      return { idle: d.queue.length === 0 && d.polling, pictures: d.pictures, ended: !!document.body.dataset.status };
    });
    if (s.ended) return;
    calm = s.idle && s.pictures === last ? calm + 1 : 0;
    last = s.pictures;
    await page.waitForTimeout(40);
  }
}
