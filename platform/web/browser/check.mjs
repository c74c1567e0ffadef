// The page in headless Chromium as a landscape phone (19.5:9, three pixels a point, touch): it loads and shows
// its first frame, a tap starts it, the garage is drawn, and a reload brings the saved progress back.
// Screenshots go to OUT_DIR. usage: node check.mjs URL OUT_DIR
import { createRequire } from 'node:module';
import { writeFileSync } from 'node:fs';

const require = createRequire(import.meta.url);
const puppeteer = require('puppeteer-core');
const [url, out] = process.argv.slice(2);
const failures = [];
const check = (ok, what) => {
  console.log(`${ok ? 'ok  ' : 'FAIL'} ${what}`);
  if (!ok) failures.push(what);
};

const browser = await puppeteer.launch({
  executablePath: '/usr/bin/chromium',
  headless: true,
  args: ['--no-sandbox', '--use-angle=swiftshader', '--enable-unsafe-swiftshader', '--ignore-gpu-blocklist'],
});
const page = await browser.newPage();
page.on('console', (m) => { if (m.type() === 'error') console.log(`page: ${m.text()}`); });
page.on('pageerror', (e) => failures.push(`page error: ${e.message}`));
await page.emulate({
  userAgent: 'Mozilla/5.0 (Linux; Android 14; Phone) AppleWebKit/537.36 (KHTML, like Gecko) Chrome Mobile',
  viewport: { width: 844, height: 390, deviceScaleFactor: 3, isMobile: true, hasTouch: true, isLandscape: true },
});

// Cold start: from the request to the first frame drawn after the game started.
async function load() {
  const start = Date.now();
  await page.goto(url, { waitUntil: 'load' });
  await page.waitForFunction(() => document.getElementById('loading').style.display === 'none', { timeout: 30000 });
  await page.evaluate(() => new Promise((done) => requestAnimationFrame(() => requestAnimationFrame(done))));
  return Date.now() - start;
}

// What a screenshot shows: the share of its most common colour and how many colours it has (of 4096 bins).
async function pictureFacts(png) {
  const probe = await browser.newPage();
  const facts = await probe.evaluate(async (data) => {
    const img = new Image();
    img.src = `data:image/png;base64,${data}`;
    await img.decode();
    const c = new OffscreenCanvas(img.width, img.height);
    const g = c.getContext('2d');
    g.drawImage(img, 0, 0);
    const px = g.getImageData(0, 0, img.width, img.height).data;
    const bins = new Map();
    for (let i = 0; i < px.length; i += 4) {
      const k = ((px[i] >> 4) << 8) | ((px[i + 1] >> 4) << 4) | (px[i + 2] >> 4);
      bins.set(k, (bins.get(k) || 0) + 1);
    }
    const top = Math.max(...bins.values());
    return { width: img.width, height: img.height, topShare: top / (px.length / 4), colours: bins.size };
  }, png.toString('base64'));
  await probe.close();
  return facts;
}

const coldMs = await load();
console.log(`cold start to first frame: ${coldMs} ms`);
check(await page.evaluate(() => document.getElementById('tap').style.display === 'flex'), 'the page asks for a first tap');

await page.touchscreen.tap(422, 195);
await page.evaluate(() => new Promise((done) => setTimeout(done, 1500)));
const garage = await page.screenshot();
writeFileSync(`${out}/garage.png`, garage);
const facts = await pictureFacts(garage);
console.log(`garage: ${facts.width}x${facts.height}, ${facts.colours} colours, top colour ${(facts.topShare * 100).toFixed(1)}%`);
check(facts.width === 844 * 3 && facts.height === 390 * 3, 'the screenshot is at the device pixel ratio');
check(facts.colours > 40 && facts.topShare < 0.8, 'the garage is drawn, not a blank canvas');
const canvas = await page.evaluate(() => {
  const c = document.getElementById('canvas');
  return { w: c.width, h: c.height, cw: c.clientWidth, ch: c.clientHeight, dpr: devicePixelRatio };
});
check(canvas.w === Math.round(canvas.cw * canvas.dpr) && canvas.h === Math.round(canvas.ch * canvas.dpr),
  `the canvas is at the device pixel ratio (${canvas.w}x${canvas.h} for ${canvas.cw}x${canvas.ch} points)`);
check(await page.evaluate(() => !!navigator.serviceWorker && navigator.serviceWorker.getRegistration().then((r) => !!r)),
  'the service worker is registered');
const manifest = await page.evaluate(() => fetch('manifest.webmanifest').then((r) => r.json()));
check(manifest.display === 'fullscreen' && manifest.orientation === 'landscape', 'the manifest asks for full screen, landscape');

// Progress: what the store holds goes to IndexedDB and comes back after a reload.
await page.evaluate(() => new Promise((done) => { tarmacPage.syncSaves(); setTimeout(done, 500); }));
const saved = await page.evaluate(() => UTF8ToString(_tarmac_saved_entries()));
check(saved.length > 0, `the store holds progress (${saved.split('\n').filter(Boolean).length} keys)`);
await load();
const back = await page.evaluate(() => UTF8ToString(_tarmac_saved_entries()));
check(back === saved, 'a reload brings the saved progress back');
check(await page.evaluate(() => document.getElementById('notice').style.display !== 'block'),
  'no "not being saved" notice with a working store');

await browser.close();
console.log(`${failures.length === 0 ? 'all passed' : `${failures.length} failed`}`);
process.exit(failures.length === 0 ? 0 : 1);
