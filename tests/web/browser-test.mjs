// The web build in a real browser: Debian's Chromium, driven by puppeteer-core, plays level 1
// on a phone (360 x 640 at device pixel ratio 3, touch events) to a win and Next, with the remote level order and the connection
// probe answered through fetch by a server on 127.0.0.1; checks that sound starts only with the
// first tap, that the canvas, given only the rectangles that changed, shows the whole frame, and
// that a level at rest presents nothing; reloads and finds the progress and the
// cached level order kept; checks what the page gives search engines, screen readers and
// zoom, and that the canvas's box does not move when the program starts; takes the same screenshot as the native headless program (same
// pixels) and replays the page's recording of that play headless to the same state; starts
// offline from the service worker's copy and checks what the page downloads. Prints the figures
// of the page beside a page that only puts a full frame on its
// canvas every animation frame.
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
// consent dialog and watches the app-open advert (tests/solutions/start.script), two seconds
// later than natively: the dialog comes once the remote values have been fetched, which the page
// does over HTTP at the pace of the machine. (The loading bar waits for the answer, so the app-open
// advert comes 8 s after it either way.)
const scripts = join(work, 'scripts');
execFileSync('mkdir', ['-p', scripts]);
const solutions = new URL('../solutions/', import.meta.url);
const at = (line) => parseFloat(line.split(' ')[1]);
const startLines = readFileSync(new URL('start.script', solutions), 'utf8').split('\n').filter((l) => l.startsWith('at '))
  .map((l) => l.replace(/^at \S+/, `at ${(at(l) + 2).toFixed(1)}`));
const start = startLines.join('\n') + '\n';
const watch = ['at 11 dump watch'];
for (let t = 12; t <= 62; t++) watch.push(`at ${t} dump watch`);
writeFileSync(join(scripts, 'watch.script'), [...startLines, ...watch].sort((a, b) => at(a) - at(b)).join('\n') + '\n');
writeFileSync(join(scripts, 'ready.script'), 'at 9.5 dump ready\n');
const shot = start + '# The first level won by a tap, as the native program plays it.\n' +
  readFileSync(new URL('Level 1.script', solutions), 'utf8') + '\n+3.5 screenshot win.png\n+0 dump end\n+0 quit\n';
writeFileSync(join(scripts, 'shot.script'), shot);

const server = await serve(build, 0, { '/test/': scripts });
const origin = `http://127.0.0.1:${server.address().port}`;
// The outside services on this server: the probe answers, and the remote level order puts
// Level 3 second (the catalogue has Level 2 there).
writeFileSync(join(scripts, 'probe'), 'up\n');
writeFileSync(join(scripts, 'remote-config.json'),
              JSON.stringify({ android_data_level_9: JSON.stringify({ levelIndex: [1, 3], changeNumber: 1 }) }));
writeFileSync(join(scripts, 'services.json'), JSON.stringify({
  network: { probeUrl: `${origin}/test/probe` }, firebase: { remoteConfigUrl: `${origin}/test/remote-config.json` } }));
const browser = await puppeteer.launch({
  executablePath: chromium,
  headless: 'new',
  // Sound as on a phone: nothing plays before the player touches the page.
  args: ['--disable-background-networking', '--disable-component-update', '--disable-sync', '--no-first-run',
         '--disable-quic', '--autoplay-policy=document-user-activation-required', `--user-data-dir=${join(work, 'profile')}`,
         ...(process.getuid && process.getuid() === 0 ? ['--no-sandbox'] : [])],
});

// A page of its own browser context (fresh storage) whose console lines are collected.
async function open(context, width, height, phone = false) {
  const page = await context.newPage();
  await page.emulate({ viewport: { width, height, deviceScaleFactor: phone ? 3 : 1, isMobile: phone, hasTouch: phone },
                       userAgent: await browser.userAgent() });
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

// Every Web Audio source the page starts, with the context's state then (Chromium headless is
// muted, so the test listens here).
function listenToSound() {
  window.riddletSounds = [];
  const start = AudioBufferSourceNode.prototype.start;
  AudioBufferSourceNode.prototype.start = function (...args) {
    window.riddletSounds.push({ at: performance.now(), loop: this.loop, state: this.context.state,
                                seconds: this.buffer ? this.buffer.duration : 0 });
    return start.apply(this, args);
  };
}

// The canvas's box once the page is parsed (before the program has drawn anything) and every
// layout shift after it.
function watchLayout() {
  window.riddletShifts = 0;
  new PerformanceObserver((list) => {
    for (const entry of list.getEntries()) window.riddletShifts += entry.value;
  }).observe({ type: 'layout-shift', buffered: true });
  document.addEventListener('DOMContentLoaded', () => {
    const b = document.getElementById('canvas').getBoundingClientRect();
    window.riddletBoxAtLoad = { box: [b.left, b.top, b.width, b.height].join(','),
                                drawn: !!(window.Module && Module.riddletFirstFrame !== undefined) };
  });
}

// A page that puts a full frame of `width` x `height` on its canvas every animation frame, for
// `ms`: what presenting alone costs here. Its frames as the game's page records them.
const reference = (width, height) => `<!doctype html><html lang="en"><title>reference</title>
<body style="margin:0"><canvas id="c" width="${width}" height="${height}" style="width:100vw;height:100vh"></canvas><script>
const c = document.getElementById('c').getContext('2d', { alpha: false });
const image = new ImageData(${width}, ${height}), frames = [];
function frame() {
  const started = performance.now();
  image.data[(frames.length * 4) % image.data.length] ^= 255;
  c.putImageData(image, 0, 0);
  frames.push({ at: performance.now(), work: performance.now() - started });
  if (frames.length < 90) requestAnimationFrame(frame); else window.referenceFrames = frames;
}
requestAnimationFrame(frame);
</script></body></html>`;

// A vibration motor, as an Android browser has: every pattern the page asks for.
function stubVibration() {
  window.riddletVibrations = [];
  navigator.vibrate = (pattern) => {
    window.riddletVibrations.push(Array.isArray(pattern) ? pattern : [pattern]);
    return true;
  };
}

// A real click on the middle of what the dump says an object is drawn at (canvas pixels).
async function tapObject(page, dump, test, what) {
  const object = dump.objects.find((o) => test(o.path) && o.rect);
  if (!object) throw new Error(`no ${what} drawn in the dump`);
  const box = await page.evaluate(() => {
    const b = Module.canvas.getBoundingClientRect();
    return { left: b.left, top: b.top, scale: b.width / Module.canvas.width };
  });
  const at = await page.evaluate(() => performance.now());
  const x = box.left + (object.rect[0] + object.rect[2] / 2) * box.scale;
  const y = box.top + (object.rect[1] + object.rect[3] / 2) * box.scale;
  if (page.viewport().hasTouch) await page.touchscreen.tap(x, y);
  else await page.mouse.click(x, y);
  return at;
}
// Pixels where the canvas differs from the frame the game drew last (in the wasm heap), read in
// one turn of the page, so no frame comes between.
const canvasMismatch = (page) => page.evaluate(() => {
  const c = Module.canvas, shown = c.getContext('2d').getImageData(0, 0, c.width, c.height).data;
  const drawn = Module.riddletView.data.data;
  let differ = 0;
  for (let i = 0; i < drawn.length; i += 4)
    if (shown[i] !== drawn[i] || shown[i + 1] !== drawn[i + 1] || shown[i + 2] !== drawn[i + 2] || shown[i + 3] !== drawn[i + 3]) differ++;
  return differ;
});
const untilDump = (page, test, seconds, what) =>
  waitFor(page, (l) => l.startsWith('riddlet-dump ') && test(JSON.parse(l.substring(13))), seconds, what)
    .then((l) => JSON.parse(l.substring(13)));
const quantile = (values, q) => [...values].sort((a, b) => a - b)[Math.min(values.length - 1, Math.floor(values.length * q))];
const median = (values) => quantile(values, 0.5);
// Frame times of the page's animation frames from `from` to `to` (page ms): intervals and the
// time the game's code took.
function frameFigures(frames, from, to) {
  const inside = frames.filter((f) => f.at >= from && f.at < to);
  const intervals = inside.slice(1).map((f, i) => f.at - inside[i].at);
  const interval = median(intervals);
  const work = inside.map((f) => f.work);
  return `${(1000 / interval).toFixed(1)} fps (interval ${interval.toFixed(1)} ms, work ${median(work).toFixed(1)} ms, ` +
         `p95 ${quantile(work, 0.95).toFixed(1)} ms, of ${inside.length} frames)`;
}

try {
  // 1. A fresh player on a phone of 360 x 640 at 3 device pixels to one (a canvas of 1080 x 1920):
  // the page loads, the first level is won with a real touch on the big 6 and Next brings the
  // level the remote order (fetched from this server) puts second.
  const player = await browser.createBrowserContext();
  let page = await open(player, 360, 640, true);
  await page.evaluateOnNewDocument(listenToSound);
  await page.evaluateOnNewDocument(watchLayout);
  await page.evaluateOnNewDocument(stubVibration);
  const cdp = await page.createCDPSession();
  await cdp.send('Network.enable');
  let downloaded = 0, probes = 0;
  cdp.on('Network.loadingFinished', (e) => { downloaded += e.encodedDataLength; });
  page.on('request', (r) => { if (r.url().endsWith('/test/probe')) probes++; });
  await page.goto(`${origin}/?log=info&sim=/test/services.json&script=/test/watch.script`);
  await waitFor(page, (l) => l.includes('show tutorial'), 120, 'playable first level');
  const firstFrameMs = await page.evaluate(() => Module.riddletFirstFrame);
  const layout = await page.evaluate(() => {
    const b = Module.canvas.getBoundingClientRect();
    return { ...window.riddletBoxAtLoad, after: [b.left, b.top, b.width, b.height].join(','), shifts: window.riddletShifts,
             pixels: `${Module.canvas.width}x${Module.canvas.height}` };
  });
  check(!layout.drawn && layout.box === layout.after && layout.shifts === 0 && layout.pixels === '1080x1920',
        `the canvas's box is the same before the program starts and after (${layout.box}; ${layout.after}), ` +
        `no layout shift (${layout.shifts}), ${layout.pixels} pixels at ratio 3`);
  const head = await page.evaluate(() => ({
    lang: document.documentElement.lang, title: document.title, label: Module.canvas.getAttribute('aria-label'),
    description: document.querySelector('meta[name="description"]')?.content,
    viewport: document.querySelector('meta[name="viewport"]')?.content || '',
    touch: getComputedStyle(Module.canvas).touchAction,
  }));
  const scale = head.viewport.match(/maximum-scale\s*=\s*([\d.]+)/);
  check(!/user-scalable\s*=\s*(no|0)\b/.test(head.viewport) && (!scale || +scale[1] >= 5) && head.touch === 'none',
        `the page can be zoomed (viewport "${head.viewport}") while the canvas takes every gesture (touch-action ${head.touch})`);
  check(head.lang === 'en' && head.title.length > 0 && head.description?.length > 50 && head.label?.length > 0,
        `the page has a language (${head.lang}), a title (${head.title}), a description and a label on the canvas (${head.label})`);
  const before = await untilDump(page, () => true, 120, 'first dump');
  const tapped = await tapObject(page, before, (p) => p === 'Level 1(Clone)/items/6', 'big 6');
  const won = await untilDump(page, (d) => d.prefs.CurrentLevel === 1, 120, 'won level (CurrentLevel 1)');
  check(won.prefs.CurrentLevelDisplayKey === 1, 'a real touch on the 6 wins level 1: both counters stored');
  const popup = await untilDump(page, (d) => d.popups.includes('WinPopup') && d.time >= won.time + 2.5, 120, 'win popup');
  check(true, 'the win popup opens');
  const mismatch = [await canvasMismatch(page), await canvasMismatch(page)];
  const sounds = await page.evaluate(() => window.riddletSounds);
  const early = sounds.filter((s) => s.at < tapped), late = sounds.filter((s) => s.at >= tapped && !s.loop);
  check(early.every((s) => s.loop && s.state !== 'running'),
        `before the first tap nothing plays (${early.length} looping voices started silent)`);
  check(late.length >= 3 && new Set(late.map((s) => s.seconds)).size >= 3,
        `after the tap the win's sounds start (${late.length} one-shots of ${new Set(late.map((s) => s.seconds)).size} clips)`);
  const next = await tapObject(page, popup, (p) => p.endsWith('/Next'), 'Next button');
  const third = await untilDump(page, (d) => d.level === 'Level 3(Clone)' && d.time >= popup.time + 2, 120, 'the second level');
  check(probes > 0 && !third.popups.includes('CheckConnection') && !third.objects.some((o) => o.path.startsWith('Check Connect')),
        `Next brings Level 3, as the remote order fetched from 127.0.0.1 says, and the probe (${probes} asked) finds the network`);
  // A wrong answer buzzes the motor with the failure pattern (40 on, 50 off, …).
  await tapObject(page, third, (p) => p === 'Level 3(Clone)/items/1', 'the wrong answer 1');
  const buzzed = await new Promise((resolve) => {
    const end = Date.now() + 10000;
    const poll = async () => {
      const v = await page.evaluate(() => window.riddletVibrations);
      if (v.some((p) => p.join(',') === '40,50,40,50,60') || Date.now() > end) resolve(v);
      else setTimeout(poll, 100);
    };
    poll();
  });
  check(buzzed.some((p) => p.join(',') === '40,50,40,50,60'),
        `a wrong answer calls navigator.vibrate with the failure pattern (${JSON.stringify(buzzed)})`);
  // A level at rest presents nothing; the canvas still shows all of it (compared below).
  await new Promise((r) => setTimeout(r, 1000));
  const rest = await page.evaluate(() => Module.riddletFrames.slice(-30).map((f) => f.pixels));
  check(rest.every((p) => p === 0), `a level at rest presents no pixels (last frames: ${rest.slice(-5).join(', ')})`);
  mismatch.push(await canvasMismatch(page));
  const partial = (await page.evaluate(() => Module.riddletFrames)).filter((f) => f.pixels > 0 && f.pixels < 1080 * 1920).length;
  check(partial > 30 && mismatch.every((n) => n === 0),
        `the canvas, given only what changed (${partial} frames in part), shows the frame drawn (${mismatch.join(', ')} pixels differ)`);
  const frames = await page.evaluate(() => Module.riddletFrames);
  const playing = frameFigures(frames, tapped, tapped + 3000), transition = frameFigures(frames, next, next + 500);
  writeFileSync(join(scripts, 'reference.html'), reference(1080, 1920));
  const still = await open(player, 360, 640, true);
  await still.goto(`${origin}/test/reference.html`);
  await still.waitForFunction(() => window.referenceFrames, { timeout: 60000 });
  const referenceFrames = await still.evaluate(() => window.referenceFrames);
  const presenting = frameFigures(referenceFrames, 0, Infinity);
  await still.close();
  check(downloaded > 0 && downloaded <= kMaxDownload, `the page downloads ${downloaded} bytes (goal ${kMaxDownload})`);

  const manifest = JSON.parse(readFileSync(join(build, 'manifest.webmanifest'), 'utf8'));
  const icons = manifest.icons.map((icon) => {
    const png = pngPixels(readFileSync(join(build, icon.src)));
    return `${icon.src} ${png.width}x${png.height}` + (icon.sizes === `${png.width}x${png.height}` ? '' : ` (says ${icon.sizes})`);
  });
  check(manifest.icons.some((i) => i.sizes === '192x192') && manifest.icons.some((i) => i.sizes === '512x512') &&
        icons.every((i) => !i.includes('says')), `the manifest's icons are PNGs of their sizes: ${icons.join(', ')}`);

  // 2. The same player comes back, without the remote order: the progress is kept in the
  // browser's storage, and so is the order the game cached in its data files.
  page.lines = [];
  await page.goto(`${origin}/?log=info&size=540x960&script=/test/ready.script`);
  const back = await untilDump(page, () => true, 120, 'dump after reload');
  const warmFirstFrameMs = await page.evaluate(() => Module.riddletFirstFrame);
  check(back.prefs.CurrentLevel === 1 && back.level === 'Level 3(Clone)', `after a reload the game resumes at the order's second level (level ${back.level})`);
  check(back.objects.some((o) => o.text === 'LEVEL 2'), 'the HUD shows LEVEL 2');
  const sorted = await page.evaluate(() => localStorage.getItem('/riddlet/files/LevelSort.txt'));
  check(typeof sorted === 'string' && sorted.includes('3'), `the data file LevelSort.txt is kept in the page's storage (${sorted})`);

  // 3. Offline: once the service worker holds the game, it starts without a network.
  await page.evaluate(() => navigator.serviceWorker.ready);
  await page.setOfflineMode(true);
  page.lines = [];
  await page.goto(`${origin}/?log=info&size=540x960`);
  await waitFor(page, (l) => l.includes('show tutorial') || l.includes('LEVEL'), 120, 'offline start');
  const errors = page.lines.filter((l) => l.startsWith('riddlet-error'));
  check(errors.length === 0, 'offline, the page starts the game from its cached copy' + (errors.length ? ': ' + errors.join('; ') : ''));
  await page.setOfflineMode(false);
  await player.close();

  // 4. The same script in the browser and in the native headless program: the same pixels. The
  // page records the play, and the recording replayed headless ends in the page's state.
  const fresh = await browser.createBrowserContext();
  page = await open(fresh, 540, 960);
  await page.goto(`${origin}/?size=540x960&record=1&script=/test/shot.script`);
  const line = await waitFor(page, (l) => l.startsWith('riddlet-screenshot '), 120, 'screenshot');
  const [, name, url] = line.split(' ');
  const web = Buffer.from(url.substring(url.indexOf(',') + 1), 'base64');
  writeFileSync(join(work, 'web-win.png'), web);
  await waitFor(page, (l) => l === 'riddlet-quit', 30, 'the end of the recorded play');
  const played = dumps(page).at(-1);
  const recording = page.lines.filter((l) => l.startsWith('riddlet-recording ')).map((l) => l.substring(18));
  await fresh.close();
  const native = join(work, 'native'), replay = join(work, 'replay');
  execFileSync('mkdir', ['-p', native, replay]);
  writeFileSync(join(native, 'shot.script'), shot);
  execFileSync(riddlet, ['--headless', '--size', '540x960', '--data-dir', join(native, 'data'), '--script',
                         join(native, 'shot.script')], { stdio: 'ignore' });
  writeFileSync(join(replay, 'recorded.script'), recording.join('\n') + '\n');
  execFileSync(riddlet, ['--headless', '--size', '540x960', '--data-dir', join(replay, 'data'), '--script',
                         join(replay, 'recorded.script')], { stdio: 'ignore' });
  const replayed = JSON.parse(readFileSync(join(replay, 'end'), 'utf8'));
  // The day counted for the analytics is the page's calendar day and a fixed one headless.
  for (const dump of [played, replayed]) delete dump.prefs.latest_day;
  const changed = Object.keys({ ...played, ...replayed })
    .filter((k) => JSON.stringify(played[k]) !== JSON.stringify(replayed[k]));
  check(recording.some((l) => / down /.test(l)) && changed.length === 0,
        `the page records its play (${recording.length} lines), and the recording replayed headless ends in the ` +
        `page's state (${played.level} at ${played.time} s` + (changed.length ? `; differs in ${changed.join(', ')})` : ')'));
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

  console.log(`figures: first frame ${Math.round(firstFrameMs)} ms after the page started loading (cold), ` +
              `${Math.round(warmFirstFrameMs)} ms reloaded (warm); at 1080x1920 (ratio 3) ` +
              `${playing} while level 1 plays and ${transition} through the transition to the next (goal 60 fps, p95 8 ms); ` +
              `a page putting a whole frame a frame: ${presenting}; ` +
              `${downloaded} bytes downloaded (compressed); machine load ${readFileSync('/proc/loadavg', 'utf8').split(' ')[0]}`);
} catch (error) {
  check(false, error.message);
} finally {
  await browser.close();
  server.close();
  rmSync(work, { recursive: true, force: true });
}
console.log(`${failures ? 'FAILED' : 'passed'}: the web build in Chromium`);
process.exit(failures ? 1 : 0);
