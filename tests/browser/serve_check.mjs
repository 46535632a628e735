// The live page as an author meets it: `scenario serve` on a copy of the
// built-in documents, the page open in headless Chromium, the documents
// edited as an editor saves them. Checks that the page shows the scenario;
// that a copied signal row appears as a new finding within 2 s without a
// reload, the profile's range, the place on the screen and the open tooltip
// kept; that the fix, saved by writing another file and renaming it over
// the document, makes it go; that a document that cannot be read is shown
// and recovered from; that the server refuses a foreign Host and answers
// nothing but its own paths; and that it ends on SIGTERM with status 0 and
// no file left. Screenshots go to the folder given.
//
//   node serve_check.mjs SCENARIO_TOOL SCREENSHOT_FOLDER CHROMIUM
import { chromium } from 'playwright-core';
import { execFileSync, spawn } from 'node:child_process';
import fs from 'node:fs';
import http from 'node:http';
import os from 'node:os';
import path from 'node:path';

const [tool, shots, browserPath] = process.argv.slice(2);
fs.mkdirSync(shots, { recursive: true });
const work = fs.mkdtempSync(path.join(os.tmpdir(), 'serve-browser-'));

let failures = 0;
function check(ok, what) {
  console.log(`${ok ? 'ok  ' : 'FAIL'} ${what}`);
  if (!ok) failures++;
}
const sleep = (ms) => new Promise((r) => setTimeout(r, ms));

execFileSync(tool, ['new', 'D'], { cwd: work });
const linePath = path.join(work, 'D/Vardelia_linea.txt');
const trainPath = path.join(work, 'D/Vardelia_Corvessa-.txt');
const train = fs.readFileSync(trainPath, 'latin1');
const signalRow = train.split('\r\n').find((l) => l.startsWith('segnale,    1050'));
// The copy, and a station's name that would run as markup if it were taken
// for it on its way through the server and into the page.
const hostile = 'Roma <img src=x onerror="window.__pwned=1"> Ostiense';
const withCopy = train.replace(signalRow + '\r\n', signalRow + '\r\n' + signalRow + '\r\n')
  .replace('Roma Ostiense', hostile);
const copyLine = train.split('\r\n').indexOf(signalRow) + 2;
const filesBefore = fs.readdirSync(work, { recursive: true }).sort().join(' ');

// --- The server, and its first line.
const server = spawn(tool, ['serve', 'D/Vardelia_linea.txt', 'D/Vardelia_Corvessa-.txt'],
  { cwd: work, stdio: ['ignore', 'pipe', 'pipe'] });
let stderr = '';
server.stderr.on('data', (d) => { stderr += d; });
const ended = new Promise((resolve) => server.on('exit', (code, signal) => resolve({ code, signal })));
const firstLine = await new Promise((resolve, reject) => {
  let out = '';
  server.stdout.on('data', (d) => {
    out += d;
    if (out.includes('\n')) resolve(out.slice(0, out.indexOf('\n')));
  });
  setTimeout(() => reject(new Error(`no first line in 10 s; stderr: ${stderr}`)), 10000);
});
const m = /^serving http:\/\/127\.0\.0\.1:(\d+)(\/[0-9a-f]{32}\/)$/.exec(firstLine);
check(m !== null, `first line ${JSON.stringify(firstLine)}`);
if (!m) process.exit(1);
const port = +m[1];
const origin = `http://127.0.0.1:${port}`;
const home = m[2];  // the page's path, with the run's token

// --- The protocol, as a browser or another program could speak it.
function ask(method, pathName, headers = {}) {
  return new Promise((resolve, reject) => {
    const req = http.request({ host: '127.0.0.1', port, method, path: pathName, headers,
                               agent: false }, (res) => {
      let body = '';
      res.setEncoding('utf8');
      res.on('data', (d) => { body += d; });
      res.on('end', () => resolve({ status: res.statusCode, headers: res.headers, body }));
    });
    req.on('error', reject);
    req.end();
  });
}
{
  const page = await ask('GET', home);
  check(page.status === 200 && page.headers['content-type'].startsWith('text/html') &&
        page.body.includes('data-dal-vivo='), `GET / is the live page (${page.status})`);
  check(/default-src 'none'/.test(page.headers['content-security-policy'] || ''),
        'the page may fetch nothing but its own events');
  check((await ask('GET', home, { Host: `localhost:${port}` })).status === 200, 'Host localhost:PORT is served');
  for (const host of [`evil.example:${port}`, 'evil.example', `127.0.0.1:${port + 1}`, `127.0.0.1`]) {
    const r = await ask('GET', home, { Host: host });
    check(r.status === 403 && !r.body.includes('<html'), `Host ${host} refused (${r.status})`);
  }
  check((await ask('GET', home + 'events', { Origin: 'http://evil.example' })).status === 403,
        'events for a page of another origin refused');
  // What a page of another site sends with a "no-cors" fetch: no Origin.
  check((await ask('GET', home + 'events', { 'Sec-Fetch-Site': 'cross-site' })).status === 403,
        'events for a page of another site refused');
  for (const p of ['/', '/events', home + 'index.html', '/D/Vardelia_linea.txt',
                   home + '../D/Vardelia_linea.txt', home + 'events/x', '//',
                   home.replace(/[0-9a-f]\/$/, (c) => (c[0] === '0' ? '1' : '0') + '/')]) {
    const r = await ask('GET', p);
    check(r.status === 404 && !r.body.includes('stazione'), `GET ${p} not found (${r.status})`);
  }
  for (const [method, p] of [['POST', home], ['PUT', home + 'events'], ['DELETE', home], ['OPTIONS', home]]) {
    const r = await ask(method, p);
    check(r.status === 405 && r.headers.allow === 'GET, HEAD', `${method} ${p} not allowed (${r.status})`);
  }
}

// --- The page in the browser.
const browser = await chromium.launch({
  executablePath: browserPath,
  args: ['--no-sandbox', '--disable-gpu', '--disable-quic', '--no-first-run',
         '--disable-background-networking', '--disable-component-update', '--disable-sync'],
});
const context = await browser.newContext({ viewport: { width: 1300, height: 1000 } });
const fetched = [];
await context.route('**/*', (route) => {
  const url = route.request().url();
  if (url.startsWith(origin + '/')) return route.continue();
  fetched.push(url);
  return route.abort();
});
const page = await context.newPage();
const errors = [];
page.on('pageerror', (e) => errors.push(String(e)));
page.on('console', (msg) => { if (msg.type() === 'error') errors.push(msg.text()); });
let loads = 0;
page.on('load', () => { loads++; });
await page.goto(origin + home);
const settle = () => page.evaluate(() => new Promise((r) =>
  requestAnimationFrame(() => requestAnimationFrame(r))));
await settle();
const range = () => page.evaluate(() => {
  const p = document.getElementById('profilo');
  return { da: +p.getAttribute('data-da'), a: +p.getAttribute('data-a'),
           text: document.getElementById('intervallo').textContent };
});
const errorsListed = () => page.$$eval('ul.reperti li.errore', (els) => els.map((e) => e.textContent));
// Waits for `test` to hold in the page; the milliseconds it took, or -1.
async function within(ms, test) {
  const start = Date.now();
  while (Date.now() - start < ms) {
    if (await page.evaluate(test)) return Date.now() - start;
    await sleep(25);
  }
  return -1;
}

check(await page.$$eval('#segni use[href="#p-sig"]', (e) => e.length) === 179, 'the page shows the 179 signals');
check((await errorsListed()).length === 0, 'and no error');
await page.waitForFunction(() => document.querySelector('.stato-vivo') !== null);
check(await page.evaluate(() => window.EventSource !== undefined && document.getElementById('guasto').hidden),
      'the live status is shown, no problem');

// Zoom in, and leave a tooltip open on the plan's first station.
await page.$eval('#profilo', (p) => p.scrollIntoView({ block: 'center' }));
const box = await (await page.$('#profilo')).boundingBox();
await page.mouse.move(box.x + box.width * 0.3, box.y + box.height * 0.5);
for (let i = 0; i < 4; i++) await page.mouse.wheel(0, -400);
await settle();
const zoomed = await range();
check(zoomed.a - zoomed.da < 100000, `zoomed in: ${zoomed.text}`);
const station = await page.$('#pianta circle.staz[data-m="-500"]');
await station.scrollIntoViewIfNeeded();
const sbox = await station.boundingBox();
await page.mouse.move(sbox.x + sbox.width / 2, sbox.y + sbox.height / 2);
await settle();
const tipBefore = await page.$eval('#tip', (t) => (t.hidden ? '' : t.textContent));
check(tipBefore.includes('Roma Termini'), `tooltip open: ${JSON.stringify(tipBefore.slice(0, 60))}`);
const stationTop = sbox.y;
await page.evaluate(() => { window.__same_page = true; });

// --- A copied signal row, written in place.
fs.writeFileSync(trainPath, withCopy, 'latin1');
const appeared = await within(2000, () =>
  [...document.querySelectorAll('ul.reperti li.errore')].some((li) => li.textContent.includes('signal on a cell already taken')));
check(appeared >= 0, `the copied row's finding appears without a reload within 2 s (${appeared} ms)`);
await settle();
const listed = await errorsListed();
check(listed.length === 1 && listed[0].includes(`Vardelia_Corvessa-.txt:${copyLine}:13`) &&
      listed[0].startsWith('new'), `listed at its place and marked new: ${JSON.stringify(listed)}`);
const marked = await page.$$eval('ul.reperti li.nuovo', (els) => els.map((e) => e.textContent));
// The error, and whatever notes the copied row brings with it; not the
// warning that was there before.
check(marked.length >= 1 && marked[0].includes('signal on a cell already taken') &&
      marked.every((t) => t.includes(`Vardelia_Corvessa-.txt:${copyLine}:`)) &&
      await page.$$eval('ul.reperti li.avviso', (els) => els.length === 1 && !els[0].classList.contains('nuovo')),
      `only the new findings are marked: ${JSON.stringify(marked)}`);
check(await page.evaluate(() => window.__same_page === true) && loads === 1, 'the page was not reloaded');
const after = await range();
check(after.da === zoomed.da && after.a === zoomed.a, `the profile's range kept: ${after.text}`);
const tipAfter = await page.$eval('#tip', (t) => (t.hidden ? '' : t.textContent));
check(tipAfter === tipBefore, 'the tooltip stays open');
const stationNow = await (await page.$('#pianta circle.staz[data-m="-500"]')).boundingBox();
check(Math.abs(stationNow.y - stationTop) < 2, `the plan stays where it was on the screen (${stationTop} -> ${stationNow.y})`);
check(await page.$$eval('#segni use[href="#p-rep"]', (e) => e.length) === 1, 'the finding marked on the profile');
check(await page.evaluate(() => window.__pwned === undefined && document.images.length === 0) &&
      await page.$$eval('#segni [data-tip]', (els, h) => els.some((e) => e.getAttribute('data-tip').includes(h)), hostile),
      'a name from the documents stays text through an update');
await page.screenshot({ path: path.join(shots, 'serve_new_finding.png'), fullPage: true });

// --- The fix, saved as editors save: another file, renamed over the document.
fs.writeFileSync(trainPath + '.swp', train, 'latin1');
fs.renameSync(trainPath + '.swp', trainPath);
const gone = await within(2000, () => document.querySelectorAll('ul.reperti li.errore').length === 0);
check(gone >= 0, `the fix saved by rename makes it go within 2 s (${gone} ms)`);
const fixed = await range();
check(fixed.da === zoomed.da && fixed.a === zoomed.a, 'the range still kept');

// --- A document that cannot be read, then can again.
fs.renameSync(linePath, linePath + '.away');
const shown = await within(2000, () => {
  const g = document.getElementById('guasto');
  return !g.hidden && g.textContent.includes('Vardelia_linea.txt');
});
check(shown >= 0, `a document that cannot be read is shown (${shown} ms): ${
  JSON.stringify(await page.$eval('#guasto', (g) => g.textContent))}`);
check(await page.$$eval('#segni use[href="#p-sig"]', (e) => e.length) === 179, 'the last page stays');
await page.screenshot({ path: path.join(shots, 'serve_unreadable.png') });
fs.renameSync(linePath + '.away', linePath);
const back = await within(2000, () => document.getElementById('guasto').hidden);
check(back >= 0, `and recovered from (${back} ms)`);

check(errors.length === 0, `no script error ${errors.join('; ')}`);
check(fetched.length === 0, `nothing fetched but the server's own ${fetched.join(' ')}`);
await browser.close();

// --- Stopped by SIGTERM: status 0, nothing left behind.
server.kill('SIGTERM');
const end = await Promise.race([ended, sleep(5000).then(() => null)]);
check(end !== null && end.code === 0, `ends on SIGTERM with status 0 (${JSON.stringify(end)})`);
if (end === null) server.kill('SIGKILL');
check(/stopped\n$/.test(stderr), `says it stopped: ${JSON.stringify(stderr.slice(-80))}`);
const rebuilt = stderr.indexOf('scenario: the documents changed: built again\n');
check(rebuilt > 0 && stderr.indexOf(`\nD/Vardelia_Corvessa-.txt:${copyLine}:13: error: signal on a cell already taken`) > rebuilt,
      `the terminal shows the findings of each build: ${JSON.stringify(stderr.slice(0, 400))}`);
const filesAfter = fs.readdirSync(work, { recursive: true }).sort().join(' ');
check(filesAfter === filesBefore, 'no file left, none changed in name');
check(fs.readFileSync(trainPath, 'latin1') === train, 'the documents are as the test left them');

fs.rmSync(work, { recursive: true, force: true });
console.log(failures === 0 ? 'serve_browser: all checks passed' : `serve_browser: ${failures} checks failed`);
process.exit(failures === 0 ? 0 : 1);
