// bench/run web: the browser build in headless chromium from a local server.
//   web_replay_tutorial_drawn_x_real_time  the tutorial run through the runner URL with every
//                                          frame drawn: game time (16 ms a frame) over real time
//   web_load_s                             navigation to the end of the title's first frame
//   web_bytes                              what the page downloads
import fs from 'node:fs';
import http from 'node:http';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import { chromium } from 'playwright-core';

const here = path.dirname(fileURLToPath(import.meta.url));
const fixtures = path.resolve(here, '..');
const site = process.env.WEB_BUILD_DIR;
const types = { '.html': 'text/html', '.js': 'text/javascript', '.wasm': 'application/wasm' };
const kFrameMs = 16;

const server = http.createServer((request, response) => {
  const relative = decodeURIComponent(new URL(request.url, 'http://localhost').pathname);
  const file = relative.startsWith('/fixtures/') ? path.join(fixtures, relative.slice(10))
                                                  : path.join(site, relative);
  if (!fs.existsSync(file) || !fs.statSync(file).isFile()) { response.writeHead(404); response.end(); return; }
  response.writeHead(200, { 'Content-Type': types[path.extname(file)] || 'application/octet-stream' });
  fs.createReadStream(file).pipe(response);
});
await new Promise((resolve) => server.listen(0, '127.0.0.1', resolve));
const base = `http://127.0.0.1:${server.address().port}/`;
const browser = await chromium.launch({ executablePath: process.env.CHROMIUM || '/usr/bin/chromium',
                                        args: ['--no-sandbox', '--mute-audio'] });

async function runnerPage(query) {
  const page = await browser.newPage();
  await page.goto(base + 'index.html?' + query);
  await page.waitForFunction(() => document.title === 'done' || document.title === 'error', null, { timeout: 900000 });
  const result = await page.evaluate(() => ({
    state: document.getElementById('state').textContent,
    runMs: Number(document.body.dataset.runMs),
    doneAt: Number(document.body.dataset.doneAt),
  }));
  await page.close();
  if (JSON.parse(result.state).error) throw new Error(result.state);
  return result;
}

const lines = fs.readFileSync(path.join(fixtures, 'content_maps', 'tutorial_run.txt'), 'utf8').split('\n');
const frames = lines.reduce((sum, line) => sum + (Number(line.replace(/#.*/, '').trim().split(/\s+/)[0]) || 0), 0);
const replay = await runnerPage(`headless=1&draw-every-frame=1&input=fixtures/content_maps/tutorial_run.txt&seed=1&frames=${frames}`);
console.log(`web_replay_tutorial_drawn_x_real_time ${(frames * kFrameMs / replay.runMs).toFixed(1)}`);

const loads = [];
for (let i = 0; i < 3; ++i) loads.push((await runnerPage('headless=1&frames=1')).doneAt / 1000);
loads.sort((a, b) => a - b);
console.log(`web_load_s ${loads[1].toFixed(2)}`);

const bytes = ['index.html', 'engine.js', 'engine.wasm', 'engine.data']
  .reduce((sum, name) => sum + fs.statSync(path.join(site, name)).size, 0);
console.log(`web_bytes ${bytes}`);
await browser.close();
server.close();
