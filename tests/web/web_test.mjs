// The browser build in Debian's chromium, headless, loaded from a local server that the tests
// start and stop: the runner URL must give the native runner's state and frame exactly, and
// a player's keys must reach the game and a save must outlive a reload.
// Run by scripts/web_check.sh (which builds the page and the native reference first):
//   node --test tests/web/web_test.mjs   with WEB_BUILD_DIR, NATIVE_ENGINE and PACK_DIR set.
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { spawnSync } from 'node:child_process';
import fs from 'node:fs';
import http from 'node:http';
import os from 'node:os';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import { chromium } from 'playwright-core';

const here = path.dirname(fileURLToPath(import.meta.url));
const repo = path.resolve(here, '..', '..');
const site = process.env.WEB_BUILD_DIR;
const nativeEngine = process.env.NATIVE_ENGINE;
const packDir = process.env.PACK_DIR;
const fixtures = path.join(repo, 'tests');
const types = { '.html': 'text/html', '.js': 'text/javascript', '.wasm': 'application/wasm',
                '.data': 'application/octet-stream', '.txt': 'text/plain' };

let server;
let base;
let browser;

// The page's folder, and the repository's tests/ under /fixtures/ for the input scripts.
function serve(request, response) {
  const url = new URL(request.url, 'http://localhost');
  const relative = decodeURIComponent(url.pathname);
  const file = relative.startsWith('/fixtures/')
    ? path.join(fixtures, relative.slice('/fixtures/'.length))
    : path.join(site, relative === '/' ? 'index.html' : relative);
  const inside = file.startsWith(site + path.sep) || file.startsWith(fixtures + path.sep);
  if (!inside || !fs.existsSync(file) || !fs.statSync(file).isFile()) {
    response.writeHead(404);
    response.end('not found');
    return;
  }
  response.writeHead(200, { 'Content-Type': types[path.extname(file)] || 'application/octet-stream' });
  fs.createReadStream(file).pipe(response);
}

before(async () => {
  for (const [name, value] of Object.entries({ WEB_BUILD_DIR: site, NATIVE_ENGINE: nativeEngine, PACK_DIR: packDir })) {
    assert.ok(value && fs.existsSync(value), `${name} must name the ${name === 'PACK_DIR' ? 'pack' : 'build'}`);
  }
  server = http.createServer(serve);
  await new Promise((resolve) => server.listen(0, '127.0.0.1', resolve));
  base = `http://127.0.0.1:${server.address().port}/`;
  browser = await chromium.launch({
    executablePath: process.env.CHROMIUM || '/usr/bin/chromium',
    args: ['--no-sandbox', '--autoplay-policy=no-user-gesture-required', '--mute-audio'],
  });
});

after(async () => {
  if (browser) await browser.close();
  if (server) await new Promise((resolve) => server.close(resolve));
});

// The native runner on a copy of the same pack (a run writes the player's files into its root).
function nativeRun(input, seed, frames) {
  const scratch = fs.mkdtempSync(path.join(os.tmpdir(), 'web-native-'));
  fs.cpSync(packDir, path.join(scratch, 'pack'), { recursive: true });
  const run = spawnSync(nativeEngine, ['--headless', '--root', path.join(scratch, 'pack'),
    '--input', input, '--seed', String(seed), '--frames', String(frames),
    '--dump-state', path.join(scratch, 'state.json'), '--dump-frame', path.join(scratch, 'frame.png')],
    { env: { ...process.env, SDL_AUDIODRIVER: 'dummy' }, encoding: 'utf8' });
  assert.equal(run.status, 0, `the native runner failed: ${run.stderr}`);
  const result = {
    state: JSON.parse(fs.readFileSync(path.join(scratch, 'state.json'), 'utf8')),
    frame: fs.readFileSync(path.join(scratch, 'frame.png')),
  };
  fs.rmSync(scratch, { recursive: true, force: true });
  return result;
}

async function pageRun(query, timeout = 240000) {
  const page = await browser.newPage();
  await page.goto(base + 'index.html?' + query);
  await page.waitForFunction(() => document.getElementById('state').textContent !== '', null, { timeout });
  const state = await page.$eval('#state', (e) => e.textContent);
  const frame = await page.$eval('#frame', (e) => e.getAttribute('src'));
  await page.close();
  return { state: JSON.parse(state), frame };
}

// The first difference between two dumps, by the path of the field.
function firstDifference(a, b, where = '') {
  if (typeof a !== typeof b || Array.isArray(a) !== Array.isArray(b) || (a === null) !== (b === null)) {
    return `${where || '(top)'}: ${JSON.stringify(a)} in the page, ${JSON.stringify(b)} natively`;
  }
  if (a === null || typeof a !== 'object') {
    return a === b ? null : `${where}: ${JSON.stringify(a)} in the page, ${JSON.stringify(b)} natively`;
  }
  const keys = new Set([...Object.keys(a), ...Object.keys(b)]);
  for (const key of keys) {
    if (!(key in a) || !(key in b)) return `${where}.${key}: only ${key in a ? 'in the page' : 'natively'}`;
    const found = firstDifference(a[key], b[key], `${where}.${key}`);
    if (found) return found;
  }
  return null;
}

// The first differing pixel of two PNGs, decoded by the browser itself.
async function firstPixelDifference(pageUrl, nativePng) {
  const page = await browser.newPage();
  const nativeUrl = 'data:image/png;base64,' + nativePng.toString('base64');
  const found = await page.evaluate(async ([one, two]) => {
    const pixels = async (src) => {
      const image = new Image();
      image.src = src;
      await image.decode();
      const canvas = new OffscreenCanvas(image.width, image.height);
      const context = canvas.getContext('2d');
      context.drawImage(image, 0, 0);
      return { width: image.width, height: image.height, data: context.getImageData(0, 0, image.width, image.height).data };
    };
    const a = await pixels(one);
    const b = await pixels(two);
    if (a.width !== b.width || a.height !== b.height) return `sizes ${a.width}x${a.height} and ${b.width}x${b.height}`;
    for (let i = 0; i < a.data.length; i += 4) {
      for (let c = 0; c < 4; ++c) {
        if (a.data[i + c] !== b.data[i + c]) {
          const p = i / 4;
          return `pixel (${p % a.width}, ${Math.floor(p / a.width)}): page ${a.data.slice(i, i + 4)}, native ${b.data.slice(i, i + 4)}`;
        }
      }
    }
    return null;
  }, [pageUrl, nativeUrl]);
  await page.close();
  return found;
}

test('the runner URL plays the tutorial run as the native runner does', async () => {
  const frames = 700;  // through the title and the opening into the first room
  const input = path.join(fixtures, 'content_maps', 'tutorial_run.txt');
  const native = nativeRun(input, 7, frames);
  const web = await pageRun(`headless=1&input=fixtures/content_maps/tutorial_run.txt&seed=7&frames=${frames}`);
  assert.equal(firstDifference(web.state, native.state), null);
  const pixels = await firstPixelDifference(web.frame, native.frame);
  assert.equal(pixels, null);
});

test('the runner URL answers a bad request with an error', async () => {
  const cases = [
    ['headless=1&input=fixtures/no_such_script.txt&frames=10', /cannot read the input script/],
    ['headless=1&frames=99999999999', /frames must be a whole number/],
    ['headless=1&frames=-5', /frames must be a whole number/],
    ['headless=1&frames=10&seed=seven', /seed must be a whole number/],
    ['headless=1', /frames is required/],
  ];
  for (const [query, expected] of cases) {
    const page = await browser.newPage();
    await page.goto(base + 'index.html?' + query);
    await page.waitForFunction(() => document.getElementById('state').textContent !== '', null, { timeout: 60000 });
    const state = JSON.parse(await page.$eval('#state', (e) => e.textContent));
    assert.match(state.error || '', expected, query);
    await page.close();
  }
});

// The game as it is played: its state between two frames, as the runner would dump it.
async function gameState(page) {
  return page.evaluate(() => {
    try { return JSON.parse(window.Module.ccall('WebStateDump', 'string', [], [])); } catch (e) { return null; }
  });
}

async function waitForState(page, accept, what, timeout = 60000) {
  const deadline = Date.now() + timeout;
  let state = null;
  while (Date.now() < deadline) {
    state = await gameState(page);
    if (state && accept(state)) return state;
    await page.waitForTimeout(100);
  }
  assert.fail(`${what}: still ${state ? JSON.stringify({ frame: state.frame, scene: state.scene, title: state.title }) : 'no state'}`);
}

// Held long enough for a frame to read it, as a player's press is.
async function press(page, key, waitMs = 250) {
  await page.keyboard.down(key);
  await page.waitForTimeout(80);
  await page.keyboard.up(key);
  await page.waitForTimeout(waitMs);
}

test('keys start a new game, and the configuration saved survives a reload', async () => {
  const context = await browser.newContext();  // storage of its own, empty
  const page = await context.newPage();
  await page.goto(base + 'index.html');
  await page.click('#canvas');
  // The title's menu: the slots, then 設定 and ゲーム終了.
  const atTitle = await waitForState(page, (s) => s.scene === 0 && s.title.titleState === 0 && s.frame > 150,
                                     'the title never took input');
  const volume = atTitle.settings.musicVolume;
  // Open the configuration (Up from the first row wraps to the last: ゲーム終了, then 設定).
  await press(page, 'ArrowUp', 400);
  await press(page, 'ArrowUp', 400);
  await press(page, 'z', 600);
  await waitForState(page, (s) => s.title.titleState === 4, 'the configuration did not open');
  await press(page, 'ArrowDown', 400);  // music volume
  await press(page, 'z', 300);          // one step up
  await waitForState(page, (s) => s.settings.musicVolume !== volume, 'the volume did not change');
  await press(page, 'ArrowUp', 400);    // to the first row, then up to 設定保存 (the last)
  await press(page, 'ArrowUp', 400);
  await press(page, 'z', 800);
  const saved = await waitForState(page, (s) => s.title.titleState === 0, 'the configuration did not close');
  // The write reached the browser's storage: a reload starts from it.
  await page.waitForTimeout(500);
  await page.reload();
  await page.click('#canvas');
  const reloaded = await waitForState(page, (s) => s.scene === 0 && s.frame > 10, 'the reloaded game did not start');
  assert.equal(reloaded.settings.musicVolume, saved.settings.musicVolume);
  // A new game: 最初から始める in the slot window, then through the opening to the first room.
  await waitForState(page, (s) => s.title.titleState === 0 && s.frame > 150, 'the title never took input');
  await press(page, 'z', 500);
  await press(page, 'ArrowDown', 400);
  await press(page, 'z', 1000);
  const playing = await (async () => {
    for (let i = 0; i < 12; ++i) {
      const state = await gameState(page);
      if (state && state.scene === 1) return state;
      await press(page, 'z', 1500);
    }
    return gameState(page);
  })();
  assert.equal(playing.scene, 1, 'the new game did not start');
  assert.equal(playing.map.name, 'Practice_1-1');
  await context.close();
});
