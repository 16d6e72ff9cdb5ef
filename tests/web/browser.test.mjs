// The browser build in Debian's chromium, headless, against the native
// engine on the same keys. Needs the native build (QM_BUILD_DIR, default
// build/) and the browser build (QM_WEB_DIR, default build-web/); the
// browser is `chromium` on the PATH unless CHROMIUM names it.
import { after, before, test } from 'node:test';
import assert from 'node:assert/strict';
import { execFileSync, spawn } from 'node:child_process';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import vm from 'node:vm';
import puppeteer from 'puppeteer-core';

const source = path.resolve(path.dirname(fileURLToPath(import.meta.url)), '../..');
const buildDir = path.resolve(process.env.QM_BUILD_DIR || path.join(source, 'build'));
const webDir = path.resolve(process.env.QM_WEB_DIR || path.join(source, 'build-web'));
const outputs = path.join(webDir, 'browser-test');
const kDemoTitle = 'The Key of the Golden Hen';

let scratch, site, server, origin, browser;

function findChromium() {
  if (process.env.CHROMIUM) return process.env.CHROMIUM;
  for (const dir of (process.env.PATH || '').split(':')) {
    for (const name of ['chromium', 'chromium-browser']) {
      const candidate = path.join(dir, name);
      if (dir && fs.existsSync(candidate)) return candidate;
    }
  }
  throw new Error('no chromium on the PATH (set CHROMIUM)');
}

function run(program, args) {
  return execFileSync(program, args, { encoding: 'utf8', stdio: ['ignore', 'pipe', 'pipe'] });
}

function publish(gameDir, name, title) {
  run(path.join(buildDir, 'tools/web/quillmarsh-web'),
      [gameDir, path.join(site, name), '--title', title, '--engine', path.join(webDir, 'engine')]);
}

// The native headless run of the same game, keys and limits.
function nativeRun(gameDir, args, name) {
  const dump = path.join(site, name + '.json');
  try {
    run(path.join(buildDir, 'quillmarsh'),
        ['--headless', '--game-dir', gameDir, ...args, '--dump-state', dump, '--screenshot',
         path.join(site, name + '.png')]);
  } catch (e) {
    if (e.status !== 0 && e.status !== 1) throw e;
  }
  return fs.readFileSync(dump, 'utf8');
}

function startServer(dir) {
  return new Promise((resolve, reject) => {
    const child = spawn('python3', ['-u', path.join(source, 'tests/web/isolated_server.py'), dir],
                        { stdio: ['ignore', 'pipe', 'pipe'] });
    let said = '';
    const timer = setTimeout(() => reject(new Error('the test server did not start: ' + said)), 20000);
    child.stdout.on('data', (chunk) => {
      said += chunk;
      const port = /port (\d+)/.exec(said);
      if (port) {
        clearTimeout(timer);
        resolve({ child, origin: 'http://127.0.0.1:' + port[1] });
      }
    });
    child.stderr.resume();
    child.on('exit', (code) => reject(new Error('the test server ended (' + code + '): ' + said)));
  });
}

const kDesktop = { width: 1024, height: 800 };
// A phone's screen, held upright and turned.
const kPortrait = { width: 390, height: 844, isMobile: true, hasTouch: true, deviceScaleFactor: 1 };
const kLandscape = { width: 844, height: 390, isMobile: true, hasTouch: true, isLandscape: true, deviceScaleFactor: 1 };

// `prepare` runs on the new page before it loads.
async function openPageWith(prepare, url, viewport = kDesktop) {
  const page = await browser.newPage();
  await prepare(page);
  await page.setViewport(viewport);
  page.consoleLines = [];
  page.on('console', (m) => page.consoleLines.push(m.text()));
  page.on('pageerror', (e) => page.consoleLines.push('page error: ' + e.message));
  await page.goto(origin + url);
  return page;
}

const openPage = (url) => openPageWith(async () => {}, url);

// Minimised, the page is hidden; back to normal, it shows again.
async function setWindowState(page, windowState) {
  const cdp = await page.createCDPSession();
  const { windowId } = await cdp.send('Browser.getWindowForTarget');
  await cdp.send('Browser.setWindowBounds', { windowId, bounds: { windowState } });
  await cdp.detach();
}

async function runEnd(page, timeout = 120000) {
  await page.waitForFunction(() => window.quillmarsh.exitCode !== null || window.quillmarsh.error !== null,
                             { timeout });
  return page.evaluate(() => ({ exitCode: window.quillmarsh.exitCode, dump: window.quillmarsh.dump,
                                error: window.quillmarsh.error }));
}

// How many of the canvas's pixels differ from the PNG at `url`.
function pixelsDifferingFrom(page, url) {
  return page.evaluate(async (url) => {
    const img = new Image();
    img.src = url;
    await img.decode();
    const c = document.createElement('canvas');
    c.width = 320;
    c.height = 200;
    const x = c.getContext('2d');
    x.drawImage(img, 0, 0);
    const want = x.getImageData(0, 0, 320, 200).data;
    const got = document.getElementById('screen').getContext('2d').getImageData(0, 0, 320, 200).data;
    let differing = 0;
    for (let i = 0; i < want.length; i += 4)
      if (want[i] !== got[i] || want[i + 1] !== got[i + 1] || want[i + 2] !== got[i + 2]) ++differing;
    return differing;
  }, url);
}

async function hold(page, key, ms) {
  await page.keyboard.down(key);
  await new Promise((r) => setTimeout(r, ms));
  await page.keyboard.up(key);
}

const pause = (ms) => new Promise((r) => setTimeout(r, ms));

// A copy of the demo game to change.
function gameCopy(name) {
  const dir = path.join(scratch, 'games', name);
  fs.cpSync(path.join(source, 'game'), dir, { recursive: true });
  for (const f of fs.readdirSync(dir)) if (/^quillmarsh-.*\.png$/.test(f)) fs.rmSync(path.join(dir, f));
  return dir;
}

// The page's package reader as a page gets it (quillmarsh-web fills in its
// limit), run here on bytes of our choosing; `limit` puts another in.
function packageReader(file, limit) {
  let code = fs.readFileSync(file, 'utf8');
  if (limit !== undefined) code = code.replace(/Number\('[^']*'\)/, String(limit));
  const context = vm.createContext({ TextDecoder, DecompressionStream });
  vm.runInContext(code, context);
  return context.quillmarshPackage;
}

// Every file below `dir` but those given: relative name -> bytes.
function filesOf(dir, leftOut) {
  const files = new Map();
  const walk = (at, prefix) => {
    for (const entry of fs.readdirSync(at, { withFileTypes: true })) {
      const name = prefix + entry.name;
      if (leftOut.includes(name)) continue;
      if (entry.isDirectory()) walk(path.join(at, entry.name), name + '/');
      else files.set(name, fs.readFileSync(path.join(at, entry.name)));
    }
  };
  walk(dir, '');
  return files;
}

before(async () => {
  scratch = fs.mkdtempSync(path.join(os.tmpdir(), 'quillmarsh-browser-'));
  site = path.join(scratch, 'site');
  fs.mkdirSync(site);
  fs.mkdirSync(outputs, { recursive: true });
  publish(path.join(source, 'game'), 'demo', kDemoTitle);
  ({ child: server, origin } = await startServer(site));
  const args = ['--headless', '--disable-gpu', '--disable-quic', '--no-first-run', '--disable-background-networking',
                '--disable-component-update', '--disable-sync'];
  if (process.getuid && process.getuid() === 0) args.push('--no-sandbox');
  browser = await puppeteer.launch({ executablePath: findChromium(), headless: false, args,
                                     userDataDir: path.join(scratch, 'profile') });
});

after(async () => {
  if (browser) await browser.close();
  if (server) server.kill();
  if (scratch) fs.rmSync(scratch, { recursive: true, force: true });
});

test('the walkthrough keys give the native dump and screen', async () => {
  fs.copyFileSync(path.join(source, 'tests/demo/walkthrough.keys'), path.join(site, 'walkthrough.keys'));
  const native = nativeRun(path.join(source, 'game'),
                           ['--keys', path.join(source, 'tests/demo/walkthrough.keys'), '--until-ms', '60000'],
                           'walkthrough');
  const countPictures = (p) => p.evaluateOnNewDocument(() => {
    window.pictures = 0;
    const put = CanvasRenderingContext2D.prototype.putImageData;
    CanvasRenderingContext2D.prototype.putImageData = function (...a) {
      ++window.pictures;
      return put.apply(this, a);
    };
  });
  const page = await openPageWith(countPictures, '/demo/index.html?keys=../walkthrough.keys&until=60000');
  const end = await runEnd(page);
  assert.equal(end.error, null, page.consoleLines.join('\n'));
  assert.equal(end.exitCode, 0);
  assert.ok(end.dump === native, 'the state dump differs from the native one');
  assert.equal(await pixelsDifferingFrom(page, '/walkthrough.png'), 0);
  // The replay is a headless run: the page is shown the screen it ended with alone.
  assert.equal(await page.evaluate(() => window.pictures), 1);
  await page.close();
});

test('real key presses walk Ash to Wren and open her text box; F12 downloads the screen', async (t) => {
  const page = await openPage('/demo/index.html?dump=1');
  await page.waitForFunction(() => window.quillmarsh.firstFrameMs !== null, { timeout: 60000 });
  assert.equal(await page.title(), kDemoTitle);
  await pause(1500);                       // the title screen, then the opening text box
  await hold(page, 'ArrowDown', 1500);     // scroll it to its end
  await page.keyboard.press('Control');    // a quick tap closes it
  await pause(300);
  await hold(page, 'ArrowRight', 10000);   // along the road until Wren stands in the way
  await page.keyboard.press('Control');
  await pause(800);
  await page.screenshot({ path: path.join(outputs, 'page.png') });
  // F12: a PNG of the screen to download.
  await page.evaluate(() => {
    window.downloads = [];
    HTMLAnchorElement.prototype.click = function () { window.downloads.push({ name: this.download, href: this.href }); };
  });
  await page.keyboard.press('F12');
  await page.waitForFunction(() => window.downloads.length === 1, { timeout: 10000 });
  const picture = await page.evaluate(async () => {
    const img = new Image();
    img.src = window.downloads[0].href;
    await img.decode();
    return { name: window.downloads[0].name, width: img.naturalWidth, height: img.naturalHeight };
  });
  assert.match(picture.name, /^quillmarsh-1\.png$/);
  assert.deepEqual([picture.width, picture.height], [320, 200]);
  const downloaded = await page.evaluate(() => window.downloads[0].href);
  assert.ok(await pixelsDifferingFrom(page, downloaded) < 320 * 200 / 20, 'the picture is not the screen');
  await hold(page, 'Escape', 300);
  const end = await runEnd(page);
  const figures = await page.evaluate(() => ({ firstFrameMs: window.quillmarsh.firstFrameMs,
                                               work: window.quillmarsh.frameWork, isolated: crossOriginIsolated }));
  // Isolated, the page's clock has steps of microseconds rather than 0.1 ms.
  assert.ok(figures.isolated, 'the page is not cross-origin isolated');
  const work = figures.work.slice().sort((a, b) => a - b);
  const at = (q) => work[Math.min(work.length - 1, Math.floor(q * work.length))];
  const summary = { firstFrameMs: figures.firstFrameMs, frames: work.length, workMedianMs: at(0.5),
                    workP99Ms: at(0.99) };
  fs.writeFileSync(path.join(outputs, 'figures.json'), JSON.stringify(summary, null, 2) + '\n');
  t.diagnostic('browser: first_frame_ms=' + summary.firstFrameMs.toFixed(1) + ' frames=' + summary.frames +
               ' work_median_ms=' + summary.workMedianMs.toFixed(3) + ' work_p99_ms=' + summary.workP99Ms.toFixed(3));
  assert.equal(end.error, null, page.consoleLines.join('\n'));
  const dump = JSON.parse(end.dump);
  t.diagnostic('frames=' + dump.frames + ' virtualMs=' + dump.virtualMs);
  const state = dump.state;
  assert.ok(state.textBoxOpen, 'no text box is open');
  assert.match(state.textLines.join('\n'), /Ash, there you are!/);
  const [ash, wren] = state.actors;
  assert.equal(ash.tileY, wren.tileY);
  assert.ok(ash.tileX < wren.tileX && wren.tileX - ash.tileX <= 2, 'Ash is not next to Wren: ' + ash.tileX);

  assert.ok(work.length > 100, 'too few frames measured: ' + work.length);
  await page.close();
});

test('a game folder packed with quillmarsh-web plays its own title and first frame', async () => {
  const game = gameCopy('mini');
  // Its own title picture (the colours turned round), and names of another case.
  const titlePath = path.join(game, 'tiles', 'title.bmp');
  const bmp = fs.readFileSync(titlePath);
  for (let i = 54; i < 54 + 1024; i += 4) [bmp[i], bmp[i + 2]] = [bmp[i + 2], bmp[i]];
  fs.rmSync(titlePath);
  fs.writeFileSync(path.join(game, 'tiles', 'Title.BMP'), bmp);
  fs.renameSync(path.join(game, 'tiles'), path.join(game, 'TILES'));
  publish(game, 'mini', 'Mini & Quest');
  fs.writeFileSync(path.join(site, 'none.keys'), 'seed 3\n');
  for (const frames of ['1', '2']) {
    const native = nativeRun(game, ['--keys', path.join(site, 'none.keys'), '--frames', frames], 'mini-' + frames);
    const page = await openPage('/mini/index.html?keys=../none.keys&frames=' + frames);
    const end = await runEnd(page);
    assert.equal(end.error, null, page.consoleLines.join('\n'));
    assert.equal(await page.title(), 'Mini & Quest');
    assert.ok(end.dump === native, 'frame ' + frames + ': the state dump differs from the native one');
    assert.equal(await pixelsDifferingFrom(page, '/mini-' + frames + '.png'), 0, 'frame ' + frames);
    await page.close();
  }
  const demoTitle = nativeRun(path.join(source, 'game'), ['--keys', path.join(site, 'none.keys'), '--frames', '1'],
                              'demo-1');
  assert.ok(demoTitle.length > 0);
  const page = await openPage('/mini/index.html?keys=../none.keys&frames=1');
  await runEnd(page);
  assert.ok(await pixelsDifferingFrom(page, '/demo-1.png') > 1000, 'the title is the demo game\'s');
  await page.close();
});

test('a fatal error in a game folder shows its message in the page', async () => {
  const game = gameCopy('broken');
  fs.rmSync(path.join(game, 'font', 'type02.bmp'));
  publish(game, 'broken', 'Broken');
  const page = await openPage('/broken/index.html');
  const end = await runEnd(page);
  await page.waitForFunction(() => window.quillmarsh.exitCode !== null, { timeout: 60000 });
  const shown = await page.$eval('#message', (m) => (m.hidden ? '' : m.textContent));
  assert.match(shown, /^quillmarsh: .*type02\.bmp/i);
  assert.equal(end.error, shown);
  assert.ok(page.consoleLines.some((l) => l.includes(shown)), 'not in the console: ' + page.consoleLines.join('\n'));
  assert.equal(await page.evaluate(() => window.quillmarsh.exitCode), 1);
  await page.close();
});

test('a script file changed in the page\'s files during play is read again, even at its old size', async () => {
  const page = await openPage('/demo/index.html?dump=1');
  await page.waitForFunction(() => window.quillmarsh.firstFrameMs !== null, { timeout: 60000 });
  await pause(1500);                    // the title screen, then the opening text box
  await hold(page, 'ArrowDown', 1500);  // scrolled to its end
  await page.keyboard.press('Control');  // closed: the scripts run, the inn's file is kept
  await pause(500);
  // A kept file edited at its old size: the page's count of file changes
  // must move for the edit to be seen.
  const edit = await page.evaluate(() => {
    const path = '/game/script/inn.txt';
    const size = Module.FS.stat(path).size;
    const text = 'textbox\r\n"Edited in the page"\r\nclosetextbox\r\nrem ';
    Module.FS.writeFile(path, text + 'x'.repeat(size - text.length - 2) + '\r\n');
    return { size, now: Module.FS.stat(path).size };
  });
  assert.equal(edit.now, edit.size);
  await pause(300);
  await hold(page, 'Escape', 300);
  const end = await runEnd(page);
  assert.equal(end.error, null, page.consoleLines.join('\n'));
  assert.match(JSON.parse(end.dump).state.textLines.join('\n'), /Edited in the page/);
  await page.close();
});

// The page's two ways of being away: the window's focus and the page being
// hidden (another tab in front, the window minimised). The hidden page keeps
// the focus as far as the page can tell, so its pause comes from
// document.hidden alone.
const awayCases = [
  { away: 'loses the focus',
    open: (url) => openPage(url),
    leave: (page) => page.evaluate(() => window.dispatchEvent(new Event('blur'))),
    comeBack: (page) => page.evaluate(() => window.dispatchEvent(new Event('focus'))) },
  { away: 'is hidden',
    // The page never hears of a blur.
    open: (url) => openPageWith((p) => p.evaluateOnNewDocument(
      () => window.addEventListener('blur', (e) => e.stopImmediatePropagation())), url),
    leave: (page) => setWindowState(page, 'minimized'),
    comeBack: (page) => setWindowState(page, 'normal') },
];

for (const c of awayCases) {
  test('a page that ' + c.away + ' pauses the game and releases the held keys', async () => {
    const page = await c.open('/demo/index.html?dump=1');
    await page.waitForFunction(() => window.quillmarsh.firstFrameMs !== null, { timeout: 60000 });
    const started = Date.now();
    await page.evaluate(() => window.dispatchEvent(new Event('focus')));
    await pause(1000);
    await page.keyboard.down('ArrowRight');  // held through the pause, released only at the end
    await pause(300);
    await c.leave(page);
    // Polled by a timer: a hidden page draws no frames.
    await page.waitForFunction(() => document.title.endsWith('(paused)'), { timeout: 10000, polling: 100 });
    assert.match(await page.$eval('#message', (m) => (m.hidden ? '' : m.textContent)), /Paused/);
    await pause(2000);
    await c.comeBack(page);
    await page.waitForFunction(() => !document.title.endsWith('(paused)'), { timeout: 10000, polling: 100 });
    await pause(300);
    await hold(page, 'Escape', 300);
    const end = await runEnd(page);
    await page.keyboard.up('ArrowRight');
    assert.equal(end.error, null, page.consoleLines.join('\n'));
    const dump = JSON.parse(end.dump);
    assert.equal(dump.state.keyDown[77], 0, 'Right is still down in the game');
    // Game time stood still for the two seconds of the pause.
    const realMs = Date.now() - started;
    assert.ok(dump.virtualMs < realMs - 1500, 'virtual ' + dump.virtualMs + ' ms of ' + realMs + ' ms');
    await page.close();
  });
}

test('the full screen button and F11 enter and leave full screen, the screen filling the stage at 4:3', async () => {
  const page = await openPage('/demo/index.html?dump=1');
  await page.waitForFunction(() => window.quillmarsh.firstFrameMs !== null, { timeout: 60000 });
  // Full screen or not as wanted, and the screen as wide as the stage allows at 4:3.
  const settled = (full) => page.waitForFunction((full) => {
    const stage = document.getElementById('stage');
    const canvas = document.getElementById('screen');
    const width = Math.floor(Math.min(stage.clientWidth, stage.clientHeight * 4 / 3));
    return (document.fullscreenElement !== null) === full && canvas.clientWidth === width &&
           canvas.clientHeight === Math.floor(width * 3 / 4) && width;
  }, { timeout: 10000 }, full).then((w) => w.jsonValue());
  const windowed = await settled(false);
  await page.click('#fullscreen');  // a click is the gesture the browser asks for
  const full = await settled(true);
  assert.notEqual(full, windowed);
  assert.ok(await page.evaluate(() => document.activeElement === document.getElementById('screen')),
            'the keys do not go to the game');
  // The footer and its button are gone in full screen: F11 leaves and comes back.
  for (const want of [false, true, false]) {
    await page.keyboard.press('F11');
    assert.equal(await settled(want), want ? full : windowed);
  }
  await hold(page, 'Escape', 300);
  const end = await runEnd(page);
  assert.equal(end.error, null, page.consoleLines.join('\n'));
  await page.close();
});

test('the package quillmarsh-web writes is what the page reads, with one limit', async () => {
  const game = gameCopy('packed');
  const noise = Buffer.alloc(70000);
  for (let i = 0, x = 7; i < noise.length; ++i) noise[i] = (x = (x * 1103515245 + 12345) >>> 0) >>> 24;
  fs.mkdirSync(path.join(game, 'maps', 'deep', 'er'), { recursive: true });
  fs.writeFileSync(path.join(game, 'maps', 'deep', 'er', 'noise.bin'), noise);
  fs.writeFileSync(path.join(game, 'empty.txt'), '');
  for (const f of ['.git/config', 'art/hero.art', 'build.sh']) {
    fs.mkdirSync(path.dirname(path.join(game, f)), { recursive: true });
    fs.writeFileSync(path.join(game, f), 'the author\'s');
  }
  publish(game, 'packed', 'Packed');
  const reader = packageReader(path.join(site, 'packed', 'game_package.js'));
  assert.equal(reader.largest, 256 * 1024 * 1024);
  const packed = fs.readFileSync(path.join(site, 'packed', 'game.pack'));
  const files = await reader.read(new Response(packed), 'game.pack');
  const got = new Map(files.map((f) => [f.parts.join('/'), Buffer.from(f.data)]));
  const want = filesOf(game, ['.git', 'art', 'build.sh']);
  assert.deepEqual([...got.keys()].sort(), [...want.keys()].sort());
  for (const [name, bytes] of want) assert.ok(bytes.equals(got.get(name)), name);
  // Past the limit, or cut short, the page says so.
  const small = packageReader(path.join(webDir, 'engine', 'game_package.js'), 100000);
  await assert.rejects(small.read(new Response(packed), 'game.pack'), /game\.pack is larger than 100000 bytes unpacked/);
  await assert.rejects(reader.read(new Response(packed.subarray(0, packed.length / 2)), 'game.pack'),
                       /game\.pack is (damaged|cut short)/);
});

test('the demo page is at most 400 KB over the wire, its package sent as it is', async (t) => {
  publish(path.join(source, 'game'), 'wire', kDemoTitle);
  const page = await openPage('/wire/index.html?dump=1');
  await page.waitForFunction(() => window.quillmarsh.firstFrameMs !== null, { timeout: 60000 });
  const wire = await page.evaluate(() => {
    const entries = [...performance.getEntriesByType('navigation'), ...performance.getEntriesByType('resource')];
    return { files: entries.map((e) => ({ name: e.name.replace(/.*\//, ''), transferred: e.transferSize,
                                         encoded: e.encodedBodySize, decoded: e.decodedBodySize })),
             description: document.querySelector('meta[name="description"]').content,
             icon: document.querySelector('link[rel="icon"]').href };
  });
  const byName = new Map(wire.files.map((f) => [f.name, f]));
  for (const name of ['index.html?dump=1', 'quillmarsh.js', 'quillmarsh.wasm', 'page.js', 'game_package.js',
                      'page.css', 'game.pack'])
    assert.ok(byName.has(name), 'not loaded: ' + name + ' of ' + [...byName.keys()].join(' '));
  const pack = byName.get('game.pack');
  assert.equal(pack.encoded, pack.decoded, 'the server compressed the package');
  assert.ok(byName.get('quillmarsh.wasm').encoded < byName.get('quillmarsh.wasm').decoded);
  // The icon, where the browser fetched it out of the page's sight, as it is.
  const icon = byName.has('favicon.png') ? 0 : fs.statSync(path.join(site, 'wire', 'favicon.png')).size;
  const total = wire.files.reduce((sum, f) => sum + f.transferred, 0) + icon;
  const figures = { totalBytes: total, iconBytes: icon,
                    files: Object.fromEntries(wire.files.map((f) => [f.name, f.transferred])) };
  fs.writeFileSync(path.join(outputs, 'wire.json'), JSON.stringify(figures, null, 2) + '\n');
  t.diagnostic('over the wire: total_bytes=' + total + ' ' +
               wire.files.map((f) => f.name + '=' + f.transferred).join(' '));
  assert.ok(total <= 400 * 1000, 'the page takes ' + total + ' bytes over the wire');
  assert.equal(wire.description, kDemoTitle + ': a game to play in the browser');
  const iconResponse = await page.evaluate(async (url) => {
    const r = await fetch(url);
    return { ok: r.ok, type: r.headers.get('Content-Type') };
  }, wire.icon);
  assert.deepEqual(iconResponse, { ok: true, type: 'image/png' });
  await hold(page, 'Escape', 300);
  const end = await runEnd(page);
  assert.equal(end.error, null, page.consoleLines.join('\n'));
  await page.close();
});

// An installed system has quillmarsh-new and quillmarsh-web and nothing of
// the source or build trees, which are hidden here.
test('the installed quillmarsh-web publishes a game of the installed quillmarsh-new, and the page plays it',
     { skip: !(process.getuid && process.getuid() === 0) && 'hiding the build trees needs root' }, async () => {
  const root = path.join(scratch, 'installed');
  execFileSync('cmake', ['--install', buildDir, '--prefix', '/usr'],
               { env: { ...process.env, DESTDIR: root }, stdio: ['ignore', 'pipe', 'pipe'] });
  const usr = path.join(root, 'usr');
  const made = path.join(scratch, 'made');
  fs.mkdirSync(made);
  const script = 'mount -t tmpfs tmpfs "$1" && mount -t tmpfs tmpfs "$2" || exit 9\n' +
                 '"$3/bin/quillmarsh-new" "$4/game" > /dev/null || exit 1\n' +
                 'PATH=/usr/bin:/bin "$3/bin/quillmarsh-web" "$4/game" "$5" --title Installed 2>&1';
  const said = execFileSync('unshare', ['-m', 'sh', '-c', script, 'sh', buildDir, webDir, usr, made,
                                        path.join(site, 'installed')], { encoding: 'utf8' });
  assert.match(said, /not packed: art: the author's/);
  assert.match(said, /game\.pack \d+ bytes/);
  fs.writeFileSync(path.join(site, 'none.keys'), 'seed 3\n');
  const native = nativeRun(path.join(made, 'game'), ['--keys', path.join(site, 'none.keys'), '--frames', '2'],
                           'installed');
  const page = await openPage('/installed/index.html?keys=../none.keys&frames=2');
  const end = await runEnd(page);
  assert.equal(end.error, null, page.consoleLines.join('\n'));
  assert.equal(await page.title(), 'Installed');
  assert.ok(end.dump === native, 'the state dump differs from the native one');
  assert.equal(await pixelsDifferingFrom(page, '/installed.png'), 0);
  await page.close();
});

const firstFrame = (page) => page.waitForFunction(() => window.quillmarsh.firstFrameMs !== null, { timeout: 60000 });

// A point of an element's box, (fx, fy) of its width and height from its top left.
function pointIn(page, selector, fx = 0.5, fy = 0.5) {
  return page.$eval(selector, (e, fx, fy) => {
    const r = e.getBoundingClientRect();
    return { x: r.left + r.width * fx, y: r.top + r.height * fy };
  }, fx, fy);
}

// Fingers on the page through the browser's own touch input, several at once.
class Fingers {
  constructor(cdp) {
    this.cdp = cdp;
    this.down = new Map();
  }
  async put(id, at) {
    this.down.set(id, { x: at.x, y: at.y, id });
    await this.cdp.send('Input.dispatchTouchEvent', { type: 'touchStart', touchPoints: [...this.down.values()] });
  }
  async move(id, at) {
    this.down.set(id, { x: at.x, y: at.y, id });
    await this.cdp.send('Input.dispatchTouchEvent', { type: 'touchMove', touchPoints: [...this.down.values()] });
  }
  async lift(id) {
    const point = this.down.get(id);
    this.down.delete(id);
    await this.cdp.send('Input.dispatchTouchEvent', { type: 'touchEnd', touchPoints: [point] });
  }
  async hold(id, at, ms) {
    await this.put(id, at);
    await pause(ms);
    await this.lift(id);
  }
}

test('the window keys never reach the game in the page either', async () => {
  const page = await openPage('/demo/index.html?dump=1');
  await firstFrame(page);
  await pause(500);
  await page.keyboard.down('F9');
  await page.keyboard.down('F10');
  await pause(300);
  await hold(page, 'Escape', 300);
  const end = await runEnd(page);
  await page.keyboard.up('F9');
  await page.keyboard.up('F10');
  assert.equal(end.error, null, page.consoleLines.join('\n'));
  const keyDown = JSON.parse(end.dump).state.keyDown;
  assert.deepEqual([keyDown[67], keyDown[68]], [0, 0], 'F9 or F10 is down in the game');
  await page.close();
});

test('on a phone the touch pad walks Ash to Wren and talks, two fingers at once, and the session replays natively',
     async () => {
  const page = await openPageWith(async () => {}, '/demo/index.html?dump=1&record=1', kPortrait);
  await firstFrame(page);
  const fingers = new Fingers(await page.createCDPSession());
  const down = await pointIn(page, '#dpad', 0.5, 0.9);
  const right = await pointIn(page, '#dpad', 0.9, 0.5);
  const ctrl = await pointIn(page, '#pad button[data-code="ControlLeft"]');
  const esc = await pointIn(page, '#pad button[data-code="Escape"]');
  await pause(1500);                  // the title screen, then the opening text box
  await fingers.hold(1, down, 1500);  // scroll it to its end
  await fingers.hold(2, ctrl, 10);    // a quick tap closes it
  await pause(300);
  await fingers.put(1, right);        // along the road until Wren stands in the way
  await pause(10000);
  await fingers.hold(2, ctrl, 10);    // talk, Right still held
  await pause(800);
  await fingers.lift(1);
  await page.screenshot({ path: path.join(outputs, 'phone.png') });
  await fingers.hold(3, esc, 300);
  const end = await runEnd(page);
  assert.equal(end.error, null, page.consoleLines.join('\n'));
  const state = JSON.parse(end.dump).state;
  assert.ok(state.textBoxOpen, 'no text box is open');
  assert.match(state.textLines.join('\n'), /Ash, there you are!/);
  const [ash, wren] = state.actors;
  assert.equal(ash.tileY, wren.tileY);
  assert.ok(ash.tileX < wren.tileX && wren.tileX - ash.tileX <= 2, 'Ash is not next to Wren: ' + ash.tileX);
  // The touches went in as keys: their recording plays the same run natively.
  const recording = await page.evaluate(() => window.quillmarsh.recording);
  fs.writeFileSync(path.join(site, 'touch.keys'), recording);
  const native = nativeRun(path.join(source, 'game'), ['--keys', path.join(site, 'touch.keys')], 'touch');
  assert.ok(end.dump === native, 'the recorded touches replay natively to another state');
  await page.close();
});

// Ash's place on the first frame, from the native run.
function ashAtStart() {
  fs.writeFileSync(path.join(site, 'none.keys'), 'seed 3\n');
  return JSON.parse(nativeRun(path.join(source, 'game'), ['--keys', path.join(site, 'none.keys'), '--frames', '1'],
                              'start')).state.actors[0];
}

for (const [orientation, viewport] of [['upright', kPortrait], ['turned', kLandscape]]) {
  test('on a phone held ' + orientation + ' the touch pad keeps off the screen and walks Ash, and the stage takes ' +
       'no gesture', async () => {
    const start = ashAtStart();
    const page = await openPageWith(async () => {}, '/demo/index.html?dump=1', viewport);
    await firstFrame(page);
    const layout = await page.evaluate(() => {
      const box = (e) => {
        const r = e.getBoundingClientRect();
        return { name: e.id || e.dataset.code, left: r.left, top: r.top, right: r.right, bottom: r.bottom };
      };
      return { shown: !document.getElementById('pad').hidden, screen: box(document.getElementById('screen')),
               controls: [...document.querySelectorAll('#dpad, #pad button')].map(box),
               width: innerWidth, height: innerHeight };
    });
    assert.ok(layout.shown, 'no touch pad');
    const s = layout.screen;
    assert.ok(s.right - s.left >= 320 && s.bottom - s.top >= 200, 'the screen is too small: ' + JSON.stringify(s));
    const inside = (b) => b.left >= 0 && b.top >= 0 && b.right <= layout.width && b.bottom <= layout.height;
    assert.ok(inside(s), 'the screen is off the page');
    assert.equal(layout.controls.length, 5);
    for (const c of layout.controls) {
      assert.ok(c.right <= s.left || c.left >= s.right || c.bottom <= s.top || c.top >= s.bottom,
                c.name + ' covers the screen');
      assert.ok(inside(c), c.name + ' is off the page');
    }
    // The opening text box closed, then Right held.
    const fingers = new Fingers(await page.createCDPSession());
    await pause(1500);
    await fingers.hold(1, await pointIn(page, '#dpad', 0.5, 0.9), 1500);
    await fingers.hold(2, await pointIn(page, '#pad button[data-code="ControlLeft"]'), 10);
    await pause(300);
    await fingers.hold(1, await pointIn(page, '#dpad', 0.9, 0.5), 1500);
    const esc = await pointIn(page, '#pad button[data-code="Escape"]');
    // Room to scroll and a page to go back to: a swipe, a long press and a
    // double tap on the screen leave the page as it is.
    await page.evaluate(() => {
      const stage = document.getElementById('stage');
      stage.style.height = stage.clientHeight + 'px';
      stage.style.flex = 'none';
      const room = document.createElement('div');
      room.style.height = '3000px';
      room.style.flex = 'none';
      document.body.appendChild(room);
      window.menus = 0;
      window.addEventListener('contextmenu', (e) => { if (!e.defaultPrevented) ++window.menus; });
    });
    const href = page.url();
    const middle = { x: (s.left + s.right) / 2, y: (s.top + s.bottom) / 2 };
    await fingers.put(1, middle);
    for (let step = 1; step <= 10; ++step) {
      await fingers.move(1, { x: middle.x + step * 12, y: middle.y - step * 15 });
      await pause(16);
    }
    await fingers.lift(1);
    await fingers.hold(1, middle, 1000);
    await fingers.hold(1, middle, 30);
    await fingers.hold(1, middle, 30);
    await pause(500);
    const after = await page.evaluate(() => ({ x: scrollX, y: scrollY, scale: visualViewport.scale, menus: window.menus,
                                               selected: String(getSelection()) }));
    assert.deepEqual(after, { x: 0, y: 0, scale: 1, menus: 0, selected: '' });
    assert.equal(page.url(), href);
    await fingers.hold(3, esc, 300);
    const end = await runEnd(page);
    assert.equal(end.error, null, page.consoleLines.join('\n'));
    const state = JSON.parse(end.dump).state;
    assert.ok(!state.textBoxOpen, 'the opening text box is still open');
    assert.ok(state.actors[0].tileX > start.tileX, 'Ash did not walk right: ' + state.actors[0].tileX);
    await page.close();
  });
}

test('a gamepad plugged in during play works as the window\'s button table, and lets go when unplugged', async () => {
  const start = ashAtStart();
  // A standard pad under the test's control, plugged in and out by it.
  const page = await openPageWith((p) => p.evaluateOnNewDocument(() => {
    const pad = { id: 'test pad', index: 0, connected: false, mapping: 'standard', timestamp: 0, axes: [0, 0, 0, 0],
                  buttons: Array.from({ length: 17 }, () => ({ pressed: false, touched: false, value: 0 })) };
    navigator.getGamepads = () => [pad.connected ? pad : null, null, null, null];
    window.testPad = {
      plug(on) {
        pad.connected = on;
        const e = new Event(on ? 'gamepadconnected' : 'gamepaddisconnected');
        e.gamepad = pad;
        window.dispatchEvent(e);
      },
      button(i, on) { pad.buttons[i] = { pressed: on, touched: on, value: on ? 1 : 0 }; },
      stick(x, y) { pad.axes[0] = x; pad.axes[1] = y; },
    };
  }), '/demo/index.html?dump=1');
  await firstFrame(page);
  const pad = (f, ...a) => page.evaluate((f, a) => window.testPad[f](...a), f, a);
  await pause(1500);
  await pad('plug', true);
  await pad('button', 13, true);   // D-pad down scrolls the opening text box
  await pause(1500);
  await pad('button', 13, false);
  await pad('button', 0, true);    // South: Ctrl closes it
  await pause(60);
  await pad('button', 0, false);
  await pause(300);
  await pad('stick', 0.9, 0);      // the left stick: Right
  await pause(1500);
  await pad('plug', false);        // unplugged with the stick held
  await pause(500);
  await pad('stick', 0, 0);
  await pad('plug', true);
  await pad('button', 8, true);    // Back: Esc
  await pause(300);
  await pad('button', 8, false);
  const end = await runEnd(page);
  assert.equal(end.error, null, page.consoleLines.join('\n'));
  const state = JSON.parse(end.dump).state;
  assert.ok(!state.textBoxOpen, 'the opening text box is still open');
  assert.ok(state.actors[0].tileX > start.tileX, 'Ash did not walk right: ' + state.actors[0].tileX);
  assert.equal(state.keyDown[77], 0, 'Right is still down in the game');
  await page.close();
});

test('the bell is the window\'s tone, sounding from the first key on; the mute button silences it, remembered',
     async () => {
  const watch = (p) => p.evaluateOnNewDocument(() => {
    window.tones = [];
    window.contexts = 0;
    const Real = window.AudioContext;
    window.AudioContext = class extends Real {
      constructor(...a) {
        super(...a);
        ++window.contexts;
      }
      createOscillator() {
        const tone = super.createOscillator();
        const start = tone.start.bind(tone), stop = tone.stop.bind(tone);
        let at = 0;
        tone.start = (when) => { at = this.currentTime; start(when); };
        tone.stop = (when) => {
          window.tones.push({ type: tone.type, hz: tone.frequency.value, seconds: Math.round((when - at) * 1000) / 1000,
                              gain: window.gain.gain.value });
          stop(when);
        };
        return tone;
      }
      createGain() {
        return (window.gain = super.createGain());
      }
    };
  });
  const page = await openPageWith(watch, '/demo/index.html?dump=1');
  await firstFrame(page);
  const ring = () => page.evaluate(() => { Module.qmPage.bell(); return window.tones.length; });
  assert.equal(await ring(), 0, 'a bell before any key');
  await page.keyboard.press('ShiftLeft');
  assert.equal(await ring(), 1);
  assert.deepEqual(await page.evaluate(() => [window.contexts, window.tones]),
                   [1, [{ type: 'square', hz: 880, seconds: 0.1, gain: Math.fround(6000 / 32767) }]]);
  const muteButton = () => page.$eval('#mute', (b) => [b.textContent, b.getAttribute('aria-pressed')]);
  assert.deepEqual(await muteButton(), ['Sound on', 'false']);
  await page.click('#mute');
  assert.deepEqual(await muteButton(), ['Sound off', 'true']);
  assert.equal(await ring(), 1, 'the bell sounds muted');
  await page.reload();
  await firstFrame(page);
  await page.keyboard.press('ShiftLeft');
  assert.deepEqual(await muteButton(), ['Sound off', 'true']);
  assert.equal(await ring(), 0, 'the bell sounds muted after a reload');
  await page.click('#mute');
  assert.equal(await ring(), 1);
  await page.close();
});

test('the loading screen shows the title and the bytes loaded from the first paint, also at 2 Mbit/s', async (t) => {
  const sizes = Object.fromEntries(['quillmarsh.js', 'quillmarsh.wasm', 'game.pack'].map(
    (f) => [f, fs.statSync(path.join(site, 'demo', f)).size]));
  const kb = (n) => Math.ceil(n / 1024).toLocaleString('en');
  const engineKb = kb(sizes['quillmarsh.js'] + sizes['quillmarsh.wasm']), gameKb = kb(sizes['game.pack']);
  const figures = {};
  for (const [speed, throughput, latency] of [['local', -1, 0], ['2 Mbit/s', 2e6 / 8, 20]]) {
    const page = await openPageWith(async (p) => {
      const cdp = await p.createCDPSession();
      await cdp.send('Network.enable');
      await cdp.send('Network.setCacheDisabled', { cacheDisabled: true });
      await cdp.send('Network.emulateNetworkConditions', { offline: false, latency, downloadThroughput: throughput,
                                                            uploadThroughput: throughput });
      // What the loading screen said, as it changed.
      await p.evaluateOnNewDocument(() => {
        window.said = [];
        const look = () => {
          const p = document.getElementById('progress');
          if (p && window.said[window.said.length - 1] !== p.textContent) window.said.push(p.textContent);
        };
        document.addEventListener('DOMContentLoaded', () => {
          window.loadingAtStart = { shown: !document.getElementById('loading').hidden,
                                    title: document.querySelector('#loading h1').textContent };
          look();
          new MutationObserver(look).observe(document.getElementById('progress'), { childList: true, subtree: true,
                                                                                  characterData: true });
        });
      });
    }, '/demo/index.html?dump=1');
    await firstFrame(page);
    const seen = await page.evaluate(() => ({
      paintMs: performance.getEntriesByName('first-contentful-paint')[0].startTime, atStart: window.loadingAtStart,
      said: window.said, hiddenNow: document.getElementById('loading').hidden,
      firstFrameMs: window.quillmarsh.started + window.quillmarsh.firstFrameMs,
    }));
    assert.deepEqual(seen.atStart, { shown: true, title: kDemoTitle });
    assert.ok(seen.hiddenNow, 'the loading screen stays over the first frame');
    // The last count may come after the first frame.
    await page.waitForFunction((want) => window.said[window.said.length - 1] === want, { timeout: 2000 },
                               'Loading: the engine ' + engineKb + ' of ' + engineKb + ' KB, the game ' + gameKb +
                               ' of ' + gameKb + ' KB');
    if (throughput > 0) assert.ok(seen.said.length > 5, 'too few steps shown: ' + seen.said.join(' / '));
    figures[speed] = { firstPaintMs: seen.paintMs, firstFrameMs: seen.firstFrameMs };
    t.diagnostic('loading at ' + speed + ': first_paint_ms=' + seen.paintMs.toFixed(1) + ' first_frame_ms=' +
                 seen.firstFrameMs.toFixed(1) + ' (from the page\'s start)');
    await page.close();
  }
  fs.writeFileSync(path.join(outputs, 'loading.json'), JSON.stringify(figures, null, 2) + '\n');
});

// What the page says when the engine cannot run, each with what to do.
const engineProblems = [
  { problem: 'is opened as a file',
    shown: () => {
      const dom = run(findChromium(), ['--headless', '--disable-gpu', '--no-sandbox', '--virtual-time-budget=6000',
                                       '--user-data-dir=' + path.join(scratch, 'file-profile'), '--dump-dom',
                                       'file://' + path.join(site, 'demo', 'index.html')]);
      const m = /<div id="message"([^>]*)>([^<]*)<\/div>/.exec(dom);
      return m && !/hidden/.test(m[1]) ? m[2] : '';
    },
    want: /file.*python3 -m http\.server/s },
  { problem: 'lacks its engine\'s code',
    shown: async () => {
      fs.cpSync(path.join(site, 'demo'), path.join(site, 'cut'), { recursive: true });
      fs.rmSync(path.join(site, 'cut', 'quillmarsh.wasm'));
      return messageOf(await openPage('/cut/index.html'));
    },
    want: /quillmarsh\.wasm.*404.*publish the game again with quillmarsh-web/s },
  { problem: 'runs in a browser without WebAssembly SIMD',
    shown: async () => messageOf(await openPageWith((p) => p.evaluateOnNewDocument(() => {
      WebAssembly.validate = () => false;
    }), '/demo/index.html')),
    want: /lacks WebAssembly SIMD.*current/s },
];

async function messageOf(page) {
  await page.waitForFunction(() => window.quillmarsh.error !== null, { timeout: 20000 });
  const text = await page.$eval('#message', (m) => (m.hidden ? '' : m.textContent));
  await page.close();
  return text;
}

for (const c of engineProblems) {
  test('a page that ' + c.problem + ' says so and what to do', async () => {
    assert.match(await c.shown(), c.want);
  });
}

test('when the game ends the page says so, and Play again runs it anew in the same page', async () => {
  fs.copyFileSync(path.join(source, 'tests/demo/walkthrough.keys'), path.join(site, 'walkthrough.keys'));
  const native = nativeRun(path.join(source, 'game'),
                           ['--keys', path.join(source, 'tests/demo/walkthrough.keys'), '--until-ms', '60000'],
                           'again');
  const page = await openPage('/demo/index.html?keys=../walkthrough.keys&until=60000');
  const ending = () => page.$eval('#ended', (e) => (e.hidden ? '' : e.innerText.trim().replace(/\s+/g, ' ')));
  for (const run of [1, 2]) {
    await page.waitForFunction((run) => window.quillmarsh.runs === run, { timeout: 10000 }, run);
    const end = await runEnd(page);
    assert.equal(end.error, null, page.consoleLines.join('\n'));
    assert.ok(end.dump === native, 'run ' + run + ': the state dump differs from the native one');
    assert.equal(await pixelsDifferingFrom(page, '/again.png'), 0, 'run ' + run);
    assert.equal(await ending(), 'The game has ended. Play again');
    if (run === 1) await page.click('#again');
  }
  await page.close();
  // Ended by Esc, and by a fatal error.
  const played = await openPage('/demo/index.html');
  await firstFrame(played);
  await pause(500);
  await hold(played, 'Escape', 300);
  await played.waitForFunction(() => window.quillmarsh.exitCode === 0, { timeout: 10000 });
  assert.equal(await played.$eval('#ended', (e) => (e.hidden ? '' : e.querySelector('p').textContent)),
               'The game has ended.');
  await played.click('#again');
  await played.waitForFunction(() => window.quillmarsh.runs === 2 && window.quillmarsh.exitCode === null);
  assert.ok(await played.$eval('#ended', (e) => e.hidden), 'the end stays shown');
  await pause(500);
  await hold(played, 'Escape', 300);
  await played.waitForFunction(() => window.quillmarsh.exitCode === 0, { timeout: 10000 });
  await played.close();
  const game = gameCopy('stops');
  fs.rmSync(path.join(game, 'font', 'type02.bmp'));
  publish(game, 'stops', 'Stops');
  const broken = await openPage('/stops/index.html');
  await runEnd(broken);
  assert.match(await broken.$eval('#ended', (e) => (e.hidden ? '' : e.textContent)), /stopped.*Play again/s);
  await broken.close();
});

// The page's saved states, as the window's: Shift+F1 saves into slot 1, F1
// loads it; the Download save button hands over the state written last.
async function catchDownloads(page) {
  await page.evaluate(() => {
    window.downloads = [];
    HTMLAnchorElement.prototype.click = function () { window.downloads.push({ name: this.download, href: this.href }); };
  });
}
async function downloadedSave(page, count) {
  await page.click('#download-save');
  await page.waitForFunction((n) => window.downloads.length === n, { timeout: 10000 }, count);
  const saved = await page.evaluate(async (n) => {
    const d = window.downloads[n - 1];
    return { name: d.name, bytes: Array.from(new Uint8Array(await (await fetch(d.href)).arrayBuffer())) };
  }, count);
  return { name: saved.name, bytes: Buffer.from(saved.bytes) };
}
async function notice(page, text) {
  try {
    await page.waitForFunction((t) => window.quillmarsh.notices.includes(t), { timeout: 10000 }, text);
  } catch (e) {
    const told = await page.evaluate(() => window.quillmarsh.notices);
    throw new Error('not told "' + text + '" but ' + JSON.stringify(told) + '\n' + page.consoleLines.join('\n'));
  }
  return page.$eval('#message', (m) => (m.hidden ? '' : m.textContent));
}
async function walkIntoTheRoad(page) {
  await page.waitForFunction(() => window.quillmarsh.firstFrameMs !== null, { timeout: 60000 });
  await pause(1500);                     // the title screen, then the opening text box
  await hold(page, 'ArrowDown', 1500);   // scrolled to its end
  await page.keyboard.press('Control');  // closed
  await pause(300);
  await hold(page, 'ArrowRight', 1500);
}
const ashX = (dump) => JSON.parse(dump).state.actors[0].tileX;

test('a state saved in a slot of the page loads again there, and replays natively from its download', async () => {
  publish(path.join(source, 'game'), 'saves', kDemoTitle);
  // Recorded: a save, more walking, the end.
  const page = await openPage('/saves/index.html?dump=1&record=1');
  await walkIntoTheRoad(page);
  await catchDownloads(page);
  await page.keyboard.down('Shift');
  await page.keyboard.press('F1');
  await page.keyboard.up('Shift');
  assert.equal(await notice(page, 'saved into slot 1'), 'saved into slot 1');
  const slot = await downloadedSave(page, 1);
  assert.equal(slot.name, 'quillmarsh-slot1.qmstate');
  await hold(page, 'ArrowRight', 1500);
  await hold(page, 'Escape', 300);
  const end = await runEnd(page);
  assert.equal(end.error, null, page.consoleLines.join('\n'));
  const recording = await page.evaluate(() => window.quillmarsh.recording);
  fs.writeFileSync(path.join(site, 'saves.keys'), recording);
  fs.writeFileSync(path.join(site, 'slot1.qmstate'), slot.bytes);
  // The unbroken run, and the run from the page's state on the rest of its keys.
  const keys = ['--keys', path.join(site, 'saves.keys')];
  const unbroken = nativeRun(path.join(source, 'game'), keys, 'saves-unbroken');
  assert.ok(end.dump === unbroken, 'the recorded run replays natively to another state');
  const resumed = nativeRun(path.join(source, 'game'), [...keys, '--load-state', path.join(site, 'slot1.qmstate')],
                            'saves-resumed');
  assert.ok(resumed === unbroken, 'the page\'s saved state goes on natively to another state');
  await page.close();

  // The slot is kept by the browser: a new visit loads it with F1, and Ash
  // stands where the state has him.
  const saved = ashX(nativeRun(path.join(source, 'game'),
                               ['--load-state', path.join(site, 'slot1.qmstate'), '--until-ms', '0'], 'slot1'));
  const again = await openPage('/saves/index.html?dump=1');
  await walkIntoTheRoad(again);
  await hold(again, 'ArrowRight', 1500);
  await again.keyboard.press('F1');
  assert.equal(await notice(again, 'loaded slot 1'), 'loaded slot 1');
  await hold(again, 'Escape', 300);
  const loaded = await runEnd(again);
  assert.equal(loaded.error, null, again.consoleLines.join('\n'));
  assert.equal(ashX(loaded.dump), saved);
  assert.ok(ashX(unbroken) > saved, 'Ash did not walk on after the save');
  await again.close();
});

test('the end screen\'s Continue goes on from the run\'s last state; a save file is loaded from a file, a hostile one refused',
     async () => {
  publish(path.join(source, 'game'), 'goon', kDemoTitle);
  const page = await openPage('/goon/index.html?dump=1');
  await walkIntoTheRoad(page);
  await hold(page, 'Escape', 300);
  const first = await runEnd(page);
  const continueShown = await page.$eval('#continue', (b) => !b.hidden);
  assert.ok(continueShown, 'no Continue on the end screen');
  await catchDownloads(page);
  const last = await downloadedSave(page, 1);
  assert.equal(last.name, 'quillmarsh-continue.qmstate');
  await page.click('#continue');
  await page.waitForFunction(() => window.quillmarsh.runs === 2 && window.quillmarsh.exitCode === null);
  await pause(500);
  await hold(page, 'Escape', 300);
  const second = await runEnd(page);
  assert.equal(second.error, null, page.consoleLines.join('\n'));
  // Continued, not begun anew: Ash is where the first run left him, later.
  assert.equal(ashX(second.dump), ashX(first.dump));
  assert.ok(JSON.parse(second.dump).frames > JSON.parse(first.dump).frames);

  // A native save, loaded from a file into the running game.
  const nativeState = path.join(scratch, 'native.qmstate');
  run(path.join(buildDir, 'quillmarsh'), ['--headless', '--game-dir', path.join(source, 'game'), '--keys',
      path.join(source, 'tests/demo/walkthrough.keys'), '--until-ms', '20000', '--save-state', nativeState]);
  await page.click('#again');
  await page.waitForFunction(() => window.quillmarsh.runs === 3 && window.quillmarsh.exitCode === null);
  await pause(500);
  const [chooser] = await Promise.all([page.waitForFileChooser(), page.click('#load-save')]);
  await chooser.accept([nativeState]);
  assert.equal(await notice(page, 'loaded the file'), 'loaded the file');
  const nativeAsh = ashX(nativeRun(path.join(source, 'game'), ['--load-state', nativeState, '--until-ms', '0'],
                                   'native-state'));
  // A hostile one: the page says why and the game goes on.
  const hostile = path.join(scratch, 'hostile.qmstate');
  fs.writeFileSync(hostile, Buffer.concat([slotHeader(last.bytes), Buffer.alloc(64, 0xff)]));
  const [chooser2] = await Promise.all([page.waitForFileChooser(), page.click('#load-save')]);
  await chooser2.accept([hostile]);
  const refused = await notice(page, 'could not load (see the terminal) the file');
  assert.match(refused, /^could not load the file: quillmarsh: .+/);
  assert.equal(await page.evaluate(() => window.quillmarsh.exitCode), null);
  await hold(page, 'Escape', 300);
  const third = await runEnd(page);
  assert.equal(third.error, null, page.consoleLines.join('\n'));
  // Ash stands where the native state has him, not where the new run began.
  assert.equal(ashX(third.dump), nativeAsh);
  assert.notEqual(ashX(first.dump), nativeAsh);
  await page.close();
});

// The first bytes of a saved state (its format's mark), so that a damaged
// file is read past its start.
function slotHeader(bytes) { return bytes.subarray(0, 16); }
