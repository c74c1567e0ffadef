// The page in headless Chromium as a landscape phone (19.5:9, three pixels a point, touch): it loads and shows
// its first frame, a tap starts it, the garage is drawn, and Chromium finds it installable; taps choose a car and
// paint it, start a city drive, two thumbs hold GAS and steer at once while the engine is heard, then pause and
// quit; the saved progress comes back after a reload, after a reload with the network off (from the service
// worker's copy), and after the tab is closed, and so does the chosen car. Screenshots go to OUT_DIR and, given
// the native build's screenshot_check, are checked as the window tests check theirs.
// usage: node check.mjs URL OUT_DIR [SCREENSHOT_CHECK]
import { createRequire } from 'node:module';
import { spawnSync } from 'node:child_process';
import { existsSync, readFileSync, writeFileSync } from 'node:fs';
import { startSteps } from './start_steps.mjs';

const require = createRequire(import.meta.url);
const puppeteer = require('puppeteer-core');
const [url, out, pictureChecker] = process.argv.slice(2);
const failures = [];
const shots = {};
const check = (ok, what) => {
  console.log(`${ok ? 'ok  ' : 'FAIL'} ${what}`);
  if (!ok) failures.push(what);
};

const browser = await puppeteer.launch({
  executablePath: '/usr/bin/chromium',
  headless: true,
  args: ['--no-sandbox', '--use-angle=swiftshader', '--enable-unsafe-swiftshader', '--ignore-gpu-blocklist'],
});
async function phone(tab) {
  tab.on('console', (m) => { if (m.type() === 'error') console.log(`page: ${m.text()}`); });
  tab.on('pageerror', (e) => failures.push(`page error: ${e.message}`));
  await tab.emulate({
    userAgent: 'Mozilla/5.0 (Linux; Android 14; Phone) AppleWebKit/537.36 (KHTML, like Gecko) Chrome Mobile',
    viewport: { width: 844, height: 390, deviceScaleFactor: 3, isMobile: true, hasTouch: true, isLandscape: true },
  });
}
let page = await browser.newPage();
await phone(page);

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
const steps = await startSteps(page);
for (const [name, ms] of steps) console.log(`  ${ms.toFixed(0).padStart(6)} ms  ${name}`);
const firstFrame = steps.find(([name]) => name === 'first-frame');
console.log(`cold start to first frame: ${firstFrame ? firstFrame[1].toFixed(0) : '?'} ms (${coldMs} ms as the check waited)`);
check(await page.evaluate(() => document.getElementById('tap').style.display === 'flex'), 'the page asks for a first tap');

await page.touchscreen.tap(422, 195);
await page.evaluate(() => new Promise((done) => setTimeout(done, 1500)));
await shot('garage');
const garage = readFileSync(shots.garage);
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
// Installs as an app: Chromium's own installability verdict, and the manifest as Chromium read it.
const pageCdp = await page.createCDPSession();
const { installabilityErrors } = await pageCdp.send('Page.getInstallabilityErrors');
check(installabilityErrors.length === 0,
  `Chromium finds the page installable (${installabilityErrors.map((e) => e.errorId).join(', ') || 'no errors'})`);
const app = await pageCdp.send('Page.getAppManifest');
const read = app.manifest || {};
const iconSizes = (read.icons || []).filter((i) => i.type === 'image/png').map((i) => i.sizes);
check(app.errors.length === 0 && read.name === 'tarmac' && /\/index\.html$/.test(read.startUrl || '') &&
  read.display === 'kFullscreen' && read.orientation === 'LANDSCAPE' &&
  iconSizes.includes('192x192') && iconSizes.includes('512x512'),
  `Chromium reads the manifest: name, start page, full screen, landscape, 192 and 512 px icons (${
    JSON.stringify({ errors: app.errors, name: read.name, startUrl: read.startUrl, display: read.display,
      orientation: read.orientation, icons: iconSizes })})`);
await pageCdp.detach();

// The interface's buttons where the phone's 19.5:9 layout puts them, as fractions of the screen from the top left.
const at = {
  car11: [0.531, 0.88], paint: [0.928, 0.248], red: [0.899, 0.277], closePaint: [0.947, 0.201],
  play: [0.928, 0.538], freeRoam: [0.055, 0.232], city1: [0.055, 0.232], firstMap: [0.055, 0.232], arcade: [0.055, 0.466],
  steerRight: [0.16, 0.861], gas: [0.936, 0.846], pause: [0.634, 0.124], quitToGarage: [0.5, 0.702],
};
const points = ([fx, fy]) => ({ x: 844 * fx, y: 390 * fy });
const settle = (ms) => page.evaluate((ms) => new Promise((done) => setTimeout(done, ms)), ms);
const scene = async () => JSON.parse(await page.evaluate(() => UTF8ToString(_tarmac_scene_dump())));
// The car the player drives: the one active rig that takes the controls.
function drivenCar(dump) {
  const walk = (o) => {
    if (!o.active) return null;
    const rig = (o.parts || []).find((p) => p.kind === 'carRig' && p.canBeControlled);
    if (rig) return { speed: rig.speedKmh, heading: o.rotation[1] };
    for (const c of o.children || []) { const found = walk(c); if (found) return found; }
    return null;
  };
  for (const o of dump.objects) { const found = walk(o); if (found) return found; }
  return null;
}
// The garage's cars that are shown: the active children of its "Cars" object.
function shownCars(dump) {
  const find = (o) => o.name === 'Cars' ? o : (o.children || []).map(find).find(Boolean);
  const cars = dump.objects.map(find).find(Boolean);
  return cars ? cars.children.filter((c) => c.active).map((c) => c.name) : [];
}
// Polls the scene until `ok` holds for it, for at most `seconds` of the page's frames.
async function until(ok, seconds) {
  for (let i = 0; i < seconds * 2; ++i) {
    const dump = await scene();
    if (ok(dump)) return dump;
    await settle(500);
  }
  return null;
}
async function shot(name) {
  const file = `${out}/${name}.png`;
  writeFileSync(file, await page.screenshot());
  shots[name] = file;
}
// The window tests' own picture checks, when the native build's checker is at hand.
function pictureCheck(name, ...args) {
  if (!pictureChecker) return;
  const run = spawnSync(pictureChecker, [shots[name], ...args], { encoding: 'utf8' });
  check(run.status === 0, `${name}.png: ${args.join(' ')}${run.status === 0 ? '' : `\n${run.stdout}${run.stderr}`}`);
}
// Colours and interface rects (anchor, offset and size at 720p) as the window tests name them.
const red = '0.8,0.05,0.05';
// The whole car on show, wheels and floor mirror too, for the low sports cars as well as car 1.
const garageCar = '0.5,0.5,0,50,360,230';
const speedometer = '0.5,0,0,78,190,132';
const road = '0.5,0.5,0,-120,900,300';
const tap = async (where) => { await page.touchscreen.tap(points(at[where]).x, points(at[where]).y); await settle(700); };
if (!pictureChecker) console.log('skip the picture checks: no screenshot_check given');
pictureCheck('garage', '--not-uniform');

// Tap a car, paint it red.
await tap('car11');
await tap('paint');
await tap('red');
await shot('painted');
// The first car is white, so the painted car's main colour is checked, not a change from the garage's.
pictureCheck('painted', '--dominant', red, garageCar);
await tap('closePaint');

// A city drive: the play menu, free roam, the first city, its first map, a handling preset.
for (const where of ['play', 'freeRoam', 'city1', 'firstMap', 'arcade']) await tap(where);
const city = await until((d) => d.scene.set === 'city-career' && drivenCar(d), 30);
check(!!city, `a city drive starts (${city ? city.scene.name : 'still in the garage'})`);
await shot('city');
pictureCheck('city', '--not-uniform', '--colour', red, '--busy', speedometer);

// GAS held by one thumb while the other steers right: two touches at once.
const cdp = await page.createCDPSession();
const fingers = [{ ...points(at.gas), id: 1 }, { ...points(at.steerRight), id: 2 }];
await cdp.send('Input.dispatchTouchEvent', { type: 'touchStart', touchPoints: fingers });
const moving = await until((d) => { const c = drivenCar(d); return c && c.speed > 10; }, 20);
check(!!moving, `holding GAS drives (${moving ? drivenCar(moving).speed.toFixed(1) : 'no'} km/h)`);
const turned = moving && Math.abs(drivenCar(moving).heading - drivenCar(city).heading);
check(moving && Math.min(turned, 360 - turned) > 1, `steering at the same time turns the car (${turned && turned.toFixed(1)} degrees)`);
// Taken at once: held much longer, full lock turns the car into the kerb and the shade of the houses.
await shot('driven');
pictureCheck('driven', '--colour', red, '--differs', shots.city, road);
// The engine runs: the sound that goes to the speakers is not silence.
const loudness = await page.evaluate(async () => {
  const sdl = Module['SDL2'];
  if (!sdl || !sdl.audioContext || !sdl.audio || !sdl.audio.scriptProcessorNode) return -1;
  await sdl.audioContext.resume();
  const analyser = sdl.audioContext.createAnalyser();
  sdl.audio.scriptProcessorNode.connect(analyser);
  const data = new Float32Array(analyser.fftSize);
  let loudest = 0;
  for (let i = 0; i < 20; ++i) {
    await new Promise((done) => setTimeout(done, 50));
    analyser.getFloatTimeDomainData(data);
    loudest = Math.max(loudest, Math.sqrt(data.reduce((sum, v) => sum + v * v, 0) / data.length));
  }
  return loudest;
});
check(loudness > 0.001, `the engine is heard through Web Audio (RMS ${loudness.toFixed(4)})`);
await cdp.send('Input.dispatchTouchEvent', { type: 'touchEnd', touchPoints: [] });

// Pause, then quit to the garage.
await tap('pause');
await shot('paused');
const paused = (await scene()).time;
await settle(1000);
const later = (await scene()).time;
check(later === paused, `the pause stops the drive (its clock ${paused.toFixed(2)} s, a second later ${later.toFixed(2)} s)`);
pictureCheck('paused', '--darker-than', shots.driven, '0.8');
await tap('quitToGarage');
const back = await until((d) => d.scene.name === 'garage', 30);
check(!!back, `quitting goes back to the garage (${back ? back.scene.name : (await scene()).scene.name})`);

// Progress: what the store holds goes to IndexedDB and comes back after a reload and after the tab is closed;
// only the count of garage starts moves on. The car chosen is among it, and the garage shows it again.
const entries = async () => Object.fromEntries((await page.evaluate(() => UTF8ToString(_tarmac_saved_entries())))
  .split('\n').filter(Boolean).map((line) => line.split('=')));
await page.evaluate(() => new Promise((done) => { tarmacPage.syncSaves(); setTimeout(done, 500); }));
const saved = await entries();
check(Object.keys(saved).length > 0, `the store holds progress (${JSON.stringify(saved)})`);
const startedOnceMore = (back) => {
  const rest = (e) => JSON.stringify({ ...e, gamecounter: undefined });
  return rest(back) === rest(saved) && Number(back.gamecounter) === Number(saved.gamecounter) + 1;
};
await load();
const reloaded = await entries();
check(startedOnceMore(reloaded), `a reload brings the saved progress back (${JSON.stringify(reloaded)})`);
check(Number(reloaded.Coins) > 0 && reloaded['kept.MenuController.LastCarChoice'] === '11',
  `a reload keeps the coins and the chosen car (${reloaded.Coins} coins, car ${reloaded['kept.MenuController.LastCarChoice']})`);
const garageCars = shownCars(await scene());
check(garageCars.join(' ') === 'Car11', `the garage shows the chosen car after a reload (${garageCars.join(' ') || 'none'})`);
check(await page.evaluate(() => document.getElementById('notice').style.display !== 'block'),
  'no "not being saved" notice with a working store');
await page.evaluate(() => new Promise((done) => { tarmacPage.syncSaves(); setTimeout(done, 500); }));
Object.assign(saved, reloaded);

// Plays offline: with the service worker controlling the page, the network off for the page and for the worker,
// a reload still comes up to the garage, draws it, and has the saved coins and car. The page server's request
// log (which `run` keeps in OUT_DIR) shows that nothing reached it.
async function playOffline() {
  await page.waitForFunction(() => navigator.serviceWorker.controller !== null, { timeout: 30000 });
  const worker = await browser.waitForTarget((t) => t.type() === 'service_worker' && t.url().endsWith('/sw.js'));
  const workerCdp = await worker.createCDPSession();
  const network = async (off) => {
    await page.setOfflineMode(off);
    await workerCdp.send('Network.emulateNetworkConditions',
      { offline: off, latency: 0, downloadThroughput: -1, uploadThroughput: -1 });
  };
  const serverLog = `${out}/server.log`;
  const served = () => (existsSync(serverLog) ? readFileSync(serverLog, 'utf8').split('\n').filter(Boolean) : null);
  const servedBefore = served();
  await workerCdp.send('Network.enable');
  await network(true);
  try {
    await load();
    const servedOffline = served();
    if (servedOffline) {
      const asked = servedOffline.slice(servedBefore.length);
      check(asked.length === 0, `offline, nothing reaches the page server${asked.length ? `:\n${asked.join('\n')}` : ''}`);
    } else console.log(`skip the offline request count: no ${serverLog}`);
    const offlineEntries = await entries();
    check(startedOnceMore(offlineEntries) && offlineEntries.Coins === reloaded.Coins,
      `offline, a reload keeps the saved progress (${offlineEntries.Coins} coins, car ${
        offlineEntries['kept.MenuController.LastCarChoice']})`);
    await page.touchscreen.tap(422, 195);
    await settle(1500);
    check(shownCars(await scene()).join(' ') === 'Car11', 'offline, the garage shows the chosen car');
    await shot('offline');
    const offlineFacts = await pictureFacts(readFileSync(shots.offline));
    check(offlineFacts.colours > 40 && offlineFacts.topShare < 0.8, 'offline, the garage is drawn, not a blank canvas');
    pictureCheck('offline', '--not-uniform', '--busy', garageCar);
    await page.evaluate(() => new Promise((done) => { tarmacPage.syncSaves(); setTimeout(done, 500); }));
    Object.assign(saved, offlineEntries);
  } finally {
    await network(false);
    await workerCdp.detach();
  }
}
await playOffline().catch((e) => check(false, `offline, the page comes up from the service worker (${e.message.split('\n')[0]})`));
await page.close();
page = await browser.newPage();
await phone(page);
await load();
const reopened = await entries();
check(startedOnceMore(reopened), `a closed tab opened again has its progress (${JSON.stringify(reopened)})`);
check(shownCars(await scene()).join(' ') === 'Car11', 'a closed tab opened again shows the chosen car');

await browser.close();
console.log(`${failures.length === 0 ? 'all passed' : `${failures.length} failed`}`);
process.exit(failures.length === 0 ? 0 : 1);
