// The gallery's page in headless Chromium, worked as a user would: the dialog (F2) with a click and Enter,
// the edit lines (F3) with typed text and a copy, the text view (F4) with the wheel and Shift+PgDn, the command window (F6) with a typed command, and Alt+Q.
// Each picture the canvas holds equals, pixel for pixel, the native headless device's for the same input, and
// the page tells that the program ended with status 0.
import assert from 'node:assert/strict';
import { spawnSync } from 'node:child_process';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import test from 'node:test';
import { PNG } from 'pngjs';
import { launch, openPage, repo, serve, settle, webBuild } from './lib.mjs';

const nativeBuild = path.resolve(process.env.KAVRO_NATIVE_BUILD || path.join(repo, 'build'));

// Each step: what the page is given (page) and the same input as headless script lines (script); a step with
// a shot compares the pictures after it.
const SHIFT = 2, ALT = 8;  // left Shift and Alt in the BIOS flags
const steps = [
  { shot: 'start', script: [] },
  { shot: 'dialog', page: (p) => p.keyboard.press('F2'), script: ['key 0x3C00'] },
  { shot: 'dialog-bold-off', page: (p, at) => p.mouse.click(...at(177, 192)), script: ['click 177 192'] },
  { shot: 'dialog-ended', page: (p) => p.keyboard.press('Enter'), script: ['key 13'] },
  // The edit lines (F3): a character beyond ASCII typed, the line copied to the page's clipboard (Ctrl+A,
  // Ctrl+C), Esc.
  { page: (p) => p.keyboard.press('F3'), script: ['key 0x3D00'] },
  // The ë comes as a key that names no physical key, as an on-screen keyboard's does (the driver would type
  // it through an input method, which a canvas does not take).
  { shot: 'edit-typed', page: async (p) => {
    await p.keyboard.type(' Zo');
    await p.locator('canvas').dispatchEvent('keydown', { key: 'ë', code: '', bubbles: true });
  }, script: ['type  Zoë'] },
  { clip: 'Kavro Zoë', page: async (p) => { await p.keyboard.press('Control+KeyA'); await p.keyboard.press('Control+KeyC'); },
    script: ['key 1', 'key 3', 'clipis Kavro Zoë'] },
  { page: (p) => p.keyboard.press('Escape'), script: ['key 27'] },
  { shot: 'text-view', page: (p) => p.keyboard.press('F4'), script: ['key 0x3E00'] },
  { page: (p, at) => p.mouse.move(...at(300, 200)), script: ['move 300 200'] },
  { shot: 'text-view-wheel', page: (p) => p.mouse.wheel(0, 100), script: ['wheel 1'] },
  { shot: 'text-view-page', page: (p) => p.keyboard.press('Shift+PageDown'),
    script: [`shift ${SHIFT}`, `key 0x5100 ${SHIFT}`, 'shift 0'] },
  { shot: 'commands', page: (p) => p.keyboard.press('F6'), script: ['key 0x4000'] },
  { shot: 'command-typed', page: (p) => p.keyboard.type('help'), script: ['type help'] },
  { shot: 'command-given', page: (p) => p.keyboard.press('Enter'), script: ['key 13'] },
  { page: (p) => p.keyboard.press('Alt+KeyQ'), script: [`shift ${ALT}`, `key 0x1000 ${ALT}`, 'shift 0'] },
];

// The native gallery given the steps as a script, its pictures written at the shots: their RGBA by name.
function nativePictures(work) {
  const app = path.join(work, 'gallery');
  fs.copyFileSync(path.join(nativeBuild, 'gallery'), app);
  fs.chmodSync(app, 0o755);
  const lines = ['wait 10'];
  for (const s of steps) {
    lines.push(...s.script, 'wait 5');
    if (s.shot) lines.push(`shot ${path.join(work, s.shot + '.png')}`);
  }
  fs.writeFileSync(path.join(work, 'input.txt'), lines.join('\n') + '\n');
  const run = spawnSync(app, [], {
    cwd: work, stdio: ['ignore', 'pipe', 'pipe'], encoding: 'utf8',
    env: { ...process.env, KAVRO_VIDEO: 'headless', KAVRO_INPUT: path.join(work, 'input.txt'),
      KAVROPATH: path.join(nativeBuild, 'system'), KAVRO_TRACE: path.join(work, 'trace.txt') },
  });
  assert.equal(run.status, 0, `the native gallery ended with ${run.status}: ${run.stderr}`);
  const pictures = {};
  for (const s of steps)
    if (s.shot) pictures[s.shot] = PNG.sync.read(fs.readFileSync(path.join(work, s.shot + '.png')));
  return pictures;
}

// The first pixel where two RGBA pictures differ in colour, or null.
function firstDifference(a, b, w, h) {
  for (let i = 0; i < w * h; i++)
    for (let c = 0; c < 3; c++)
      if (a[i * 4 + c] !== b[i * 4 + c]) return { x: i % w, y: Math.floor(i / w), page: a.slice(i * 4, i * 4 + 3), native: b.slice(i * 4, i * 4 + 3) };
  return null;
}

test('the gallery page shows what the native headless device shows, and ends with status 0', async (t) => {
  assert.ok(fs.existsSync(path.join(webBuild, 'gallery.html')), `${webBuild}/gallery.html is not built (make web)`);
  const work = fs.mkdtempSync(path.join(os.tmpdir(), 'kavro-web-'));
  t.after(() => fs.rmSync(work, { recursive: true, force: true }));
  const native = nativePictures(work);

  const server = await serve(webBuild);
  const browser = await launch();
  t.after(async () => {
    await browser.close();
    server.close();
  });
  const { page } = browser;
  const errors = [];
  page.on('pageerror', (e) => errors.push(e.message));
  await openPage(page, `${server.url}/gallery.html`);
  const firstMs = await page.evaluate(() => Module.kavroCanvas.state.firstPictureMs);
  t.diagnostic(`first picture ${Math.round(firstMs)} ms after the page's start`);

  // A picture point at the middle of the page pixels that show it.
  const box = await page.locator('canvas').boundingBox();
  const size = await page.evaluate(() => [Module.kavroCanvas.state.w, Module.kavroCanvas.state.h]);
  const at = (x, y) => [box.x + (x + 0.5) * box.width / size[0], box.y + (y + 0.5) * box.height / size[1]];

  await settle(page);
  for (const s of steps) {
    if (s.page) await s.page(page, at);
    await settle(page);
    if (s.clip) assert.equal(await page.evaluate(() => Module.kavroCanvas.state.clip), s.clip, 'the clipboard');
    if (!s.shot) continue;
    const shown = await page.evaluate(() => {
      const c = Module.kavroCanvas.state.canvas;
      const d = c.getContext('2d').getImageData(0, 0, c.width, c.height);
      return { w: d.width, h: d.height, data: Array.from(d.data) };
    });
    const want = native[s.shot];
    assert.deepEqual([shown.w, shown.h], [want.width, want.height], `${s.shot}: the picture's size`);
    const diff = firstDifference(shown.data, want.data, want.width, want.height);
    if (diff) {
      const out = path.join(webBuild, `web-test-${s.shot}.png`);
      const png = new PNG({ width: shown.w, height: shown.h });
      png.data = Buffer.from(shown.data);
      fs.writeFileSync(out, PNG.sync.write(png));
      assert.fail(`${s.shot}: the page's picture differs at (${diff.x}, ${diff.y}): page ${Array.from(diff.page)}, ` +
        `native ${Array.from(diff.native)}; the page's picture is in ${out}`);
    }
  }
  await page.waitForFunction(() => document.body.dataset.status !== undefined, null, { timeout: 10000 });
  assert.equal(await page.evaluate(() => document.body.dataset.status), '0', 'the page tells the end status');
  assert.deepEqual(errors, [], 'errors on the page');
});
