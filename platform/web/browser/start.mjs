// Where the page's cold start goes, over several starts: each in a new headless Chromium (no HTTP cache, no
// service worker, no saved progress, no shader cache), as the browser check's landscape phone. Prints every
// start's steps (the files as they arrived and the page's own `tarmac:` marks, in ms from the request), then
// the median of each step and the time between the steps.
// usage: node start.mjs URL [STARTS]
import { createRequire } from 'node:module';
import { startSteps } from './start_steps.mjs';

const require = createRequire(import.meta.url);
const puppeteer = require('puppeteer-core');
const [url, startsArg] = process.argv.slice(2);
const starts = Number(startsArg || 5);

async function coldStart() {
  const browser = await puppeteer.launch({
    executablePath: '/usr/bin/chromium',
    headless: true,
    args: ['--no-sandbox', '--use-angle=swiftshader', '--enable-unsafe-swiftshader', '--ignore-gpu-blocklist'],
  });
  try {
    const page = await browser.newPage();
    await page.emulate({
      userAgent: 'Mozilla/5.0 (Linux; Android 14; Phone) AppleWebKit/537.36 (KHTML, like Gecko) Chrome Mobile',
      viewport: { width: 844, height: 390, deviceScaleFactor: 3, isMobile: true, hasTouch: true, isLandscape: true },
    });
    await page.goto(url, { waitUntil: 'load' });
    await page.waitForFunction(() => performance.getEntriesByName('tarmac:first-frame').length > 0,
      { timeout: 60000 });
    return await startSteps(page);
  } finally {
    await browser.close();
  }
}

const median = (values) => {
  const sorted = [...values].sort((a, b) => a - b);
  return sorted[Math.floor(sorted.length / 2)];
};

const runs = [];
for (let i = 0; i < starts; ++i) {
  const steps = await coldStart();
  runs.push(new Map(steps));
  console.log(`start ${i + 1}: ${steps.map(([name, ms]) => `${name} ${ms.toFixed(0)}`).join(', ')}`);
}
// The steps in the order of the median start, each with its median time and the median time since the step
// before it.
const names = [...runs[0].keys()].sort((a, b) => median(runs.map((r) => r.get(a))) - median(runs.map((r) => r.get(b))));
console.log(`median of ${starts} cold starts (ms from the request):`);
let before = null;
for (const name of names) {
  const at = median(runs.map((r) => r.get(name)));
  const since = before ? median(runs.map((r) => r.get(name) - r.get(before))) : at;
  console.log(`  ${at.toFixed(0).padStart(6)}  +${since.toFixed(0).padStart(5)}  ${name}`);
  before = name;
}
console.log(`cold start to first frame: ${median(runs.map((r) => r.get('first-frame'))).toFixed(0)} ms (median)`);
