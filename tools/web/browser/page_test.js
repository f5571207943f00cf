// The page's tests in headless chromium: node page_test.js SITE_DIR NATIVE_SIM
// SITE_DIR: the built page (build-web); NATIVE_SIM: the native reveriscape-sim,
// whose pictures and final lines the page must match. Exit status 0 when all pass.
'use strict';
const assert = require('assert');
const { execFileSync } = require('child_process');
const fs = require('fs');
const os = require('os');
const path = require('path');
const { repo, serve, launch, openPage, waitFor, startGame } = require('./browser');
const { decodePng } = require('./png');

const [siteDir, nativeSim] = process.argv.slice(2).map((p) => path.resolve(p));
const menuStrip = 20;  // the menu bar's rows above the picture

// A folder served for the tests: the built page with the test files beside it.
function makeSite(work, { withSound = true } = {}) {
  const dir = fs.mkdtempSync(path.join(work, 'site-'));
  for (const f of fs.readdirSync(siteDir)) {
    if (!withSound && f === 'sound.dxg') continue;
    const p = path.join(siteDir, f);
    if (fs.statSync(p).isFile()) fs.symlinkSync(p, path.join(dir, f));
  }
  for (const f of ['first_frame.scn', 'desktop_recording.scn'])
    fs.copyFileSync(path.join(repo, 'tests/web', f), path.join(dir, f));
  fs.copyFileSync(path.join(repo, 'tests/web/desktop_recording.scn.state'), path.join(dir, 'desktop_recording.scn.state'));
  // A recording cut off in the middle of a line.
  const whole = fs.readFileSync(path.join(repo, 'tests/golden/pickup.scn'), 'utf8');
  fs.writeFileSync(path.join(dir, 'truncated.scn'), whole.slice(0, whole.indexOf('frames 5') + 7) + 'x');
  return dir;
}

// The last line the native driver prints for a scenario.
function nativeFinalLine(work, scenario) {
  const out = execFileSync(nativeSim, [scenario],
    { cwd: work, maxBuffer: 1 << 26, stdio: ['ignore', 'pipe', 'pipe'] }).toString();
  return out.trim().split('\n').pop();
}

async function canvasPicture(page) {
  await page.evaluate(() => {  // nothing of the page over the canvas
    document.getElementById('screen').classList.remove('shown');
    document.getElementById('fullscreen').hidden = true;
  });
  const canvas = await page.$('#canvas');
  return decodePng(Buffer.from(await canvas.screenshot({ type: 'png' })));
}

async function canvasPoint(page, x, y) {
  return page.evaluate((x, y) => {
    const c = document.getElementById('canvas'), r = c.getBoundingClientRect();
    return [r.left + (x + 0.5) * r.width / c.width, r.top + (y + 0.5) * r.height / c.height];
  }, x, y);
}

async function stateNow(page) {
  return JSON.parse(await page.evaluate(() => Module.UTF8ToString(Module._reveriscape_state())));
}

async function replayFinalLine(browser, url, name) {
  const { page, log, errors } = await openPage(browser, url + '?play=' + name);
  await startGame(page);
  await waitFor(page, 'window.reveriscapeEnded !== undefined', 60000);
  const status = await page.evaluate(() => window.reveriscapeEnded);
  await page.close();
  const states = log.filter((l) => l.startsWith('STATE '));
  assert.strictEqual(status, 0, name + ': replay ended with ' + status + '\n' + log.join('\n'));
  assert.strictEqual(states.length, 1, name + ': one STATE line');
  assert.deepStrictEqual(errors, [], name + ': console errors');
  return states[0].slice('STATE '.length);
}

const tests = {
  async firstFrameIsTheDriversPicture({ browser, url, work }) {
    execFileSync(nativeSim, [path.join(repo, 'tests/web/first_frame.scn')],
      { cwd: work, stdio: ['ignore', 'pipe', 'pipe'] });
    const want = decodePng(fs.readFileSync(path.join(work, 'first_frame.png')));
    const { page, errors } = await openPage(browser, url + '?play=first_frame.scn');
    await startGame(page);
    // The replay then stands in the background for seconds, its first
    // picture on the canvas.
    await new Promise((r) => setTimeout(r, 1500));
    const got = await canvasPicture(page);
    await page.close();
    assert.strictEqual(got.width, want.width, 'canvas width');
    assert.strictEqual(got.height, want.height + menuStrip, 'canvas height');
    // The overlay's frame-rate digits (top left) follow the real clock.
    const fpsRows = 20;
    let differ = 0, first = null;
    for (let y = fpsRows; y < want.height; ++y) {
      for (let x = 0; x < want.width; ++x) {
        const a = (y * want.width + x) * 3, b = ((y + menuStrip) * got.width + x) * 3;
        // Compared as the back surface's RGB565 pixels: the PNG writer (SDL's
        // conversion) and the screen widen 565 to 888 a little differently.
        if (want.rgb[a] >> 3 !== got.rgb[b] >> 3 || want.rgb[a + 1] >> 2 !== got.rgb[b + 1] >> 2 ||
            want.rgb[a + 2] >> 3 !== got.rgb[b + 2] >> 3) {
          ++differ;
          if (!first) first = [x, y, [...want.rgb.subarray(a, a + 3)], [...got.rgb.subarray(b, b + 3)]];
        }
      }
    }
    assert.strictEqual(differ, 0, 'pixels differ from the driver\'s, first at ' + JSON.stringify(first));
    assert.deepStrictEqual(errors, []);
  },

  async heldKeysMoveTheHero({ browser, url }) {
    const { page, errors } = await openPage(browser, url);
    await startGame(page);
    await waitFor(page, 'window.reveriscapeFirstFrameMs !== undefined');
    await new Promise((r) => setTimeout(r, 300));
    const before = await stateNow(page);
    await page.keyboard.down('ArrowRight');
    await new Promise((r) => setTimeout(r, 800));
    await page.keyboard.up('ArrowRight');
    const after = await stateNow(page);
    await page.close();
    // The hero's place on the field (the view follows it on the screen).
    assert.ok(after.Hero.X > before.Hero.X, 'the hero went right: ' + before.Hero.X + ' -> ' +
      after.Hero.X);
    assert.strictEqual(after.Hero.Y, before.Hero.Y);
    assert.deepStrictEqual(errors, []);
  },

  async aDesktopRecordingEndsInTheNativeFinalLine({ browser, url, work }) {
    const want = nativeFinalLine(work, path.join(repo, 'tests/web/desktop_recording.scn'));
    assert.strictEqual(await replayFinalLine(browser, url, 'desktop_recording.scn'), want);
  },

  async fileExitByMouseEndsTheGame({ browser, url }) {
    const { page, errors } = await openPage(browser, url);
    await startGame(page);
    await waitFor(page, 'window.reveriscapeFirstFrameMs !== undefined');
    const [fx, fy] = await canvasPoint(page, 12, 10);  // "File" on the bar
    await page.mouse.click(fx, fy);
    await new Promise((r) => setTimeout(r, 100));
    const [ex, ey] = await canvasPoint(page, 30, menuStrip + 3 + 9);  // its first item, exit
    await page.mouse.click(ex, ey);
    await waitFor(page, 'window.reveriscapeEnded !== undefined', 10000);
    const text = await page.$eval('#screen', (e) => e.classList.contains('shown') && e.innerText);
    await page.close();
    assert.match(String(text), /The game has ended\./);
    assert.match(String(text), /Play again/);
    assert.deepStrictEqual(errors, []);
  },

  async badInputIsSaidInThePage({ browser, url }) {
    for (const [name, said] of [['missing.scn', /cannot be fetched/],
      ['truncated.scn', /ended with an error[\s\S]*truncated\.scn/]]) {
      const { page } = await openPage(browser, url + '?play=' + name);
      if (name !== 'missing.scn') await startGame(page);
      await waitFor(page, 'document.getElementById("screen").classList.contains("shown") && ' +
        '/cannot|error/.test(document.getElementById("screen").innerText)', 20000);
      const text = await page.$eval('#screen', (e) => e.innerText);
      await page.close();
      assert.match(text, said, name);
    }
  },

  async withoutSoundTheGamePlaysAndSaysSo({ browser, work }) {
    const site = makeSite(work, { withSound: false });
    const server = await serve(site);
    try {
      const { page, errors } = await openPage(browser, server.url);
      await startGame(page);
      await waitFor(page, 'window.reveriscapeFirstFrameMs !== undefined');
      await waitFor(page, '!document.getElementById("message").hidden');
      const text = await page.$eval('#message-text', (e) => e.textContent);
      await page.close();
      assert.match(text, /sound\.dxg/);
      // The browser's own line about the missing file is the only one.
      assert.deepStrictEqual(errors.filter((e) => !/404/.test(e)), []);
    } finally {
      server.stop();
    }
  },
};

(async () => {
  const work = fs.mkdtempSync(path.join(os.tmpdir(), 'reveriscape-page-test-'));
  const server = await serve(makeSite(work));
  const { browser, close } = await launch();
  let failed = 0;
  const only = process.env.REVERISCAPE_PAGE_TEST;
  try {
    for (const [name, test] of Object.entries(tests)) {
      if (only && !name.includes(only)) continue;
      const t0 = Date.now();
      try {
        await test({ browser, url: server.url, work });
        console.log(`ok    ${name} (${Date.now() - t0} ms)`);
      } catch (err) {
        ++failed;
        console.log(`FAIL  ${name}: ${err.stack || err}`);
      }
    }
  } finally {
    await close();
    server.stop();
    fs.rmSync(work, { recursive: true, force: true });
  }
  process.exit(failed ? 1 : 0);
})();
