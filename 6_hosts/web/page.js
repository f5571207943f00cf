// The page around the game: it checks that the browser can run it, fetches
// sound.dxg (and a recording for ?play=) into the game's file system, waits
// for the player's first click or key (sound may only start then), starts
// the game, scales the canvas, keeps the game's keys from the browser and
// says in plain words whatever stops the game.
'use strict';
(function () {
  const canvas = document.getElementById('canvas');
  const stage = document.getElementById('stage');
  const screen = document.getElementById('screen');
  const screenText = document.getElementById('screen-text');
  const screenMore = document.getElementById('screen-more');
  const screenActions = document.getElementById('screen-actions');
  const params = new URLSearchParams(location.search);
  const playName = params.get('play');
  const stderrTail = [];
  let running = false;
  let onStart = null;

  function show(text, more, actions) {
    screenText.textContent = text;
    screenMore.textContent = more || '';
    screenActions.replaceChildren(...(actions || []));
    screen.classList.add('shown');
  }
  function button(label, action) {
    const b = document.createElement('button');
    b.textContent = label;
    b.addEventListener('click', (e) => { e.stopPropagation(); action(); });
    return b;
  }
  function fail(text, more) {
    running = false;
    onStart = null;
    show(text, more, [button('Try again', () => location.reload())]);
  }

  // The canvas at its own size times the scale that fits the stage.
  function fit() {
    const w = canvas.width || 641, h = canvas.height || 501;
    const room = Math.min(stage.clientWidth / w, stage.clientHeight / h);
    const scale = room >= 2 ? Math.floor(room) : room;
    canvas.style.width = Math.floor(w * scale) + 'px';
    canvas.style.height = Math.floor(h * scale) + 'px';
  }
  window.addEventListener('resize', fit);
  document.addEventListener('fullscreenchange', fit);
  new MutationObserver(fit).observe(canvas, { attributes: true, attributeFilter: ['width', 'height'] });

  function toggleFullScreen() {
    if (document.fullscreenElement) document.exitFullscreen().catch(() => {});
    else if (stage.requestFullscreen) stage.requestFullscreen().catch(() => {});
  }
  document.getElementById('fullscreen').addEventListener('click', (e) => {
    e.stopPropagation();
    toggleFullScreen();
    canvas.focus();
  });
  document.getElementById('message-ok').addEventListener('click', () => {
    document.getElementById('message').hidden = true;
    canvas.focus();
  });

  // While the game runs, these keys are the game's, not the browser's.
  const gameKeys = new Set(['F10', 'F12', 'Alt', 'AltGraph', 'Escape', 'Enter', ' ', 'Tab',
    'ArrowUp', 'ArrowDown', 'ArrowLeft', 'ArrowRight', 'Home', 'End', 'PageUp', 'PageDown']);
  function keepKey(e) {
    if (running && (gameKeys.has(e.key) || e.altKey)) e.preventDefault();
  }
  window.addEventListener('keydown', keepKey, true);
  window.addEventListener('keyup', keepKey, true);

  // The first click or key starts the game (and its sound).
  function start(e) {
    if (!onStart) return;
    if (e) e.preventDefault();
    const go = onStart;
    onStart = null;
    go();
  }
  screen.addEventListener('click', start);
  window.addEventListener('keydown', start, true);

  async function fetchBytes(url) {
    const r = await fetch(url);
    if (!r.ok) throw new Error(url + ': ' + r.status + ' ' + r.statusText);
    return new Uint8Array(await r.arrayBuffer());
  }

  async function isolate() {
    if (window.crossOriginIsolated) return true;
    // A host without the headers: our service worker adds them, once.
    if (!('serviceWorker' in navigator) || sessionStorage.getItem('reveriscape-sw-reloaded'))
      return false;
    try {
      await navigator.serviceWorker.register('sw.js');
      await navigator.serviceWorker.ready;
      sessionStorage.setItem('reveriscape-sw-reloaded', '1');
      location.reload();
      return new Promise(() => {});  // the page goes away
    } catch (err) {
      return false;
    }
  }

  async function main() {
    if (location.protocol === 'file:') {
      fail('reveriscape cannot run from a file on disk.',
        'Browsers do not give a page opened from a file what the game needs (threads and its ' +
        'own files). Serve the folder instead: bash tools/web/serve build-web, or put it on any ' +
        'web host.');
      return;
    }
    if (typeof WebAssembly !== 'object') {
      fail('This browser cannot run WebAssembly, which reveriscape needs.');
      return;
    }
    if (!(await isolate()) || typeof SharedArrayBuffer !== 'function') {
      fail('This browser cannot run the game\u2019s threads here.',
        'reveriscape needs WebAssembly threads, which browsers give only to a cross-origin ' +
        'isolated page (served with the headers Cross-Origin-Opener-Policy: same-origin and ' +
        'Cross-Origin-Embedder-Policy: require-corp). Use a current browser, or serve the ' +
        'folder with tools/web/serve.');
      return;
    }
    sessionStorage.removeItem('reveriscape-sw-reloaded');

    let sound = null;
    try {
      sound = await fetchBytes('sound.dxg');
    } catch (err) {
      console.warn('reveriscape: no sound.dxg beside the page: ' + err.message);
    }
    let recording = null;
    if (playName) {
      try {
        recording = await fetchBytes(playName);
      } catch (err) {
        fail('The recording \u201c' + playName + '\u201d cannot be fetched.', err.message);
        return;
      }
    }
    loadGame(sound, recording);
  }

  function loadGame(sound, recording) {
    const args = [];
    window.Module = {
      canvas,
      print: (line) => console.log(line),
      printErr: (line) => {
        console.warn(line);
        stderrTail.push(line);
        if (stderrTail.length > 8) stderrTail.shift();
      },
      preRun: [() => {
        // SDL's waits must block where they are (the game's threads wait
        // in them); only a replay's pacing goes back to the browser.
        window.Module.ENV.SDL_EMSCRIPTEN_ASYNCIFY = '0';
        // ?present=surface or =renderer: the way frames reach the canvas, to compare them.
        if (params.get('present')) window.Module.ENV.REVERISCAPE_PRESENT = params.get('present');
        const FS = window.Module.FS;
        if (sound) FS.writeFile('/sound.dxg', sound);
        if (recording) {
          const name = '/' + playName.replace(/^.*[\\/]/, '');
          FS.writeFile(name, recording);
          args.push('--play', name, '--state', '/final-state.json');
        }
      }],
      onRuntimeInitialized: () => ready(args),
      onAbort: (what) => fail('reveriscape stopped with an error.', String(what)),
      showGameMessage: (caption, text) => {
        document.getElementById('message-text').textContent = caption + ': ' + text;
        document.getElementById('message').hidden = false;
      },
      toggleFullScreen,
      firstFrame: () => { window.reveriscapeFirstFrameMs = performance.now(); },
      gameEnded: (status) => {
        running = false;
        const more = status !== 0 ? stderrTail.join('\n') : '';
        show(status === 0 ? 'The game has ended.' : 'The game has ended with an error.', more,
          [button('Play again', () => location.reload())]);
        window.reveriscapeEnded = status;
      },
    };
    const script = document.createElement('script');
    script.src = 'reveriscape.js';
    script.onerror = () => fail('The game\u2019s files cannot be loaded.',
      'reveriscape.js is missing beside the page.');
    document.body.appendChild(script);
  }

  function ready(args) {
    if (playName) {
      show('Click or press a key to play the recording \u201c' + playName + '\u201d.');
    } else {
      show('Click or press a key to play.', 'Arrows steer the hero; F10 or Alt opens the menu; ' +
        'Alt+Enter is full screen.');
    }
    window.reveriscapeReady = performance.now();
    onStart = () => {
      screen.classList.remove('shown');
      running = true;
      fit();
      canvas.focus();
      try {
        window.Module.callMain(args);
      } catch (err) {
        if (err !== 'unwind' && !(err && err.name === 'ExitStatus')) throw err;
      }
    };
  }

  main().catch((err) => fail('reveriscape could not start.', String(err)));
})();
