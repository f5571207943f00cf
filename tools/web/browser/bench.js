// The page's figures in headless chromium (software GL) at 1920 x 1080:
// node bench.js SITE_DIR SECONDS [present]
// Prints "name value" lines: frames per second (the game's own measure),
// CPU of all the browser's processes per second of play, navigation to
// the start screen and to the first frame (the start clicked at once).
'use strict';
const fs = require('fs');
const { serve, launch, openPage, waitFor, startGame } = require('./browser');

const [siteDir, secondsArg, present] = process.argv.slice(2);
const seconds = Number(secondsArg || 5);
const hz = 100;  // USER_HZ of /proc on Linux

// utime + stime of pid and every process below it, in seconds.
function treeCpu(pid) {
  let total = 0;
  const stat = fs.readFileSync(`/proc/${pid}/stat`, 'utf8');
  const f = stat.slice(stat.lastIndexOf(')') + 2).split(' ');
  total += (Number(f[11]) + Number(f[12])) / hz;
  let children = [];
  try {
    for (const t of fs.readdirSync(`/proc/${pid}/task`))
      children = children.concat(fs.readFileSync(`/proc/${pid}/task/${t}/children`, 'utf8')
        .trim().split(/\s+/).filter(Boolean));
  } catch (e) { /* gone */ }
  for (const c of children) {
    try { total += treeCpu(c); } catch (e) { /* gone */ }
  }
  return total;
}

(async () => {
  const server = await serve(siteDir);
  const { browser, close } = await launch(['--window-size=1920,1080'], { width: 1920, height: 1080 });
  try {
    const query = present ? '?present=' + present : '';
    const starts = [], firsts = [];
    for (let i = 0; i < 3; ++i) {  // navigation to first frame: median of three loads
      const { page } = await openPage(browser, server.url + query);
      await startGame(page);
      await waitFor(page, 'window.reveriscapeFirstFrameMs !== undefined');
      starts.push(await page.evaluate(() => window.reveriscapeReady));
      firsts.push(await page.evaluate(() => window.reveriscapeFirstFrameMs));
      await page.close();
    }
    const median = (v) => v.slice().sort((a, b) => a - b)[1];
    const { page, errors } = await openPage(browser, server.url + query);
    await startGame(page);
    await waitFor(page, 'window.reveriscapeFirstFrameMs !== undefined');
    await new Promise((r) => setTimeout(r, 3000));  // warm-up
    const pid = browser.process().pid;
    const cpu0 = treeCpu(pid), t0 = Date.now();
    const fps = [];
    for (let s = 0; s < seconds; ++s) {
      await new Promise((r) => setTimeout(r, 1000));
      fps.push(await page.evaluate(() => Module._reveriscape_fps()));
    }
    const cpu = (treeCpu(pid) - cpu0) / ((Date.now() - t0) / 1000);
    console.log('fps ' + (fps.reduce((a, b) => a + b, 0) / fps.length).toFixed(1));
    console.log('cpu ' + (cpu * 100).toFixed(1));
    console.log('start_screen_ms ' + median(starts).toFixed(0));
    console.log('first_frame_ms ' + median(firsts).toFixed(0));
    if (errors.length) console.log('errors ' + errors.join(' | '));
  } finally {
    await close();
    server.stop();
  }
})().catch((e) => { console.error(e); process.exit(1); });
