// What the page's tests and bench share: the page served by tools/web/serve
// on a free port, and Debian's chromium, headless, with a profile of its own.
'use strict';
const { spawn, execFileSync } = require('child_process');
const fs = require('fs');
const os = require('os');
const path = require('path');
const puppeteer = require('puppeteer-core');

const repo = path.resolve(__dirname, '..', '..', '..');

// Serves dir; resolves to { url, stop }.
function serve(dir) {
  return new Promise((resolve, reject) => {
    const server = spawn('python3', [path.join(repo, 'tools/web/serve'), dir, '--port', '0'],
      { stdio: ['ignore', 'pipe', 'inherit'] });
    let out = '';
    server.stdout.on('data', (d) => {
      out += d;
      const line = out.split('\n')[0];
      if (out.includes('\n')) resolve({ url: line.trim(), stop: () => server.kill() });
    });
    server.on('exit', (code) => reject(new Error('serve ended with ' + code)));
  });
}

function findChromium() {
  for (const name of ['chromium', 'chromium-browser']) {
    try {
      return execFileSync('sh', ['-c', 'command -v ' + name]).toString().trim();
    } catch (e) { /* next */ }
  }
  throw new Error('no chromium on PATH (apt-get install chromium)');
}

// Resolves to { browser, close }; the profile folder goes with close.
async function launch(extraArgs = [], viewport = { width: 641, height: 501 }) {
  const profile = fs.mkdtempSync(path.join(os.tmpdir(), 'reveriscape-chromium-'));
  const args = ['--headless', '--disable-gpu', '--no-first-run', '--disable-background-networking',
    '--disable-component-update', '--disable-sync', '--user-data-dir=' + profile,
    '--autoplay-policy=no-user-gesture-required', ...extraArgs];
  if (process.getuid && process.getuid() === 0) args.push('--no-sandbox');
  const browser = await puppeteer.launch({
    executablePath: findChromium(), headless: true, args, defaultViewport: viewport,
    ignoreDefaultArgs: ['--enable-automation'],
  });
  return {
    browser,
    close: async () => {
      await browser.close().catch(() => {});
      fs.rmSync(profile, { recursive: true, force: true });
    },
  };
}

// A page that records its console; errors (and page faults) are collected.
async function openPage(browser, url) {
  const page = await browser.newPage();
  const log = [];
  const errors = [];
  page.on('console', (m) => {
    log.push(m.text());
    if (m.type() === 'error') errors.push(m.text());
  });
  page.on('pageerror', (e) => errors.push(String(e)));
  await page.goto(url, { waitUntil: 'load' });
  return { page, log, errors };
}

async function waitFor(page, expr, timeoutMs = 20000) {
  await page.waitForFunction(expr, { timeout: timeoutMs, polling: 20 });
}

// Clicks the start screen once the game can start.
async function startGame(page) {
  await waitFor(page, 'window.reveriscapeReady !== undefined', 30000);
  await page.mouse.click(5, 5);
}

module.exports = { repo, serve, launch, openPage, waitFor, startGame };
