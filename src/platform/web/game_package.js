// The game's package as the page reads it: the format is the one
// tools/web/game_package.h describes and quillmarsh-web writes, unpacked
// with the browser's DecompressionStream, and the limit is the writer's,
// which quillmarsh-web puts in here. Nothing in a package may name a place
// outside the game.
(function (root) {
  'use strict';
  const kLargestPackage = Number('@LARGEST_PACKAGE@');

  // The unpacked bytes, refused as soon as they pass the limit.
  async function inflated(response, what) {
    const reader = response.body.pipeThrough(new DecompressionStream('deflate')).getReader();
    const pieces = [];
    let total = 0;
    for (;;) {
      let piece;
      try {
        piece = await reader.read();
      } catch (e) {
        throw new Error(what + ' is damaged or not a game package (' + e.message + ')');
      }
      if (piece.done) break;
      total += piece.value.length;
      if (!(total <= kLargestPackage)) {
        reader.cancel();
        throw new Error(what + ' is larger than ' + kLargestPackage + ' bytes unpacked');
      }
      pieces.push(piece.value);
    }
    const bytes = new Uint8Array(total);
    let at = 0;
    for (const p of pieces) {
      bytes.set(p, at);
      at += p.length;
    }
    return bytes;
  }

  // [{ parts: ['tiles', 'title.bmp'], data: Uint8Array }, ...]
  function unpacked(bytes, what) {
    const view = new DataView(bytes.buffer, bytes.byteOffset, bytes.byteLength);
    const names = new TextDecoder('utf-8', { fatal: true });
    const magic = 'QMPACK1\n';
    let at = 0;
    const need = (n) => { if (at + n > bytes.length) throw new Error(what + ' is cut short'); };
    need(magic.length + 4);
    for (let i = 0; i < magic.length; ++i)
      if (bytes[i] !== magic.charCodeAt(i)) throw new Error(what + ' is not a game package');
    at = magic.length;
    const count = view.getUint32(at, true);
    at += 4;
    const files = [];
    for (let i = 0; i < count; ++i) {
      need(2);
      const length = view.getUint16(at, true);
      at += 2;
      need(length + 4);
      const name = names.decode(bytes.subarray(at, at + length));
      at += length;
      const parts = name.split('/');
      if (parts.some((p) => p === '' || p === '.' || p === '..' || /[\u0000-\u001f\\]/.test(p)))
        throw new Error(what + ' names a file it may not: ' + JSON.stringify(name));
      const size = view.getUint32(at, true);
      at += 4;
      need(size);
      files.push({ parts: parts, data: bytes.subarray(at, at + size) });
      at += size;
    }
    if (at !== bytes.length) throw new Error(what + ' has bytes after its last file');
    return files;
  }

  async function load(url, what) {
    const response = await fetch(url);
    if (!response.ok) throw new Error('cannot load ' + what + ' (' + url + '): ' + response.status + ' ' +
                                      response.statusText);
    return read(response, what);
  }

  async function read(response, what) {
    return unpacked(await inflated(response, what), what);
  }

  root.quillmarshPackage = { load: load, read: read, largest: kLargestPackage };
})(typeof window !== 'undefined' ? window : globalThis);
