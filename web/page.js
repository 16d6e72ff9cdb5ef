// The page's side of the browser build: loads the game's data package (read
// by game_package.js) into the engine's files, shows the screen, hands keys
// over, pauses while the page is away, and says what went wrong when something does.
//
// Test interface: page?keys=FILE&until=MS (or &frames=N) replays a keys
// file as the native --headless --keys FILE --until-ms MS run does, and
// page?dump=1 plays as usual and keeps the state the run ended with;
// window.quillmarsh then holds the run's exit code, its state dump, what
// went wrong and the timing figures.
(function () {
  'use strict';
  const kWidth = 320, kHeight = 200;
  const kMaxQueuedKeys = 4096;
  const kLargestKeysFile = 64 * 1024 * 1024;
  const params = new URLSearchParams(location.search);
  const canvas = document.getElementById('screen');
  const stage = document.getElementById('stage');
  const message = document.getElementById('message');
  const context = canvas.getContext('2d', { alpha: false });
  let image = null;  // the engine's picture in its own memory, as the canvas takes it
  const pageTitle = document.title;
  const keys = [];
  let focused = document.hasFocus();
  let hadFocus = focused;
  let running = false;
  let audio = null;

  const state = { started: performance.now(), firstFrameMs: null, frameWork: [], exitCode: null, dump: null,
                  error: null };
  window.quillmarsh = state;

  function show(text, kind) {
    message.textContent = text;
    message.className = kind;
    message.hidden = false;
  }
  function fail(text) {
    if (state.error === null) state.error = text;
    console.error(text);
    show(text, 'error');
  }

  // 4:3 in the space the page has, scaled without smoothing.
  function fit() {
    const w = stage.clientWidth, h = stage.clientHeight;
    const width = Math.max(kWidth, Math.floor(Math.min(w, h * 4 / 3)));
    canvas.style.width = width + 'px';
    canvas.style.height = Math.floor(width * 3 / 4) + 'px';
  }
  window.addEventListener('resize', fit);
  document.addEventListener('fullscreenchange', fit);
  fit();

  function toggleFullscreen() {
    if (document.fullscreenElement) document.exitFullscreen();
    else document.documentElement.requestFullscreen().catch(() => {});
  }
  document.getElementById('fullscreen').addEventListener('click', () => {
    toggleFullscreen();
    canvas.focus();
  });

  function queueKey(kind, code) {
    if (keys.length < kMaxQueuedKeys) keys.push({ kind: kind, code: code });
  }
  window.addEventListener('keydown', (e) => {
    if (!running || e.metaKey) return;
    e.preventDefault();
    if (e.code === 'F11') {
      if (!e.repeat) toggleFullscreen();
    } else if (e.code === 'F12') {
      if (!e.repeat) queueKey(3, 'F12');
    } else {
      queueKey(1, e.code);
    }
  });
  window.addEventListener('keyup', (e) => {
    if (!running || e.metaKey) return;
    e.preventDefault();
    queueKey(2, e.code);
  });
  window.addEventListener('blur', () => { focused = false; });
  window.addEventListener('focus', () => { focused = hadFocus = true; });
  canvas.addEventListener('pointerdown', () => canvas.focus());

  const page = {
    present(memory, at) {
      // Made again only when the engine's memory has grown (a new buffer).
      if (image === null || image.data.buffer !== memory || image.data.byteOffset !== at)
        image = new ImageData(new Uint8ClampedArray(memory, at, kWidth * kHeight * 4), kWidth, kHeight);
      context.putImageData(image, 0, 0);
      if (state.firstFrameMs === null) state.firstFrameMs = performance.now() - state.started;
    },
    // A page that never had the focus (a test's browser) is not paused.
    paused() { return document.hidden || (hadFocus && !focused); },
    nextKey() { return keys.shift(); },
    download(bytes, name) {
      const url = URL.createObjectURL(new Blob([bytes], { type: 'image/png' }));
      const a = document.createElement('a');
      a.href = url;
      a.download = name;
      a.click();
      setTimeout(() => URL.revokeObjectURL(url), 10000);
    },
    showError(text) { fail(text); },
    setTitle(text, paused) {
      document.title = (text || pageTitle) + (paused ? ' (paused)' : '');
      if (paused) show('Paused: click the game to go on.', 'notice');
      else if (message.className === 'notice') message.hidden = true;
    },
    bell() {
      try {
        audio = audio || new AudioContext();
        const tone = audio.createOscillator();
        tone.frequency.value = 880;
        tone.connect(audio.destination);
        tone.start();
        tone.stop(audio.currentTime + 0.1);
      } catch (e) { /* no sound here */ }
    },
    frameWork(ms) { if (state.frameWork.length < 1000000) state.frameWork.push(ms); },
    runEnded(code) {
      running = false;
      if (Module.FS.analyzePath('/run/dump.json').exists)
        state.dump = Module.FS.readFile('/run/dump.json', { encoding: 'utf8' });
      state.exitCode = code;
      if (code === 0 && !replay) show('The game has ended. Reload the page to play again.', 'notice');
    },
  };

  function install(files) {
    const FS = Module.FS;
    for (const f of files) {
      let dir = '/game';
      for (const part of f.parts.slice(0, -1)) {
        dir += '/' + part;
        if (!FS.analyzePath(dir).exists) FS.mkdir(dir);
      }
      FS.writeFile(dir + '/' + f.parts[f.parts.length - 1], f.data);
    }
  }

  async function fetchBytes(url, what) {
    const response = await fetch(url);
    if (!response.ok) throw new Error('cannot load ' + what + ' (' + url + '): ' + response.status + ' ' +
                                      response.statusText);
    const length = Number(response.headers.get('Content-Length') || 0);
    if (length > kLargestKeysFile) throw new Error(what + ' is too large: ' + length + ' bytes');
    return response.arrayBuffer();
  }

  const replay = params.has('keys');
  const loaded = window.quillmarshPackage.load('game.pack', 'the game package');
  const keysLoaded = replay ? fetchBytes(params.get('keys'), 'the keys file') : Promise.resolve(null);
  loaded.catch(() => {});
  keysLoaded.catch(() => {});

  async function start() {
    try {
      const files = await loaded;
      Module.FS.mkdir('/game');
      Module.FS.mkdir('/run');
      install(files);
      const args = ['--game-dir', '/game'];
      if (replay) {
        Module.FS.writeFile('/run/test.keys', new Uint8Array(await keysLoaded));
        args.push('--headless', '--keys', '/run/test.keys', '--dump-state', '/run/dump.json');
        if (params.has('until')) args.push('--until-ms', params.get('until'));
        if (params.has('frames')) args.push('--frames', params.get('frames'));
      } else if (params.has('dump')) {
        args.push('--dump-state', '/run/dump.json');
      }
      running = true;
      canvas.focus();
      Module.callMain(args);
    } catch (e) {
      running = false;
      fail('quillmarsh: ' + e.message);
    }
  }

  window.Module = {
    qmPage: page,
    noInitialRun: true,
    print: (text) => console.log(text),
    printErr: (text) => console.error(text),
    onAbort: (what) => fail('quillmarsh: the engine stopped (' + what + ')'),
    onRuntimeInitialized: start,
  };
  window.addEventListener('error', (e) => fail('quillmarsh: ' + e.message));
  const engine = document.createElement('script');
  engine.src = 'quillmarsh.js';
  engine.onerror = () => fail('quillmarsh: cannot load the engine (quillmarsh.js)');
  document.body.appendChild(engine);
})();
