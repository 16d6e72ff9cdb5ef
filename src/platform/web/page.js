// The page's side of the browser build: loads the engine and the game's data
// package (read by game_package.js, showing the bytes so far), shows the screen, hands keys over (and
// the touch pad's and gamepads' presses, as the same keys), rings the bell,
// pauses while the page is away, says what went wrong when something does,
// keeps the game's saved states in the browser's storage, and offers another
// game, or the run's continuation, when a run ends.
//
// Test interface: page?keys=FILE&until=MS (or &frames=N) replays a keys
// file as the native --headless --keys FILE --until-ms MS run does, and
// page?dump=1 plays as usual and keeps the state the run ended with, and
// &record=1 also keeps the keys the run took (a keys file for --keys);
// window.quillmarsh then holds the run's exit code, its state dump and
// recording, what went wrong, the notices shown and the timing figures.
(function () {
  'use strict';
  const kWidth = 320, kHeight = 200;
  const kMaxQueuedKeys = 4096;
  // The engine's files and a keys file; the package has its own limit.
  const kLargestFile = 64 * 1024 * 1024;
  const params = new URLSearchParams(location.search);
  const canvas = document.getElementById('screen');
  const stage = document.getElementById('stage');
  const message = document.getElementById('message');
  const loading = document.getElementById('loading');
  const progress = document.getElementById('progress');
  const ended = document.getElementById('ended');
  const endedText = document.getElementById('ended-text');
  const context = canvas.getContext('2d', { alpha: false });
  let image = null;  // the engine's picture in its own memory, as the canvas takes it
  const pageTitle = document.title;
  const keys = [];
  let focused = document.hasFocus();
  let hadFocus = focused;
  let running = false;

  const state = { started: performance.now(), firstFrameMs: null, frameWork: [], exitCode: null, dump: null,
                  recording: null, error: null, runs: 0, notices: [] };
  window.quillmarsh = state;

  function show(text, kind) {
    message.textContent = text;
    message.className = kind;
    message.hidden = false;
  }
  function fail(text) {
    if (state.error === null) state.error = text;
    console.error(text);
    loading.hidden = true;
    show(text, 'error');
  }

  // 4:3 in the space the page has, scaled without smoothing.
  function fit() {
    const style = getComputedStyle(stage);
    const w = stage.clientWidth - parseFloat(style.paddingLeft) - parseFloat(style.paddingRight);
    const h = stage.clientHeight - parseFloat(style.paddingTop) - parseFloat(style.paddingBottom);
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

  const kKeyDown = 1, kKeyUp = 2, kWindowKey = 3, kShiftedWindowKey = 4, kChosenSaveFile = 5;
  function queueKey(kind, code) {
    if (keys.length < kMaxQueuedKeys) keys.push({ kind: kind, code: code });
  }
  // The window's keys, from the engine's key table: code -> whether the page
  // handles the key itself (full screen) rather than the engine.
  const windowKeys = new Map();
  window.addEventListener('keydown', (e) => {
    if (!running || e.metaKey) return;
    e.preventDefault();
    const pagesOwn = windowKeys.get(e.code);
    if (pagesOwn === undefined) queueKey(kKeyDown, e.code);
    else if (e.repeat) return;
    else if (pagesOwn) toggleFullscreen();
    else queueKey(e.shiftKey ? kShiftedWindowKey : kWindowKey, e.code);
  });
  window.addEventListener('keyup', (e) => {
    if (!running || e.metaKey || windowKeys.has(e.code)) return;
    e.preventDefault();
    queueKey(kKeyUp, e.code);
  });

  // Keys held by the touch pad and the gamepads, each by its source (a
  // finger, a button, a stick direction): a key goes up once nothing holds it.
  const holders = new Map();  // key code -> the sources holding it
  function hold(source, code, held) {
    const by = holders.get(code) || new Set();
    if (held === by.has(source)) return;
    if (held) {
      by.add(source);
      if (by.size === 1) queueKey(kKeyDown, code);
    } else {
      by.delete(source);
      if (by.size === 0) queueKey(kKeyUp, code);
    }
    holders.set(code, by);
  }
  function releaseSources(prefix) {
    for (const [code, by] of holders)
      for (const source of by) if (source.startsWith(prefix)) hold(source, code, false);
  }

  // The gamepads, with the window's button table: the standard mapping's
  // D-pad and left stick are the arrows, South Ctrl, Start Alt, Back Esc,
  // the shoulders keypad - and +, West Space. Read once per pass of the game,
  // once the browser has announced a pad (the first read is not cheap).
  const kPadButtons = [[12, 'ArrowUp'], [13, 'ArrowDown'], [14, 'ArrowLeft'], [15, 'ArrowRight'],
                       [0, 'ControlLeft'], [9, 'AltLeft'], [8, 'Escape'], [4, 'NumpadSubtract'],
                       [5, 'NumpadAdd'], [2, 'Space']];
  const kStickDeadZone = 12000 / 32767;
  const padsSeen = new Set();
  let padsAnnounced = false;
  window.addEventListener('gamepadconnected', () => { padsAnnounced = true; });
  function pollGamepads() {
    if (!padsAnnounced) return;
    const pads = navigator.getGamepads ? Array.from(navigator.getGamepads()) : [];
    const present = new Set();
    for (const pad of pads) {
      if (!pad || !pad.connected || pad.mapping !== 'standard') continue;
      const id = 'pad' + pad.index + ':';
      present.add(id);
      padsSeen.add(id);
      for (const [button, code] of kPadButtons)
        hold(id + 'b' + button, code, !!pad.buttons[button] && pad.buttons[button].pressed);
      const x = pad.axes[0] || 0, y = pad.axes[1] || 0;
      hold(id + 'left', 'ArrowLeft', x < -kStickDeadZone);
      hold(id + 'right', 'ArrowRight', x > kStickDeadZone);
      hold(id + 'up', 'ArrowUp', y < -kStickDeadZone);
      hold(id + 'down', 'ArrowDown', y > kStickDeadZone);
    }
    // A pad unplugged lets go of everything it held.
    for (const id of padsSeen) {
      if (present.has(id)) continue;
      releaseSources(id);
      padsSeen.delete(id);
    }
  }

  // The touch pad: a direction pad (a diagonal holds two arrows) and the
  // four buttons, each finger a source of its own.
  const pad = document.getElementById('pad');
  const dpad = document.getElementById('dpad');
  function dpadCodes(e) {
    const r = dpad.getBoundingClientRect();
    const dx = e.clientX - (r.left + r.width / 2), dy = e.clientY - (r.top + r.height / 2);
    if (Math.hypot(dx, dy) < r.width * 0.12) return [];
    // Eight sectors of 45 degrees, the diagonals between the arrows.
    const sector = Math.round(Math.atan2(dy, dx) / (Math.PI / 4)) & 7;
    return [['ArrowRight'], ['ArrowRight', 'ArrowDown'], ['ArrowDown'], ['ArrowDown', 'ArrowLeft'],
            ['ArrowLeft'], ['ArrowLeft', 'ArrowUp'], ['ArrowUp'], ['ArrowUp', 'ArrowRight']][sector];
  }
  function touchSource(e) { return 'touch' + e.pointerId + ':'; }
  function pressFinger(e, codes) {
    const source = touchSource(e);
    for (const code of ['ArrowUp', 'ArrowDown', 'ArrowLeft', 'ArrowRight', 'ControlLeft', 'AltLeft', 'Escape',
                        'Space'])
      if (!codes.includes(code)) hold(source + code, code, false);
    if (running) for (const code of codes) hold(source + code, code, true);
  }
  function liftFinger(e) { releaseSources(touchSource(e)); }
  function onPadPointer(target, codesOf) {
    target.addEventListener('pointerdown', (e) => {
      e.preventDefault();
      target.setPointerCapture(e.pointerId);
      pressFinger(e, codesOf(e));
    });
    target.addEventListener('pointermove', (e) => {
      if (target.hasPointerCapture(e.pointerId)) pressFinger(e, codesOf(e));
    });
    for (const type of ['pointerup', 'pointercancel', 'lostpointercapture']) target.addEventListener(type, liftFinger);
  }
  onPadPointer(dpad, dpadCodes);
  for (const button of pad.querySelectorAll('button[data-code]')) onPadPointer(button, () => [button.dataset.code]);
  // Shown on a touch screen, or once the screen has been touched.
  const coarse = matchMedia('(pointer: coarse)');
  function showTouchPad() {
    if (!pad.hidden) return;
    pad.hidden = false;
    document.body.classList.add('touch');
    fit();
  }
  if (coarse.matches) showTouchPad();
  coarse.addEventListener('change', () => { if (coarse.matches) showTouchPad(); });
  window.addEventListener('pointerdown', (e) => { if (e.pointerType === 'touch') showTouchPad(); }, true);
  // No browser gesture on the game: no scrolling, swiping, zooming, long-press
  // menu or selection while the fingers are on the stage or the pad.
  for (const area of [stage, pad]) {
    for (const type of ['touchstart', 'touchmove'])
      area.addEventListener(type, (e) => { if (e.cancelable) e.preventDefault(); }, { passive: false });
    area.addEventListener('contextmenu', (e) => e.preventDefault());
    area.addEventListener('selectstart', (e) => e.preventDefault());
  }

  // The bell, through Web Audio: browsers let a page make sound only from a
  // key or a touch on, so the sound starts with the first of them.
  let audio = null;
  let bellTone = null;
  const kMuteSetting = 'quillmarsh.muted';
  const muteButton = document.getElementById('mute');
  let muted = false;
  try { muted = localStorage.getItem(kMuteSetting) === '1'; } catch (e) { /* no storage here */ }
  function showMute() {
    muteButton.textContent = muted ? 'Sound off' : 'Sound on';
    muteButton.setAttribute('aria-pressed', muted ? 'true' : 'false');
  }
  showMute();
  muteButton.addEventListener('click', () => {
    muted = !muted;
    try { localStorage.setItem(kMuteSetting, muted ? '1' : '0'); } catch (e) { /* kept for this page only */ }
    showMute();
    canvas.focus();
  });
  function wakeSound() {
    try {
      if (audio === null) audio = new AudioContext();
      if (audio.state === 'suspended') audio.resume();
    } catch (e) { /* no sound here */ }
  }
  for (const type of ['keydown', 'pointerdown']) window.addEventListener(type, wakeSound, true);
  window.addEventListener('blur', () => { focused = false; });
  window.addEventListener('focus', () => { focused = hadFocus = true; });
  canvas.addEventListener('pointerdown', () => canvas.focus());

  const page = {
    windowKey(code, pagesOwn) { windowKeys.set(code, pagesOwn !== 0); },
    poll() { pollGamepads(); },
    present(memory, at) {
      // Made again only when the engine's memory has grown (a new buffer).
      if (image === null || image.data.buffer !== memory || image.data.byteOffset !== at)
        image = new ImageData(new Uint8ClampedArray(memory, at, kWidth * kHeight * 4), kWidth, kHeight);
      context.putImageData(image, 0, 0);
      if (state.firstFrameMs === null) {
        state.firstFrameMs = performance.now() - state.started;
        loading.hidden = true;
      }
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
    setTitle(text, state, paused) {
      document.title = (text || pageTitle) + state;
      if (paused) show('Paused: click the game to go on.', 'notice');
      else if (message.className === 'notice') message.hidden = true;
    },
    // The window's bell, a square wave: the engine hands the page its tone.
    bellTone(hz, seconds, gain) { bellTone = { hz: hz, seconds: seconds, gain: gain }; },
    bell() {
      if (muted || audio === null || bellTone === null) return;
      try {
        const tone = audio.createOscillator();
        const volume = audio.createGain();
        tone.type = 'square';
        tone.frequency.value = bellTone.hz;
        volume.gain.value = bellTone.gain;
        tone.connect(volume).connect(audio.destination);
        tone.start();
        tone.stop(audio.currentTime + bellTone.seconds);
      } catch (e) { /* no sound here */ }
    },
    notice(text) {
      // The engine's message on standard error says what "the terminal" would.
      const why = text.includes('(see the terminal)') && lastErrorLine !== null ? ': ' + lastErrorLine : '';
      show(text.replace(' (see the terminal)', '') + why, 'notice');
      state.notices.push(text);
      keepSaves();
    },
    frameWork(ms) { if (state.frameWork.length < 1000000) state.frameWork.push(ms); },
    runEnded(code) {
      running = false;
      releaseSources('');
      if (Module.FS.analyzePath(kDumpFile).exists) state.dump = Module.FS.readFile(kDumpFile, { encoding: 'utf8' });
      if (Module.FS.analyzePath(kRecordFile).exists)
        state.recording = Module.FS.readFile(kRecordFile, { encoding: 'utf8' });
      state.exitCode = code;
      keepSaves();
      if (code === 0 && message.className === 'notice') message.hidden = true;
      if (code !== 0 && state.error === null && lastErrorLine !== null) show(lastErrorLine, 'error');
      showEnd(code === 0 ? 'The game has ended.' : 'The game has stopped.');
    },
  };

  // The end of a run: what happened and what may come next. Every choice
  // starts the engine anew in this page, without loading anything again.
  function showEnd(text) {
    endedText.textContent = text;
    continueButton.hidden = replay || !Module.FS.analyzePath(saveFolder() + '/' + kContinueSlot).exists;
    ended.hidden = false;
    document.getElementById('again').focus();
  }
  document.getElementById('again').addEventListener('click', () => playAgain([]));
  const continueButton = document.getElementById('continue');
  continueButton.addEventListener('click', () => playAgain(['--continue']));

  // The saved states: the engine writes them where the native program would
  // (its home is /home/web_user), and the page keeps that folder's files in
  // localStorage under the page's address, so that each published game has
  // its own. Read into the engine's files before each run, kept after each
  // save and at the end of a run.
  const kSavesRoot = '/home/web_user/.local/share/quillmarsh/saves';
  const kContinueSlot = 'continue.qmstate';
  const kSavesKey = 'quillmarsh.saves:' + location.pathname.replace(/[^/]*$/, '');
  // The largest saved state the engine reads is far below this.
  const kLargestSave = 16 * 1024 * 1024;
  let lastErrorLine = null;
  let newestSave = null;
  // The one folder of the game's saves, as the engine names it (the page's
  // game is always in /game), once it or the storage has made it.
  let folderName = null;
  function saveFolder() {
    const FS = Module.FS;
    if (folderName === null && FS.analyzePath(kSavesRoot).exists)
      folderName = FS.readdir(kSavesRoot).find((n) => n !== '.' && n !== '..') || null;
    return kSavesRoot + '/' + (folderName || 'none');
  }
  function savedFiles() {
    const folder = saveFolder();
    if (!Module.FS.analyzePath(folder).exists) return [];
    return Module.FS.readdir(folder).filter((n) => n.endsWith('.qmstate'));
  }
  function toBase64(bytes) {
    let text = '';
    for (let i = 0; i < bytes.length; i += 0x8000) text += String.fromCharCode.apply(null, bytes.subarray(i, i + 0x8000));
    return btoa(text);
  }
  function fromBase64(text) { return Uint8Array.from(atob(text), (c) => c.charCodeAt(0)); }
  let keptText = {};
  function keepSaves() {
    const kept = {};
    const folder = saveFolder();
    for (const name of savedFiles()) {
      kept[name] = toBase64(Module.FS.readFile(folder + '/' + name));
      if (keptText[name] !== kept[name]) newestSave = name;
    }
    keptText = kept;
    downloadButton.disabled = newestSave === null;
    try {
      if (folderName !== null) localStorage.setItem(kSavesKey, JSON.stringify({ folder: folderName, files: kept }));
    } catch (e) {
      show('The browser keeps no saved states for this page (' + e.message + '); they last until it closes.', 'notice');
    }
  }
  function restoreSaves() {
    let stored = null;
    try { stored = JSON.parse(localStorage.getItem(kSavesKey) || 'null'); } catch (e) { /* none kept */ }
    if (!stored || typeof stored.folder !== 'string' || !/^[a-z0-9-]+$/.test(stored.folder) ||
        typeof stored.files !== 'object' || stored.files === null) return;
    folderName = stored.folder;
    const kept = stored.files;
    const folder = saveFolder();
    const FS = Module.FS;
    let dir = '';
    for (const part of folder.split('/').slice(1)) {
      dir += '/' + part;
      if (!FS.analyzePath(dir).exists) FS.mkdir(dir);
    }
    for (const name of Object.keys(kept)) {
      // Only the engine's own slot names: a stored name is no path.
      if (!/^[a-z0-9]+\.qmstate$/.test(name) || typeof kept[name] !== 'string') continue;
      try { FS.writeFile(folder + '/' + name, fromBase64(kept[name])); } catch (e) { /* a damaged entry */ }
    }
    keptText = kept;
  }
  // Downloads the saved state written last (a slot, or the run's end).
  const downloadButton = document.getElementById('download-save');
  downloadButton.disabled = true;
  downloadButton.addEventListener('click', () => {
    if (newestSave === null) return;
    const bytes = Module.FS.readFile(saveFolder() + '/' + newestSave);
    const a = document.createElement('a');
    a.href = URL.createObjectURL(new Blob([bytes], { type: 'application/octet-stream' }));
    a.download = 'quillmarsh-' + newestSave;
    a.click();
    setTimeout(() => URL.revokeObjectURL(a.href), 10000);
    canvas.focus();
  });
  // A saved state from a file: loaded at the next pass boundary of the run,
  // or, once the run is over, the start of the next one.
  const chooser = document.getElementById('save-file');
  document.getElementById('load-save').addEventListener('click', () => chooser.click());
  chooser.addEventListener('change', async () => {
    const file = chooser.files[0];
    chooser.value = '';
    if (!file) return;
    if (file.size > kLargestSave) {
      show('Not loaded: ' + file.name + ' is too large for a saved state (' + file.size + ' bytes).', 'error');
      return;
    }
    Module.FS.writeFile(kChosenFile, new Uint8Array(await file.arrayBuffer()));
    if (running) {
      queueKey(kChosenSaveFile, '');
      canvas.focus();
    } else {
      playAgain(['--load-state', kChosenFile]);
    }
  });
  const kChosenFile = '/run/chosen.qmstate';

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

  async function fetchChecked(url, what, limit) {
    const response = await fetch(url);
    if (!response.ok) throw new Error('cannot load ' + what + ' (' + url + '): ' + response.status + ' ' +
                                      response.statusText + '. ' + kRepublish);
    const length = Number(response.headers.get('Content-Length') || 0);
    if (length > limit) throw new Error(what + ' is too large: ' + length + ' bytes');
    return response;
  }

  // The length of the body as the page reads it: a server that compresses
  // what it sends gives the compressed length, which says nothing of that.
  function unpackedLength(response) {
    const coding = response.headers.get('Content-Encoding');
    return coding && coding !== 'identity' ? 0 : Number(response.headers.get('Content-Length') || 0);
  }

  // The body as it arrives, `onBytes(loaded, total)` told of each part (total 0: not known).
  function counted(response, what, limit, onBytes) {
    const reader = response.body.getReader();
    const total = unpackedLength(response);
    let size = 0;
    onBytes(0, total);
    return new ReadableStream({
      async pull(controller) {
        const part = await reader.read();
        if (part.done) {
          onBytes(size, size);
          return controller.close();
        }
        size += part.value.length;
        if (size > limit) return controller.error(new Error(what + ' is too large: over ' + limit + ' bytes'));
        onBytes(size, total);
        controller.enqueue(part.value);
      },
    });
  }

  async function fetchBytes(url, what, limit, onBytes) {
    const response = await fetchChecked(url, what, limit);
    if (!onBytes || !response.body) return response.arrayBuffer();
    return new Response(counted(response, what, limit, onBytes)).arrayBuffer();
  }

  // The game's package, unpacked by game_package.js as its bytes arrive.
  async function fetchPackage(url, what, onBytes) {
    const reader = window.quillmarshPackage;
    if (!reader) throw new Error('cannot load the reader of ' + what + ' (game_package.js). ' + kRepublish);
    // Deflate adds at most five bytes to each 16 KiB it stores, so packed
    // bytes never pass the unpacked limit by more than this.
    const limit = reader.largest + reader.largest / 1024 + 1024;
    const response = await fetchChecked(url, what, limit);
    return reader.read(response.body ? new Response(counted(response, what, limit, onBytes)) : response, what);
  }

  // A small file counted only when whole: reading it part by part would
  // cost the page's thread more than it is worth.
  async function fetchSmall(url, what, onBytes) {
    const response = await fetchChecked(url, what, kLargestFile);
    onBytes(0, unpackedLength(response));
    const bytes = await response.arrayBuffer();
    onBytes(bytes.byteLength, bytes.byteLength);
    return bytes;
  }

  // The loading screen: the bytes of the engine (its two files) and of the game so far.
  const kRepublish = 'The page\'s folder is not whole: publish the game again with quillmarsh-web.';
  const arrived = { 'quillmarsh.js': [0, 0], 'quillmarsh.wasm': [0, 0], 'game.pack': [0, 0] };
  function kilobytes(names) {
    let got = 0, total = 0, known = true;
    for (const name of names) {
      got += arrived[name][0];
      total += arrived[name][1];
      known = known && arrived[name][1] > 0;
    }
    const kb = (n) => Math.ceil(n / 1024).toLocaleString('en');
    return known ? kb(got) + ' of ' + kb(total) + ' KB' : kb(got) + ' KB';
  }
  let progressDue = false;
  function showProgress() {
    progressDue = false;
    progress.textContent = 'Loading: the engine ' + kilobytes(['quillmarsh.js', 'quillmarsh.wasm']) +
                           ', the game ' + kilobytes(['game.pack']);
  }
  // Shown every 0.1 s at most: each showing costs the page a new picture,
  // which from a near server would delay the first frame.
  function counting(name) {
    return (got, total) => {
      arrived[name] = [got, total];
      if (!progressDue) progressDue = setTimeout(showProgress, 100) !== 0;
    };
  }

  // What the engine needs of the browser, said before anything is fetched.
  function whyNoEngine() {
    if (location.protocol === 'file:')
      return 'This page is opened as a file, and browsers let such a page load nothing beside it. ' +
             'Serve its folder with a web server instead, for example run\n  python3 -m http.server\n' +
             'in the folder, then open http://127.0.0.1:8000/';
    // A module of one function with one vector instruction.
    const simd = new Uint8Array([0, 97, 115, 109, 1, 0, 0, 0, 1, 5, 1, 96, 0, 1, 123, 3, 2, 1, 0, 10, 10, 1, 8, 0,
                                 65, 0, 253, 15, 253, 98, 11]);
    if (typeof WebAssembly !== 'object' || !WebAssembly.validate(simd))
      return 'This browser cannot run the game: it lacks WebAssembly SIMD (vector instructions). ' +
             'Open the page in a current Chrome, Edge, Firefox or Safari.';
    return null;
  }

  const replay = params.has('keys');
  const problem = whyNoEngine();
  if (problem !== null) {
    fail('quillmarsh: ' + problem);
    return;
  }
  const engineScript = fetchSmall('quillmarsh.js', 'the engine', counting('quillmarsh.js'));
  const loaded = fetchPackage('game.pack', 'the game package', counting('game.pack'));
  const keysLoaded = replay ? fetchBytes(params.get('keys'), 'the keys file', kLargestFile) : Promise.resolve(null);
  loaded.catch(() => {});
  keysLoaded.catch(() => {});

  const kDumpFile = '/run/dump.json', kRecordFile = '/run/session.keys';
  let gameFiles = null, runArgs = null;

  // One run of the engine on the game's files as the package has them.
  function runGame(extra) {
    install(gameFiles);
    restoreSaves();
    lastErrorLine = null;
    for (const f of [kDumpFile, kRecordFile]) if (Module.FS.analyzePath(f).exists) Module.FS.unlink(f);
    ++state.runs;
    running = true;
    canvas.focus();
    Module.callMain(runArgs.concat(extra));
  }

  function playAgain(extra) {
    ended.hidden = true;
    message.hidden = true;
    keys.length = 0;
    Object.assign(state, { exitCode: null, dump: null, recording: null, error: null });
    try {
      runGame(extra);
    } catch (e) {
      running = false;
      fail('quillmarsh: ' + e.message);
    }
  }

  async function start() {
    try {
      gameFiles = await loaded;
      Module.FS.mkdir('/game');
      Module.FS.mkdir('/run');
      const args = ['--game-dir', '/game'];
      if (replay) {
        Module.FS.writeFile('/run/test.keys', new Uint8Array(await keysLoaded));
        args.push('--headless', '--keys', '/run/test.keys', '--dump-state', kDumpFile);
        if (params.has('until')) args.push('--until-ms', params.get('until'));
        if (params.has('frames')) args.push('--frames', params.get('frames'));
      } else if (params.has('dump')) {
        args.push('--dump-state', kDumpFile);
      }
      if (!replay && params.has('record')) args.push('--record', kRecordFile);
      runArgs = args;
      runGame([]);
    } catch (e) {
      running = false;
      fail('quillmarsh: ' + e.message);
    }
  }

  window.addEventListener('error', (e) => fail('quillmarsh: ' + e.message));
  // The engine's code is asked for once its script is here (the script
  // would otherwise share the line with it and come later), and compiles
  // while it arrives; a copy of the stream is read for the count alone. A
  // server that does not call it application/wasm gets a second, plain request.
  const engineCode = engineScript.then(() => fetchChecked('quillmarsh.wasm', 'the engine', kLargestFile)).then((response) => {
    const count = counted(response.clone(), 'the engine', kLargestFile, counting('quillmarsh.wasm')).getReader();
    (async () => { while (!(await count.read()).done); })().catch(() => {});
    return WebAssembly.compileStreaming(response).catch((e) => {
      if (!(e instanceof TypeError)) throw e;
      return fetchBytes('quillmarsh.wasm', 'the engine', kLargestFile).then((bytes) => WebAssembly.compile(bytes));
    });
  });
  engineCode.catch(() => {});
  engineScript.then((script) => {
    window.Module = {
      qmPage: page,
      noInitialRun: true,
      instantiateWasm(imports, receive) {
        engineCode.then((code) => WebAssembly.instantiate(code, imports).then((made) => receive(made, code)))
          .catch((e) => fail('quillmarsh: ' + e.message));
        return {};
      },
      print: (text) => console.log(text),
      printErr: (text) => {
        lastErrorLine = text;
        console.error(text);
      },
      onAbort: (what) => fail('quillmarsh: the engine stopped (' + what + ')'),
      onRuntimeInitialized: start,
    };
    const engine = document.createElement('script');
    engine.src = URL.createObjectURL(new Blob([script], { type: 'text/javascript' }));
    document.body.appendChild(engine);
  }, (e) => fail('quillmarsh: ' + e.message));
})();
