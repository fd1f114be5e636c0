// The browser build's tests: Debian's Chromium, headless, drives the page that scripts/web built and
// serves on 127.0.0.1, as a child would (touches and taps), aiming through the game's own readiness hooks
// (window.worbelScene, window.worbelAim) instead of fixed coordinates.
//
//   node tools/web/test.mjs BUILD_FOLDER [SCREENSHOT_FOLDER]     (scripts/web --test)
//
// The driver serves the folder itself on 127.0.0.1 (a free port), so that it can stop the server.
// Prints one line per test and then "N passed, M failed"; exits non-zero when any failed.
import { chromium } from 'playwright-core';
import { mkdirSync, readFile } from 'node:fs';
import { createServer } from 'node:http';
import { extname, join, normalize } from 'node:path';
import { inflateSync } from 'node:zlib';

const root = process.argv[2] ?? 'build/web';
const shots = process.argv[3];

// ---- a static server for the build folder, on 127.0.0.1 only ----
const types = { '.html': 'text/html', '.js': 'text/javascript', '.wasm': 'application/wasm',
                '.data': 'application/octet-stream', '.png': 'image/png',
                '.webmanifest': 'application/manifest+json' };
function serve(port = 0) {
  const server = createServer((request, response) => {
    const path = decodeURIComponent(new URL(request.url, 'http://x').pathname);
    const file = normalize(join(root, path.endsWith('/') ? path + 'index.html' : path));
    if (!file.startsWith(normalize(root))) return response.writeHead(403).end();
    readFile(file, (error, body) => {
      if (error) return response.writeHead(404).end();
      response.writeHead(200, { 'Content-Type': types[extname(file)] ?? 'application/octet-stream' }).end(body);
    });
  });
  return new Promise((resolve) => server.listen(port, '127.0.0.1', () => resolve(server)));
}
let server = await serve();
const port = server.address().port;
const url = `http://127.0.0.1:${port}/`;
const chromiumPath = process.env.CHROMIUM ?? '/usr/bin/chromium';
// No GPU on a CI machine: WebGL2 through ANGLE's software rasteriser. Sound waits for a gesture, as on a
// tablet.
const args = ['--use-angle=swiftshader', '--enable-unsafe-swiftshader', '--ignore-gpu-blocklist',
              '--autoplay-policy=user-gesture-required'];
const tablet = { viewport: { width: 1180, height: 820 }, deviceScaleFactor: 2, hasTouch: true, isMobile: true };

// ---- PNG pixels (8-bit RGB or RGBA, as Chromium writes screenshots) ----
function decodePng(buffer) {
  let pos = 8, width = 0, height = 0, channels = 4;
  const data = [];
  while (pos < buffer.length) {
    const length = buffer.readUInt32BE(pos);
    const type = buffer.toString('ascii', pos + 4, pos + 8);
    const body = buffer.subarray(pos + 8, pos + 8 + length);
    if (type === 'IHDR') {
      width = body.readUInt32BE(0);
      height = body.readUInt32BE(4);
      if (body[8] !== 8 || (body[9] !== 2 && body[9] !== 6) || body[12] !== 0)
        throw new Error('unexpected PNG format');
      channels = body[9] === 6 ? 4 : 3;
    } else if (type === 'IDAT') {
      data.push(body);
    }
    pos += 12 + length;
  }
  const raw = inflateSync(Buffer.concat(data));
  const stride = width * channels;
  const out = Buffer.alloc(height * stride);
  for (let y = 0; y < height; y++) {
    const filter = raw[y * (stride + 1)];
    const line = raw.subarray(y * (stride + 1) + 1, (y + 1) * (stride + 1));
    for (let x = 0; x < stride; x++) {
      const a = x >= channels ? out[y * stride + x - channels] : 0;
      const b = y > 0 ? out[(y - 1) * stride + x] : 0;
      const c = x >= channels && y > 0 ? out[(y - 1) * stride + x - channels] : 0;
      let v = line[x];
      if (filter === 1) v += a;
      else if (filter === 2) v += b;
      else if (filter === 3) v += (a + b) >> 1;
      else if (filter === 4) {
        const p = a + b - c, pa = Math.abs(p - a), pb = Math.abs(p - b), pc = Math.abs(p - c);
        v += pa <= pb && pa <= pc ? a : pb <= pc ? b : c;
      }
      out[y * stride + x] = v & 255;
    }
  }
  return { width, height, channels, pixels: out };
}

// The mean colour of a screenshot of the page region around (x, y), in CSS pixels.
async function meanColour(page, x, y, radius = 4) {
  const png = decodePng(await page.screenshot({ clip: { x: x - radius, y: y - radius, width: 2 * radius, height: 2 * radius } }));
  const sum = [0, 0, 0];
  for (let i = 0; i < png.width * png.height; i++)
    for (let k = 0; k < 3; k++) sum[k] += png.pixels[i * png.channels + k];
  return sum.map((s) => s / (png.width * png.height));
}

const distance = (a, b) => Math.hypot(a[0] - b[0], a[1] - b[1], a[2] - b[2]);

// ---- helpers over the game's hooks ----
async function waitFor(page, what, predicate, seconds) {
  const end = Date.now() + seconds * 1000;
  for (;;) {
    const value = await predicate();
    if (value) return value;
    if (Date.now() > end) throw new Error(`timed out after ${seconds} s waiting for ${what}`);
    await page.waitForTimeout(100);
  }
}
const scene = (page) => page.evaluate(() => window.worbelScene());
const aim = (page, what) => page.evaluate((w) => window.worbelAim(w), what);
// A control sliding into place must stay put for a few polls before it is tapped.
async function steadyAim(page, what, seconds) {
  let last = null, steady = 0;
  return waitFor(page, `a ${what} to tap`, async () => {
    const p = await aim(page, what);
    steady = p && last && Math.hypot(p.x - last.x, p.y - last.y) < 0.5 ? steady + 1 : 0;
    last = p;
    return steady >= 3 ? p : null;
  }, seconds);
}

async function openPage(browser, options, errors) {
  const context = await browser.newContext(options);
  const page = await context.newPage();
  page.on('pageerror', (e) => errors.push(e.message));
  page.on('console', (m) => { if (m.type() === 'error') errors.push(m.text()); });
  await page.goto(url);
  return { context, page };
}

async function toMenu(page) {
  await waitFor(page, 'the menu', async () => (await scene(page)) === 'Menu', 30);
}

async function openWorld(page) {
  await toMenu(page);
  const play = await steadyAim(page, 'play', 20);
  await page.touchscreen.tap(play.x, play.y);
  return waitFor(page, 'a world to open', async () => {
    const s = await scene(page);
    return s && s !== 'Menu' && s !== 'Boot' ? s : null;
  }, 40);
}

// ---- the tests ----
const tests = [
  ['the menu appears within 30 s', async (page) => {
    const t0 = Date.now();
    await toMenu(page);
    const seconds = (Date.now() - t0) / 1000;
    const frames0 = await page.evaluate(() => window.worbelFrames());
    await page.waitForTimeout(3000);
    const fps = ((await page.evaluate(() => window.worbelFrames())) - frames0) / 3;
    if (shots) await page.screenshot({ path: `${shots}/web-menu.png` });
    // Not a blank canvas: the menu's book and buttons differ from its background.
    const png = decodePng(await page.screenshot());
    const seen = new Set();
    for (let i = 0; i < png.width * png.height; i += 97)
      seen.add(png.pixels.readUIntBE(i * png.channels, 3) >> 4);
    if (seen.size < 20) throw new Error(`the page shows only ${seen.size} colours: nothing drawn`);
    return `menu after ${seconds.toFixed(1)} s, ${fps.toFixed(1)} frames/s`;
  }],
  ['the drawing buffer is the window at the device pixel ratio', async (page) => {
    await toMenu(page);
    const size = await page.evaluate(() => [Module.canvas.width, Module.canvas.height, innerWidth, innerHeight, devicePixelRatio]);
    const [w, h, cssW, cssH, ratio] = size;
    if (w !== Math.round(cssW * ratio) || h !== Math.round(cssH * ratio))
      throw new Error(`canvas ${w}x${h} for a ${cssW}x${cssH} window at ${ratio}x`);
    await page.setViewportSize({ width: 820, height: 1180 });  // the tablet turned
    await waitFor(page, 'the canvas to follow the turn', () =>
      page.evaluate(() => Module.canvas.width === Math.round(innerWidth * devicePixelRatio) &&
                          Module.canvas.height === Math.round(innerHeight * devicePixelRatio)), 5);
    return `${w}x${h}, then turned`;
  }],
  ['a touch opens a world, and starts the sound', async (page) => {
    // The sound device opens with the first sound; the browser lets it play only after a gesture, and
    // a missing resume helper throws on that first touch (which the runner reports as a page error).
    const audio = () => page.evaluate(() => Module.SDL2 && Module.SDL2.audioContext && Module.SDL2.audioContext.state);
    const world = await openWorld(page);
    await waitFor(page, 'the sound to play', async () => (await audio()) === 'running', 10);
    return `${world}, sound running`;
  }],
  ['a tap paints a part', async (page) => {
    const { world, before, after } = await paintAPart(page);
    if (shots) await page.screenshot({ path: `${shots}/web-level.png` });
    return `${world}: (${rgb(before)}) -> (${rgb(after)})`;
  }],
  ['two fingers on two parts: each release fills its own part', async (page) => {
    await openWorld(page);
    const colour = await steadyAim(page, 'colour:Blue', 20);
    await page.touchscreen.tap(colour.x, colour.y);
    await page.waitForTimeout(500);
    const first = await steadyAim(page, 'part', 20), second = await steadyAim(page, 'part:2', 20);
    const firstBefore = await meanColour(page, first.x, first.y);
    const secondBefore = await meanColour(page, second.x, second.y);
    // Fingers with their own ids, as the browser reports them. (Chromium's touchStart lists every finger
    // down, its touchEnd the fingers that lift.)
    const cdp = await page.context().newCDPSession(page);
    const a = { x: first.x, y: first.y, id: 7 }, b = { x: second.x, y: second.y, id: 8 };
    const touch = (type, touchPoints) => cdp.send('Input.dispatchTouchEvent', { type, touchPoints });
    await touch('touchStart', [a]);
    await page.waitForTimeout(200);
    await touch('touchStart', [a, b]);
    await page.waitForTimeout(200);
    await touch('touchEnd', [b]);  // the second finger lifts
    await waitFor(page, 'the second part to fill', async () =>
      distance(await meanColour(page, second.x, second.y), secondBefore) > 40, 8);
    // The fill throws coloured flakes that may cross the first part for a moment; a fill would stay.
    await waitFor(page, 'the first part to show unfilled while its finger is still down', async () =>
      distance(await meanColour(page, first.x, first.y), firstBefore) < 40, 3);
    await touch('touchEnd', [a]);
    await waitFor(page, 'the first part to fill', async () =>
      distance(await meanColour(page, first.x, first.y), firstBefore) > 40, 8);
    return 'each on its own release';
  }],
  ['web requests go through the browser', async (page, errors) => {
    await toMenu(page);
    const cases = [
      // what, address, check
      ['a file of the page', `${url}manifest.webmanifest`, (r) => r.code === 200 && r.bytes > 100 && !r.error],
      ['a missing file', `${url}no-such-file`, (r) => r.code === 404 && r.error === 'HTTP error 404'],
      ['a closed port', 'http://127.0.0.1:9/', (r) => r.code === 0 && r.error.startsWith('the request failed')],
      ['not http', 'ftp://127.0.0.1/x', (r) => r.error.startsWith('only http and https')],
    ];
    for (const [what, address, check] of cases) {
      const r = await page.evaluate((a) => window.worbelFetch(a), address);
      if (!check(r)) throw new Error(`${what}: ${JSON.stringify(r)}`);
    }
    // The browser reports the failures asked for here on the console; they are not the page's errors.
    const asked = errors.filter((e) => !e.startsWith('Failed to load resource'));
    errors.splice(0, errors.length, ...asked);
    return `${cases.length} cases`;
  }],
  ['the page starts again with the server stopped', async (page) => {
    await toMenu(page);
    await waitFor(page, 'the service worker to take the page', () =>
      page.evaluate(() => navigator.serviceWorker.ready.then(() => !!navigator.serviceWorker.controller)), 20);
    await new Promise((resolve) => { server.closeAllConnections(); server.close(resolve); });
    try {
      await page.reload();
      await toMenu(page);
    } finally {
      server = await serve(port);  // the same origin: the same storage for the tests after this one
    }
    return 'menu from the cache';
  }],
  ['reloading keeps the colouring', async (page) => {
    const { world, part, before, after } = await paintAPart(page);
    await page.waitForTimeout(2500);  // the data folder is written back about once a second
    await page.reload();
    const again = await openWorld(page);
    if (again !== world) throw new Error(`the reload opened ${again}, not ${world}`);
    await steadyAim(page, 'colour:Red', 20);  // the palette is out: the camera has arrived
    await page.waitForTimeout(1000);
    const now = await meanColour(page, part.x, part.y);
    // By hue, not brightness: the characters breathe and look around, which shades the same part anew.
    if (chromaDistance(now, after) > 0.06 || chromaDistance(now, before) < 0.12)
      throw new Error(`after the reload the part is (${rgb(now)}), painted it was (${rgb(after)})`);
    return `${world}: still (${rgb(now)})`;
  }],
  ['a Japanese tablet shows the menu in Japanese', async (page, errors) => {
    // The page of the run is English; this one is a tablet set to Japanese.
    const { context, page: ja } = await openPage(page.context().browser(), { ...tablet, locale: 'ja-JP' }, errors);
    try {
      await toMenu(ja);
      const font = await ja.evaluate(() => {
        const bytes = Module.FS.readFile('/usr/share/fonts/truetype/droid/DroidSansFallbackFull.ttf');
        return [bytes.length, bytes[0], bytes[1]];
      });
      // A TrueType file (version 1.0), cut down from 4 MB to the translations' characters.
      if (font[1] !== 0 || font[2] !== 1 || font[0] > 200000) throw new Error(`CJK font: ${font}`);
      await ja.waitForTimeout(6000);
      if (shots) await ja.screenshot({ path: `${shots}/web-tablet-menu-ja.png` });
      return `CJK font ${(font[0] / 1024).toFixed(0)} KiB`;
    } finally {
      await context.close();
    }
  }],
  ['the first frame comes within 3 s of the page load', async (page) => {
    // The runner has just loaded the page in a fresh browser context: nothing cached, nothing stored.
    const ms = await waitFor(page, 'the first frame', () => page.evaluate(() => window.worbelFirstFrame), 30);
    if (ms > 3000) throw new Error(`the first frame came ${(ms / 1000).toFixed(2)} s after the page load`);
    return `after ${(ms / 1000).toFixed(2)} s`;
  }],
  ['the autoplay of every world completes', async (page, errors) => {
    // A wrong request says why, and the game starts as usual.
    await page.goto(`${url}?autoplay=Nowhere`);
    await toMenu(page);
    const wrong = await page.evaluate(() => window.worbelAutoplayState());
    if (wrong.state !== 'failed' || !wrong.error.includes('unknown world "Nowhere"'))
      throw new Error(`?autoplay=Nowhere: ${JSON.stringify(wrong)}`);
    await page.goto('about:blank');  // the runner's page would share the machine with the autoplay
    const r = await autoplay(['Forest', 'Underwater', 'Farm', 'Candy'], errors);
    return `${r.frames} frames at 1280x720, ${r.fps.toFixed(1)} frames/s, ` +
      `${r.frameMs.toFixed(1)} ms of each in the game's step`;
  }],
];

// Plays the worlds with the game's own autoplay (index.html?autoplay=...) in a page of its own, at the
// desktop autoplay's default size, and waits for its end; fails with the autoplay's reason, or when no
// milestone has come for two minutes. Every world must end with a photo in the page's file system.
async function autoplay(worlds, errors) {
  const context = await browser.newContext({ viewport: { width: 1280, height: 720 }, deviceScaleFactor: 1 });
  try {
    const page = await context.newPage();
    page.on('pageerror', (e) => errors.push(e.message));
    page.on('console', (m) => { if (m.type() === 'error') errors.push(m.text()); });
    await page.goto(`${url}?autoplay=${worlds.join(',')}`);
    const state = () => page.evaluate(() => window.worbelAutoplayState && window.worbelAutoplayState());
    let seen = -1, since = Date.now(), s;
    for (;;) {
      s = await state();
      if (s && (s.state === 'passed' || s.state === 'failed')) break;
      if (s && s.milestones !== seen) { seen = s.milestones; since = Date.now(); }
      if (Date.now() - since > 120000)
        throw new Error(`no autoplay milestone for 2 minutes; the last: ${s ? s.last || s.state : 'none'}`);
      await page.waitForTimeout(1000);
    }
    if (s.state !== 'passed') throw new Error(`the autoplay failed: ${s.error}`);
    const played = s.worlds.map((w) => w.world);
    if (played.join() !== worlds.join()) throw new Error(`the autoplay played ${played.join()}`);
    for (const w of s.worlds)
      if (!w.photo || !(await page.evaluate((path) => Module.FS.analyzePath(path).exists, w.photo)))
        throw new Error(`${w.world}: its photo "${w.photo}" is not in the page's file system`);
    return { frames: s.frames, fps: s.frames / s.wallSeconds, frameMs: (1000 * s.stepSeconds) / s.frames };
  } finally {
    await context.close();
  }
}

const rgb = (c) => c.map((v) => Math.round(v)).join(',');
// How far apart two colours' shares of red, green and blue are, whatever their brightness.
const chroma = (c) => { const sum = c[0] + c[1] + c[2] || 1; return c.map((v) => v / sum); };
const chromaDistance = (a, b) => Math.hypot(...chroma(a).map((v, i) => v - chroma(b)[i]));

// Opens a world, picks red and taps the first part in reach; returns where, and its colour before
// and after.
async function paintAPart(page) {
  const world = await openWorld(page);
  // Red: unlike the palette's first colour (white), it shows on a part that starts white.
  const colour = await steadyAim(page, 'colour:Red', 20);
  await page.touchscreen.tap(colour.x, colour.y);
  await page.waitForTimeout(500);
  const part = await steadyAim(page, 'part', 20);
  const before = await meanColour(page, part.x, part.y);
  await page.touchscreen.tap(part.x, part.y);
  const after = await waitFor(page, 'the part to change colour', async () => {
    const now = await meanColour(page, part.x, part.y);
    // By hue: a breathing character changes a part's brightness, never its hue the way red paint does.
    return chromaDistance(now, before) > 0.12 ? now : null;
  }, 8);
  return { world, part, before, after };
}

// ---- the album: a photo from the shutter to the viewer, kept over a reload, and saved by a parent ----
const album = (page) => page.evaluate(() => JSON.parse(Module.UTF8ToString(Module._worbel_album())));
// A shown button by its object's name ("Finish", "Photo", "Shutter", "Gallery", "HomeButton", a key of the
// parental check), in CSS pixels, or null.
const aimButton = (page, name) => page.evaluate((n) => {
  const p = JSON.parse(Module.UTF8ToString(Module.ccall('worbel_aim_button', 'number', ['string'], [n])));
  if (!p) return null;
  const canvas = Module.canvas, rect = canvas.getBoundingClientRect();
  return { x: rect.left + p.x * rect.width / canvas.width, y: rect.top + p.y * rect.height / canvas.height };
}, name);
async function tapButton(page, name, seconds = 20) {
  let last = null, steady = 0;  // still for a few polls: buttons slide in
  const p = await waitFor(page, `the ${name} button to tap`, async () => {
    const q = await aimButton(page, name);
    steady = q && last && Math.hypot(q.x - last.x, q.y - last.y) < 0.5 ? steady + 1 : 0;
    last = q;
    return steady >= 3 ? q : null;
  }, seconds);
  await page.touchscreen.tap(p.x, p.y);
}
const END_STATIC = 5;  // GameMode's state of the final view

// Opens a world and finishes each of its objects as it comes (unpainted) until the final view.
async function toFinalView(page) {
  const world = await openWorld(page);
  await waitFor(page, 'the final view', async () => {
    if ((await album(page)).state === END_STATIC) return true;
    const finish = await aimButton(page, 'Finish');
    if (finish) await page.touchscreen.tap(finish.x, finish.y);
    await page.waitForTimeout(400);
    return false;
  }, 240);
  return world;
}

// A file of the page's data folder, as a Buffer.
const readDataFile = async (page, path) => Buffer.from(await page.evaluate((p) => {
  const bytes = Module.FS.readFile(p);
  let text = '';
  for (let i = 0; i < bytes.length; i += 0x8000) text += String.fromCharCode.apply(null, bytes.subarray(i, i + 0x8000));
  return btoa(text);
}, path), 'base64');

// Opens the album and checks that its viewer shows `photo` (the PNG's bytes): the viewer's rectangle and
// the photo, each cut into a grid of cells, have the same mean colours cell by cell. An empty viewer, the
// grey placeholder or another picture differ by far more.
async function viewerShows(page, photo, path) {
  await tapButton(page, 'Gallery');
  const state = await waitFor(page, 'the viewer to show the photo', async () => {
    const a = await album(page);
    return a.shown === path && a.viewer ? a : null;
  }, 10);
  await page.waitForTimeout(1500);  // the album's panel settles
  const ratio = await page.evaluate(() => Module.canvas.getBoundingClientRect().width / Module.canvas.width);
  const v = state.viewer;
  const shot = decodePng(await page.screenshot({ clip: { x: v.x * ratio + 2, y: v.y * ratio + 2, width: v.w * ratio - 4,
                                                         height: v.h * ratio - 4 } }));
  const original = decodePng(photo);
  const cells = (png, columns, rows) => {
    const out = [];
    for (let r = 0; r < rows; r++)
      for (let c = 0; c < columns; c++) {
        const sum = [0, 0, 0];
        let n = 0;
        const x0 = Math.floor(c * png.width / columns), x1 = Math.floor((c + 1) * png.width / columns);
        const y0 = Math.floor(r * png.height / rows), y1 = Math.floor((r + 1) * png.height / rows);
        for (let y = y0; y < y1; y += 2)
          for (let x = x0; x < x1; x += 2, n++)
            for (let k = 0; k < 3; k++) sum[k] += png.pixels[(y * png.width + x) * png.channels + k];
        out.push(sum.map((s) => s / n));
      }
    return out;
  };
  const seen = cells(shot, 8, 5), taken = cells(original, 8, 5);
  const spread = Math.max(...taken.map((c) => distance(c, taken[0])));
  if (spread < 30) throw new Error(`the photo itself is nearly one colour (spread ${spread.toFixed(0)})`);
  const worst = Math.max(...seen.map((c, i) => distance(c, taken[i])));
  if (worst > 40)
    throw new Error(`the viewer differs from the photo by up to ${worst.toFixed(0)} in a cell ` +
                    `(viewer ${rgb(seen[0])}, photo ${rgb(taken[0])} at the top left)`);
  return { width: original.width, height: original.height, worst };
}

tests.push(
  ['a photo reaches the album and shows in the viewer, also after a reload', async (page) => {
    const world = await toFinalView(page);
    await tapButton(page, 'Photo');
    await tapButton(page, 'Shutter');
    const taken = await waitFor(page, 'the photo to reach the album', async () => {
      const a = await album(page);
      return a.photos === 1 ? a : null;
    }, 15);
    const path = await page.evaluate(() => '/data/album/' + Module.FS.readdir('/data/album').find((f) => f.endsWith('.png')));
    const photo = await readDataFile(page, path);
    await page.waitForTimeout(2000);  // the photo flies to the album's button
    const first = await viewerShows(page, photo, path);
    if (shots) await page.screenshot({ path: `${shots}/web-album.png` });
    await page.waitForTimeout(2500);  // the data folder is written back about once a second
    await page.reload();
    await toFinalView(page);
    const again = await readDataFile(page, path);
    if (!again.equals(photo)) throw new Error(`after the reload ${path} holds other bytes`);
    const second = await viewerShows(page, photo, path);
    return `${world}: ${first.width}x${first.height} photo of ${taken.photos}, viewer within ` +
           `${first.worst.toFixed(0)}, after the reload ${second.worst.toFixed(0)}`;
  }],
  ['a parent saves the album\'s photos as downloads from the parents\' corner', async (page) => {
    await toMenu(page);
    // Two photos in the album, a minute apart: PNG screenshots of the page itself.
    const photos = [await page.screenshot(), await page.screenshot({ clip: { x: 0, y: 0, width: 300, height: 200 } })];
    const names = ['0a1b2c3d-0000-4000-8000-000000000001.png', '0a1b2c3d-0000-4000-8000-000000000002.png'];
    await page.evaluate(([files, bytes]) => {
      if (!Module.FS.analyzePath('/data/album').exists) Module.FS.mkdir('/data/album');
      files.forEach((name, i) => {
        const data = Uint8Array.from(atob(bytes[i]), (c) => c.charCodeAt(0));
        Module.FS.writeFile('/data/album/' + name, data);
        const when = Date.UTC(2026, 6, 19, 10, i, 0);
        Module.FS.utime('/data/album/' + name, when, when);
      });
    }, [names, photos.map((p) => p.toString('base64'))]);
    // Through the gate, as a parent: the year, then the sum in words.
    await tapButton(page, 'ParentsCorner');
    for (const key of '1985') await tapButton(page, key);
    const sum = await waitFor(page, 'the gate\'s sum', async () => { const s = (await album(page)).sum; return s >= 0 ? s : null; }, 10);
    for (const key of String(sum).padStart(2, '0')) await tapButton(page, key);
    await tapButton(page, 'Settings');
    const downloads = [];
    page.on('download', (d) => downloads.push(d));
    await tapButton(page, 'SavePhotos');
    await waitFor(page, 'two downloads', () => downloads.length >= 2, 10);
    await page.waitForTimeout(500);
    if (downloads.length !== 2) throw new Error(`${downloads.length} downloads for two photos`);
    if (shots) await page.screenshot({ path: `${shots}/web-photos-saved.png` });
    const got = [];
    for (const d of downloads) {
      const name = d.suggestedFilename();
      if (!/^Worbel Colors \d{4}-\d\d-\d\d \d\d-\d\d-\d\d\.png$/.test(name)) throw new Error(`a download named "${name}"`);
      const chunks = [];
      for await (const chunk of await d.createReadStream()) chunks.push(chunk);
      const bytes = Buffer.concat(chunks);
      const png = decodePng(bytes);  // throws unless a PNG it can read
      const i = photos.findIndex((p) => p.equals(bytes));
      if (i < 0) throw new Error(`${name} (${bytes.length} bytes, ${png.width}x${png.height}) is none of the album's photos`);
      got.push([i, name]);
    }
    got.sort((a, b) => a[0] - b[0]);
    if (got[0][0] !== 0 || got[1][0] !== 1 || got[0][1] >= got[1][1])
      throw new Error(`downloads ${JSON.stringify(got)}: not each photo once, in the order taken`);
    return got.map(([, n]) => n).join(', ');
  }],
);

const browser = await chromium.launch({ executablePath: chromiumPath, headless: true, args });
if (shots) mkdirSync(shots, { recursive: true });
let passed = 0, failed = 0;
// WEB_TEST=words runs only the tests whose names contain them.
for (const [name, run] of tests.filter(([n]) => n.includes(process.env.WEB_TEST ?? ''))) {
  const errors = [];
  const { context, page } = await openPage(browser, tablet, errors);
  try {
    const detail = await run(page, errors);
    if (errors.length) throw new Error(`the page reported: ${errors[0]}`);
    passed++;
    console.log(`PASS ${name}${detail ? ` (${detail})` : ''}`);
  } catch (e) {
    failed++;
    console.log(`FAIL ${name}: ${e.message.split('\n')[0]}`);
    if (shots) await page.screenshot({ path: `${shots}/failed-${failed}.png` }).catch(() => {});
  }
  await context.close();
}
await browser.close();
server.close();
console.log(`${passed} passed, ${failed} failed`);
process.exit(failed ? 1 : 0);
