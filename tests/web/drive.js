// Plays the web page in Debian's headless Chromium and writes what it did to a folder:
//   node drive.js JOB.json
// JOB: { "visits": [{ "url": ..., "out": DIR, "files": [record and screenshot names] }, ...],
//        "profile": DIR, "timeoutSeconds": N }
// A visit with "holdAt": TEXT stops the game's frames the moment it logs a line with TEXT (inside
// that frame), writes the storage through as it then stands, and leaves: the next visit is a reload
// at that moment. Its exit code is "held".
// Visits run one after another in one browser and one profile, so a later visit is a reload that
// finds what the earlier one kept in IndexedDB. Each visit's folder gets the named records and
// screenshots, console.txt (every console line), percents.json (the download overlay's figures seen
// while the page ran), storage.json (the files kept under /storage) and result.json (exit code,
// time to the first frame, bytes received before it).
'use strict';
const fs = require('fs');
const path = require('path');
const puppeteer = require('puppeteer-core');

const job = JSON.parse(fs.readFileSync(process.argv[2], 'utf8'));
const args = ['--headless', '--disable-gpu', '--disable-quic', '--no-first-run', '--disable-background-networking',
              '--disable-component-update', '--disable-sync', '--mute-audio', '--autoplay-policy=no-user-gesture-required',
              '--user-data-dir=' + job.profile, '--window-size=1280,720'];
if (process.getuid && process.getuid() === 0) args.push('--no-sandbox');

async function visit(browser, v) {
  fs.mkdirSync(v.out, { recursive: true });
  const page = await browser.newPage();
  await page.setViewport({ width: v.width || 1280, height: v.height || 720 });
  const consoleLines = [];
  page.on('console', (m) => consoleLines.push(m.text()));
  page.on('pageerror', (e) => consoleLines.push('pageerror: ' + e.message));
  let received = 0, receivedBeforeFirstFrame = null;
  const client = await page.target().createCDPSession();
  await client.send('Network.enable');
  client.on('Network.loadingFinished', (e) => { received += e.encodedDataLength; });
  // A small quota for the page's origin: its IndexedDB fills up as a full device would.
  if (v.quotaBytes) {
    await client.send('Storage.overrideQuotaForOrigin', { origin: new URL(v.url).origin, quotaSize: v.quotaBytes });
  }
  if (v.holdAt) {
    await page.evaluateOnNewDocument((text) => {
      const log = console.log;
      console.log = function (line) {
        if (String(line).includes(text) && window.Module && Module.pauseMainLoop && !window.florimoHeld) {
          Module.pauseMainLoop();
          window.florimoHeld = true;
        }
        return log.apply(console, arguments);
      };
    }, v.holdAt);
  }
  const started = Date.now();
  const deadline = started + 1000 * (job.timeoutSeconds || 180);
  await page.goto(v.url, { waitUntil: 'domcontentloaded' });
  // Input through the page as a person gives it: taps at design points (1280 x 720, origin bottom
  // left) on the canvas wherever the page laid it out, keys by name, pauses in milliseconds.
  const acting = (async () => {
    for (const a of v.actions || []) {
      // {"log": TEXT, "count": N}: until the console has shown N lines with TEXT (the screens' own
      // "scene started" lines say when a control is there to be touched).
      if (a.log) {
        while (consoleLines.filter((l) => l.includes(a.log)).length < (a.count || 1) && Date.now() < deadline)
          await new Promise((r) => setTimeout(r, 20));
      }
      if (a.wait) await new Promise((r) => setTimeout(r, a.wait));
      if (a.quit) await page.evaluate(() => Module._florimo_quit());
      if (a.key) await page.keyboard.press(a.key);
      if (a.tap || a.touch) {
        const box = await page.evaluate(() => {
          const r = document.getElementById('florimo').getBoundingClientRect();
          return { x: r.left, y: r.top, w: r.width, h: r.height };
        });
        const [dx, dy] = a.tap || a.touch;
        const x = box.x + dx * box.w / 1280, y = box.y + (720 - dy) * box.h / 720;
        if (a.tap) await page.mouse.click(x, y);
        else await page.touchscreen.tap(x, y);
      }
    }
  })();
  const percents = [];
  let fetchingFrom = null, fetchingTo = null;  // when packs were being fetched, ms after the start
  let firstFrame = null, exitCode = null;
  while (Date.now() < deadline) {
    const state = await page.evaluate(() => {
      if (!window.Module || !Module.florimo) return null;
      return { first: Module.florimo.firstFrameAt, exit: Module.florimo.exitCode,
               percent: Module._florimo_download_percent ? Module._florimo_download_percent() : -1,
               held: !!window.florimoHeld };
    }).catch(() => null);
    if (state) {
      if (state.first && firstFrame === null) { firstFrame = state.first; receivedBeforeFirstFrame = received; }
      if (state.percent >= 0 && percents[percents.length - 1] !== state.percent) percents.push(state.percent);
      if (state.percent >= 0) {
        if (fetchingFrom === null) fetchingFrom = Date.now() - started;
        fetchingTo = Date.now() - started;
      }
      if (state.exit !== null) { exitCode = state.exit; break; }
      if (state.held) {
        await page.evaluate(() => new Promise((done) => Module.florimoSyncNow(done)));
        exitCode = 'held';
        break;
      }
    }
    await new Promise((r) => setTimeout(r, 50));
  }
  await acting;
  for (const name of v.files || []) {
    const data = await page.evaluate((n) => n.endsWith('.png') ? Module.florimoPicture(n) : Module.florimoRecord(n), name);
    if (data === null) continue;
    fs.writeFileSync(path.join(v.out, name), name.endsWith('.png') ? Buffer.from(data, 'base64') : data);
  }
  const frames = await page.evaluate(() => [Module._florimo_frames(), Module._florimo_frame_ms()]).catch(() => [0, 0]);
  const storage = await page.evaluate(() => Module.florimoStorageFiles()).catch(() => []);
  fs.writeFileSync(path.join(v.out, 'storage.json'), JSON.stringify(storage, null, 1));
  fs.writeFileSync(path.join(v.out, 'console.txt'), consoleLines.join('\n') + '\n');
  fs.writeFileSync(path.join(v.out, 'percents.json'), JSON.stringify(percents));
  fs.writeFileSync(path.join(v.out, 'result.json'), JSON.stringify({
    exitCode, firstFrameMs: firstFrame, bytesBeforeFirstFrame: receivedBeforeFirstFrame,
    frames: frames[0], frameMs: frames[1], fetchingMs: fetchingFrom === null ? null : fetchingTo - fetchingFrom,
    seconds: (Date.now() - started) / 1000 }));
  if (v.pageShot) await page.screenshot({ path: path.join(v.out, v.pageShot) });
  await page.close();
  return exitCode;
}

(async () => {
  const browser = await puppeteer.launch({ executablePath: job.chromium || '/usr/bin/chromium', headless: true, args });
  let failed = false;
  try {
    for (const v of job.visits) {
      const code = await visit(browser, v);
      if (code === null) { console.error('drive: ' + v.url + ' did not end in time'); failed = true; break; }
    }
  } finally {
    await browser.close();
  }
  process.exit(failed ? 1 : 0);
})().catch((e) => { console.error('drive: ' + (e && e.stack || e)); process.exit(1); });
