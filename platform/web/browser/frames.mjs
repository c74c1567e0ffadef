// The frame time of each kind of shipped scene in headless Chromium, beside the native window benchmark's
// under Xvfb when its JSON output is given: the page at 1280x720 points, one pixel a point (the benchmark's
// window size), each scene loaded straight from its list and driven ahead, the median of 120 frames that each
// wait for their drawing (the page's tarmac_scene_frame_ms).
// usage: node frames.mjs URL [NATIVE_JSON]
import { createRequire } from 'node:module';
import { readFileSync } from 'node:fs';

const require = createRequire(import.meta.url);
const puppeteer = require('puppeteer-core');
const [url, nativeJson] = process.argv.slice(2);

// The window benchmark's shipped scenes, by its names.
const scenes = [
  ['Garage', 'open-world', 0], ['HighwayEasy', 'highway', 1], ['NightHighway', 'open-world', 7],
  ['City', 'city-career', 1], ['CareerRace', 'city-career', 9], ['StuntCity', 'open-world', 5],
  ['DriftLevel', 'city-career', 7],
];
const native = {};
if (nativeJson) {
  for (const b of JSON.parse(readFileSync(nativeJson, 'utf8')).benchmarks) {
    const m = b.name.match(/^BM_Shipped(\w+)\/scale:1\//);
    if (m) native[m[1]] = b.real_time;  // the benchmark reports milliseconds
  }
}

const browser = await puppeteer.launch({
  executablePath: '/usr/bin/chromium',
  headless: true,
  args: ['--no-sandbox', '--use-angle=swiftshader', '--enable-unsafe-swiftshader', '--ignore-gpu-blocklist'],
});
const page = await browser.newPage();
page.on('pageerror', (e) => console.log(`page error: ${e.message}`));
await page.setViewport({ width: 1280, height: 720, deviceScaleFactor: 1 });
await page.goto(url, { waitUntil: 'load' });
await page.waitForFunction(() => document.getElementById('loading').style.display === 'none', { timeout: 60000 });

let failed = false;
console.log('scene          web ms   native ms   web/native');
for (const [name, set, index] of scenes) {
  const ms = await page.evaluate((set, index) => {
    const top = stackSave();
    const text = stackAlloc(32);
    stringToUTF8(set, text, 32);
    const result = _tarmac_scene_frame_ms(text, index, 120);
    stackRestore(top);
    return result;
  }, set, index);
  if (ms < 0) failed = true;
  const mine = native[name];
  console.log(`${name.padEnd(13)} ${ms < 0 ? '    none' : ms.toFixed(2).padStart(8)}  ${mine ? mine.toFixed(2).padStart(10) : '         -'}` +
    `   ${mine && ms > 0 ? (ms / mine).toFixed(2).padStart(10) : ''}`);
}
await browser.close();
process.exit(failed ? 1 : 0);
