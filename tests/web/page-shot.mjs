// The README's picture of the gallery's page: docs/web.png, the page in headless Chromium with the gallery's
// dialog open (F2), the picture at scale 1. Usage, after make web: node tests/web/page-shot.mjs
import path from 'node:path';
import { launch, openPage, repo, serve, settle, webBuild } from './lib.mjs';

const server = await serve(webBuild);
const browser = await launch();
try {
  const { page } = browser;
  await page.setViewportSize({ width: 680, height: 520 });
  await openPage(page, `${server.url}/gallery.html`);
  await settle(page);
  await page.keyboard.press('F2');
  await settle(page);
  await page.screenshot({ path: path.join(repo, 'docs', 'web.png') });
} finally {
  await browser.close();
  server.close();
}
