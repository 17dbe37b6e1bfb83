// The web build in a real browser: Debian's Chromium, driven by puppeteer-core, plays level 1
// with real pointer events to a win, reloads and finds the progress kept, takes the same
// screenshot as the native headless program (same pixels), starts offline from the service
// worker's copy and checks what the page downloads. Prints the figures of the page.
//   node tests/web/browser-test.mjs BUILD_FOLDER NATIVE_RIDDLET
import { execFileSync } from 'node:child_process';
import { mkdtempSync, readFileSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { inflateSync } from 'node:zlib';
import puppeteer from 'puppeteer-core';
import { serve } from '../../tools/web/serve.mjs';

const [build, riddlet] = process.argv.slice(2);
const chromium = process.env.RIDDLET_CHROMIUM || '/usr/bin/chromium';
const kMaxDownload = 5 * 1024 * 1024;
const work = mkdtempSync(join(tmpdir(), 'riddlet-web-'));
let failures = 0;
function check(ok, what) {
  console.log(`${ok ? 'ok' : 'FAILED'}: ${what}`);
  if (!ok) failures++;
}

// Scripts are served from the page's origin, under /test/. A fresh player first answers the
// consent dialog and watches the app-open advert (tests/solutions/start.script).
const scripts = join(work, 'scripts');
execFileSync('mkdir', ['-p', scripts]);
const solutions = new URL('../solutions/', import.meta.url);
const start = readFileSync(new URL('start.script', solutions), 'utf8');
const startLines = start.split('\n').filter((l) => l.startsWith('at '));
const watch = ['at 9 dump watch'];
for (let t = 10; t <= 60; t++) watch.push(`at ${t} dump watch`);
const at = (line) => parseFloat(line.split(' ')[1]);
writeFileSync(join(scripts, 'watch.script'), [...startLines, ...watch].sort((a, b) => at(a) - at(b)).join('\n') + '\n');
writeFileSync(join(scripts, 'start.script'), start);
writeFileSync(join(scripts, 'ready.script'), 'at 9.5 dump ready\n');
const shot = start + '# The first level won by a tap, as the native program plays it.\n' +
  readFileSync(new URL('Level 1.script', solutions), 'utf8') + '\n+3.5 screenshot win.png\n+0 quit\n';
writeFileSync(join(scripts, 'shot.script'), shot);

const server = await serve(build, 0, { '/test/': scripts });
const origin = `http://127.0.0.1:${server.address().port}`;
const browser = await puppeteer.launch({
  executablePath: chromium,
  headless: 'new',
  args: ['--disable-background-networking', '--disable-component-update', '--disable-sync', '--no-first-run',
         '--disable-quic', '--autoplay-policy=no-user-gesture-required', `--user-data-dir=${join(work, 'profile')}`,
         ...(process.getuid && process.getuid() === 0 ? ['--no-sandbox'] : [])],
});

// A page of its own browser context (fresh storage) whose console lines are collected.
async function open(context, width, height) {
  const page = await context.newPage();
  await page.setViewport({ width, height });
  page.lines = [];
  page.on('console', (m) => page.lines.push(m.text()));
  page.on('pageerror', (e) => page.lines.push('riddlet-error ' + e.message));
  return page;
}
async function waitFor(page, test, seconds, what) {
  const end = Date.now() + seconds * 1000;
  for (;;) {
    const found = page.lines.find(test);
    if (found) return found;
    if (Date.now() > end) throw new Error(`no ${what} within ${seconds} s; the page said:\n` + page.lines.slice(-20).join('\n'));
    await new Promise((r) => setTimeout(r, 100));
  }
}
const dumps = (page) => page.lines.filter((l) => l.startsWith('riddlet-dump ')).map((l) => JSON.parse(l.substring(13)));

// A PNG of 8-bit RGBA rows, as stb_image_write makes them: its pixels.
function pngPixels(bytes) {
  let at = 8, width = 0, height = 0;
  const idat = [];
  while (at < bytes.length) {
    const length = bytes.readUInt32BE(at), type = bytes.toString('latin1', at + 4, at + 8);
    if (type === 'IHDR') [width, height] = [bytes.readUInt32BE(at + 8), bytes.readUInt32BE(at + 12)];
    if (type === 'IDAT') idat.push(bytes.subarray(at + 8, at + 8 + length));
    at += 12 + length;
  }
  const raw = inflateSync(Buffer.concat(idat)), stride = width * 4, out = Buffer.alloc(stride * height);
  for (let y = 0; y < height; y++) {
    const filter = raw[y * (stride + 1)], row = raw.subarray(y * (stride + 1) + 1, (y + 1) * (stride + 1));
    for (let x = 0; x < stride; x++) {
      const a = x >= 4 ? out[y * stride + x - 4] : 0, b = y > 0 ? out[(y - 1) * stride + x] : 0;
      const c = x >= 4 && y > 0 ? out[(y - 1) * stride + x - 4] : 0;
      const p = a + b - c, pa = Math.abs(p - a), pb = Math.abs(p - b), pc = Math.abs(p - c);
      const predict = [0, a, b, (a + b) >> 1, pa <= pb && pa <= pc ? a : pb <= pc ? b : c][filter];
      out[y * stride + x] = (row[x] + predict) & 255;
    }
  }
  return { width, height, pixels: out };
}

try {
  // 1. A fresh player: the page loads, the first level is won with a real tap on the big 6.
  const player = await browser.createBrowserContext();
  let page = await open(player, 540, 960);
  const cdp = await page.createCDPSession();
  await cdp.send('Network.enable');
  let downloaded = 0;
  cdp.on('Network.loadingFinished', (e) => { downloaded += e.encodedDataLength; });
  await page.goto(`${origin}/?size=540x960&script=/test/watch.script`);
  await waitFor(page, (l) => l.includes('show tutorial'), 120, 'playable first level');
  const firstFrameMs = await page.evaluate(() => Module.riddletFirstFrame);
  // The big 6 where the dump says it is drawn, in canvas pixels, turned into the page's.
  const before = JSON.parse((await waitFor(page, (l) => l.startsWith('riddlet-dump '), 60, 'first dump')).substring(13));
  const six = before.objects.find((o) => o.path === 'Level 1(Clone)/items/6' && o.rect);
  const box = await page.evaluate(() => {
    const b = Module.canvas.getBoundingClientRect();
    return { left: b.left, top: b.top, scale: b.width / Module.canvas.width };
  });
  await page.mouse.click(box.left + (six.rect[0] + six.rect[2] / 2) * box.scale,
                         box.top + (six.rect[1] + six.rect[3] / 2) * box.scale);
  await waitFor(page, (l) => l.startsWith('riddlet-dump ') && JSON.parse(l.substring(13)).prefs.CurrentLevel === 1, 60,
                'won level (CurrentLevel 1)');
  const won = dumps(page).find((d) => d.prefs.CurrentLevel === 1);
  check(won.prefs.CurrentLevelDisplayKey === 1, 'a real tap on the 6 wins level 1: both counters stored');
  await waitFor(page, (l) => l.startsWith('riddlet-dump ') && JSON.parse(l.substring(13)).popups.includes('WinPopup'), 60,
                'win popup');
  check(true, 'the win popup opens');
  check(downloaded > 0 && downloaded <= kMaxDownload, `the page downloads ${downloaded} bytes (goal ${kMaxDownload})`);

  // 2. The same player comes back: the progress is kept in the browser's storage.
  page.lines = [];
  await page.goto(`${origin}/?size=540x960&script=/test/ready.script`);
  const back = JSON.parse((await waitFor(page, (l) => l.startsWith('riddlet-dump '), 120, 'dump after reload')).substring(13));
  check(back.prefs.CurrentLevel === 1 && back.level === 'Level 2(Clone)', `after a reload the game resumes at level 2 (level ${back.level})`);
  check(back.objects.some((o) => o.text === 'LEVEL 2'), 'the HUD shows LEVEL 2');

  // 3. Offline: once the service worker holds the game, it starts without a network.
  await page.evaluate(() => navigator.serviceWorker.ready);
  await page.setOfflineMode(true);
  page.lines = [];
  await page.goto(`${origin}/?size=540x960`);
  await waitFor(page, (l) => l.includes('show tutorial'), 120, 'offline start');
  const errors = page.lines.filter((l) => l.startsWith('riddlet-error'));
  check(errors.length === 0, 'offline, the page starts the game from its cached copy' + (errors.length ? ': ' + errors.join('; ') : ''));
  await page.setOfflineMode(false);
  await player.close();

  // 4. The same script in the browser and in the native headless program: the same pixels.
  const fresh = await browser.createBrowserContext();
  page = await open(fresh, 540, 960);
  await page.goto(`${origin}/?size=540x960&script=/test/shot.script`);
  const line = await waitFor(page, (l) => l.startsWith('riddlet-screenshot '), 120, 'screenshot');
  const [, name, url] = line.split(' ');
  const web = Buffer.from(url.substring(url.indexOf(',') + 1), 'base64');
  writeFileSync(join(work, 'web-win.png'), web);
  await fresh.close();
  const native = join(work, 'native');
  execFileSync('mkdir', ['-p', native]);
  writeFileSync(join(native, 'shot.script'), shot);
  execFileSync(riddlet, ['--headless', '--size', '540x960', '--data-dir', join(native, 'data'), '--script',
                         join(native, 'shot.script')], { stdio: 'ignore' });
  // RIDDLET_WEB_SHOTS=FOLDER keeps both pictures for a look.
  if (process.env.RIDDLET_WEB_SHOTS) {
    writeFileSync(join(process.env.RIDDLET_WEB_SHOTS, 'web-win.png'), web);
    writeFileSync(join(process.env.RIDDLET_WEB_SHOTS, 'native-win.png'), readFileSync(join(native, 'win.png')));
  }
  const a = pngPixels(web), b = pngPixels(readFileSync(join(native, 'win.png')));
  let differ = 0;
  for (let i = 0; i < a.pixels.length; i += 4)
    if (a.pixels.readUInt32LE(i) !== b.pixels.readUInt32LE(i)) differ++;
  check(name === 'win.png' && a.width === b.width && a.height === b.height && differ === 0,
        `the browser's ${name} and the native one are the same pixels (${differ} of ${a.width * a.height} differ)`);

  // 5. Figures: frames at 1080 x 1920 while level 1 plays.
  const big = await browser.createBrowserContext();
  page = await open(big, 540, 960);
  await page.goto(`${origin}/?size=1080x1920&script=/test/start.script`);
  await waitFor(page, (l) => l.includes('show tutorial'), 120, 'playable level at 1080x1920');
  const fps = await page.evaluate(() => new Promise((done) => {
    let frames = 0;
    const start = performance.now();
    const step = () => (++frames, performance.now() - start < 3000 ? requestAnimationFrame(step) : done(frames / 3));
    requestAnimationFrame(step);
  }));
  await big.close();
  console.log(`figures: first frame ${Math.round(firstFrameMs)} ms after the page started loading; ` +
              `${fps.toFixed(1)} animation frames a second at 1080x1920 while a level plays; ` +
              `${downloaded} bytes downloaded (compressed)`);
} catch (error) {
  check(false, error.message);
} finally {
  await browser.close();
  server.close();
  rmSync(work, { recursive: true, force: true });
}
console.log(`${failures ? 'FAILED' : 'passed'}: the web build in Chromium`);
process.exit(failures ? 1 : 0);
