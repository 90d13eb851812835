// The page around the program: what its address asks for (?program=showcase, ?input=FILE&seed=N,
// ?shots=N,M to keep the pictures of those frames, ?trace=N to keep the trace lines of the latest
// N frames, ?depth=32 for 32-bit surfaces, ?atlas=0 to draw every glyph with the canvas, as fonts
// missing from the glyph atlas are), the faces, the program's file system, and the services the
// page backend calls (Module.milterraPage). window.milterra tells a browser that drives the page
// what has happened: frames presented, the trace lines and costs of the frames kept, boxes shown.
// Nothing it keeps grows with the frames.
'use strict';
(function () {
  const params = new URLSearchParams(location.search);
  const program = params.get('program') === 'showcase' ? 'showcase' : 'game';
  const inputUrl = params.get('input');
  const seed = params.get('seed');
  const depth = params.get('depth') === '32' ? '32' : null;
  const atlas = params.get('atlas') !== '0';
  // Glyph coverage from this level up (of 255) is a text pixel; the address may set it, to
  // measure it against the desktop's glyphs.
  const glyphThreshold = Number(params.get('glyphThreshold')) || 128;
  const shotFrames = new Set((params.get('shots') || '').split(',').filter(Boolean).map(Number));
  // Trace lines (12 to 16 KB each) are made and kept only when asked for, of the latest frames.
  const traceLimit = 10000;
  const traced = Math.min(Math.max(Math.floor(Number(params.get('trace'))) || 0, 0), traceLimit);
  const canvas = document.getElementById('canvas');
  const status = document.getElementById('status');

  const state = window.milterra = {
    facesFetched: [],
    program, frames: 0, shots: {}, boxes: [], problems: [], errors: [], exited: null,
    firstFrameMs: null,
    answerBox: null,  // set while a box waits: answerBox(true) is OK or Yes
    traced,
    // The trace line of frame n (from 1), while it is among the latest `traced`; else null.
    trace: (n = state.frames) => kept(n) ? ring.lines[n % traced] : null,
    traceLines: (first, last) => span(first, last, (n) => ring.lines[n % traced]),
    // What frames first … last cost, in ms: the whole frame, and its present.
    frameMs: (first, last) => span(first, last, (n) => ring.frameMs[n % traced]),
    presentMs: (first, last) => span(first, last, (n) => ring.presentMs[n % traced]),
  };
  const ring = { lines: new Array(traced).fill(null), frameMs: new Float64Array(traced),
                 presentMs: new Float64Array(traced) };
  const kept = (n) => traced > 0 && n >= 1 && n <= state.frames && n > state.frames - traced;
  function span(first, last, get) {
    const out = [];
    for (let n = first; n <= last; ++n) if (kept(n)) out.push(get(n));
    return out;
  }

  // The faces, as web fonts for the canvas and as files whose tables give their metrics.
  const faces = [
    { name: 'IPAGothic', url: 'fonts/ipag.ttf' },
    { name: 'IPAMincho', url: 'fonts/ipam.ttf' },
  ];

  // unitsPerEm, usWinAscent, usWinDescent, xAvgCharWidth, underlinePosition,
  // underlineThickness, yStrikeoutPosition, yStrikeoutSize.
  function readMetrics(buffer) {
    const d = new DataView(buffer);
    const tables = {};
    const count = d.getUint16(4);
    for (let i = 0; i < count; ++i) {
      const at = 12 + i * 16;
      const tag = String.fromCharCode(d.getUint8(at), d.getUint8(at + 1), d.getUint8(at + 2),
                                      d.getUint8(at + 3));
      tables[tag] = d.getUint32(at + 8);
    }
    if (tables.head === undefined || tables['OS/2'] === undefined || tables.post === undefined)
      return null;
    const os2 = tables['OS/2'];
    return [d.getUint16(tables.head + 18), d.getUint16(os2 + 74), d.getUint16(os2 + 76),
            d.getInt16(os2 + 2), d.getInt16(tables.post + 8), d.getInt16(tables.post + 10),
            d.getInt16(os2 + 28), d.getInt16(os2 + 26)];
  }

  // Fetched when a font first asks for the face; its metrics, or null when it cannot be had.
  function loadFace(face) {
    if (!face.loading) {
      face.loading = (async () => {
        state.facesFetched.push(face.name);
        try {
          const buffer = await (await fetch(face.url)).arrayBuffer();
          const metrics = readMetrics(buffer);
          const font = new FontFace(face.name, buffer);
          await font.load();
          document.fonts.add(font);
          return metrics;
        } catch (e) {
          state.problems.push('face ' + face.name + ': ' + e);
          return null;
        }
      })();
    }
    return face.loading;
  }

  const glyphCanvas = document.createElement('canvas');
  const glyphs = glyphCanvas.getContext('2d', { willReadFrequently: true });

  function renderGlyph(face, em, sx, m, bold, codePoint, bits, capacity, box) {
    const side = Math.floor(Math.sqrt(capacity));
    if (glyphCanvas.width !== side) {
      glyphCanvas.width = side;
      glyphCanvas.height = side;
    }
    const o = Math.floor(side / 2);
    glyphs.setTransform(1, 0, 0, 1, 0, 0);
    glyphs.clearRect(0, 0, side, side);
    const [xx, xy, yx, yy] = m;
    // The transform is given y up; the canvas's y runs down.
    glyphs.setTransform(xx * sx, -yx * sx, -xy, yy, o, o);
    glyphs.font = em + 'px ' + faces[face].name;
    glyphs.textBaseline = 'alphabetic';
    glyphs.fillStyle = '#000';
    const text = String.fromCodePoint(codePoint);
    // Bold widens along the line by `bold` pixels: the glyph drawn at each step of the way.
    for (let k = 0; k <= bold; ++k) glyphs.fillText(text, (k - bold / 2) / sx, 0);
    const advance = Math.round(glyphs.measureText(text).width * sx);
    const pixels = glyphs.getImageData(0, 0, side, side).data;
    let x0 = side, y0 = side, x1 = -1, y1 = -1;
    for (let y = 0; y < side; ++y)
      for (let x = 0; x < side; ++x)
        if (pixels[(y * side + x) * 4 + 3] >= glyphThreshold) {
          if (x < x0) x0 = x;
          if (x > x1) x1 = x;
          if (y < y0) y0 = y;
          if (y > y1) y1 = y;
        }
    const heap = Module.HEAPU8, words = Module.HEAP32;
    if (x1 < 0) {
      words.set([0, 0, 0, 0, advance], box >> 2);
      return 1;
    }
    const w = x1 - x0 + 1, h = y1 - y0 + 1;
    if (w * h > capacity) return 0;
    for (let y = 0; y < h; ++y)
      for (let x = 0; x < w; ++x)
        heap[bits + y * w + x] = pixels[((y0 + y) * side + x0 + x) * 4 + 3] >= glyphThreshold ? 1 : 0;
    words.set([x0 - o, y0 - o, w, h, advance], box >> 2);
    return 1;
  }

  // The canvas at the largest whole multiple of its size that the window holds (smaller than
  // one, it is shrunk to fit).
  function fitCanvas() {
    if (!canvas.width) return;
    const k = Math.min(innerWidth / canvas.width, innerHeight / canvas.height);
    const scale = k >= 1 ? Math.floor(k) : k;
    canvas.style.width = canvas.width * scale + 'px';
    canvas.style.height = canvas.height * scale + 'px';
  }
  addEventListener('resize', fitCanvas);
  const view = canvas.getContext('2d');
  let frameImage = null;  // over the program's frame pixels
  let canvasCleared = true;  // by a change of its size, or by the browser (a lost context)
  canvas.addEventListener('contextrestored', () => { canvasCleared = true; });

  // Sound: a context and its worklet, run from the time the program first plays something (a
  // context that runs wakes its audio thread every 3 ms, heard or not), and started by the
  // first key or click.
  let audio = null;
  function resumeAudio() {
    if (audio && audio.wanted && audio.context.state !== 'running') audio.context.resume();
    if (beeper && beeper.state !== 'running') beeper.resume();
  }
  addEventListener('keydown', resumeAudio, true);
  addEventListener('mousedown', resumeAudio, true);
  let beeper = null;
  // What the sound output has done: frames handed to the worklet and played, the context's state.
  state.sound = () => audio && { sent: audio.sent, played: audio.played, rate: audio.context.sampleRate,
                                 running: audio.context.state === 'running', worklet: !!audio.node,
                                 peak: audio.peak };

  function showBox(text, caption, yesNo) {
    state.boxes.push({ text, caption, yesNo });
    const box = document.getElementById('box');
    document.getElementById('box-caption').textContent = caption;
    document.getElementById('box-text').textContent = text;
    const buttons = document.getElementById('box-buttons');
    buttons.textContent = '';
    return new Promise((resolve) => {
      const answer = (yes) => {
        box.style.display = 'none';
        state.answerBox = null;
        canvas.focus();
        resolve(yes ? 1 : 0);
      };
      for (const [label, yes] of yesNo ? [['はい', true], ['いいえ', false]] : [['OK', true]]) {
        const b = document.createElement('button');
        b.textContent = label;
        b.onclick = () => answer(yes);
        buttons.appendChild(b);
      }
      state.answerBox = answer;
      box.style.display = 'flex';
      buttons.firstChild.focus();
    });
  }

  const page = {
    showCanvas(width, height, title) {
      canvas.width = width;
      canvas.height = height;
      canvasCleared = true;
      canvas.style.display = 'block';
      status.style.display = 'none';
      document.title = title;
      fitCanvas();
      canvas.focus();
    },
    hideCanvas() { canvas.style.display = 'none'; },
    setCursor(visible) { canvas.style.cursor = visible ? 'default' : 'none'; },
    // The frame's pixels, in the program's memory, of which [left, right) × [top, bottom) changed
    // since the last; a canvas cleared meanwhile is given the whole frame.
    putFrame(rgba, width, height, x, y, left, top, right, bottom) {
      if (!frameImage || frameImage.data.buffer !== rgba.buffer ||
          frameImage.data.byteOffset !== rgba.byteOffset || frameImage.width !== width ||
          frameImage.height !== height)
        frameImage = new ImageData(new Uint8ClampedArray(rgba.buffer, rgba.byteOffset,
                                                         rgba.length), width, height);
      if (canvasCleared)
        view.putImageData(frameImage, x, y);
      else if (right > left && bottom > top)
        view.putImageData(frameImage, x, y, left, top, right - left, bottom - top);
      canvasCleared = false;
      const frame = state.frames + 1;
      if (shotFrames.has(frame)) state.shots[frame] = encodeRgba(rgba);
    },
    frameShown(frame, trace, frameMs, presentMs) {
      state.frames = frame;
      if (traced > 0) {
        ring.lines[frame % traced] = trace;
        ring.frameMs[frame % traced] = frameMs;
        ring.presentMs[frame % traced] = presentMs;
      }
      if (state.firstFrameMs === null) state.firstFrameMs = performance.now();
    },
    problem(what) { state.problems.push(what); status.textContent = what; },
    messageBox: showBox,
    beep() {
      if (!beeper) beeper = new AudioContext();
      const t = beeper.currentTime, g = beeper.createGain(), o = beeper.createOscillator();
      o.frequency.setValueAtTime(880, t);
      o.frequency.setValueAtTime(660, t + 0.075);
      g.gain.setValueAtTime(0.2, t);
      g.gain.linearRampToValueAtTime(0, t + 0.15);
      o.connect(g).connect(beeper.destination);
      o.start(t);
      o.stop(t + 0.15);
    },
    openSound(rate, channels, bits) {
      if (typeof AudioContext === 'undefined' || typeof AudioWorkletNode === 'undefined')
        return false;
      let context;
      try {
        context = new AudioContext({ sampleRate: rate });
      } catch (e) {
        return false;
      }
      context.suspend();
      audio = { context, node: null, sent: 0, played: 0, frameBytes: channels * bits / 8,
                sampleBits: bits, peak: 0, wanted: false };
      const mine = audio;
      context.audioWorklet.addModule('sound_worklet.js').then(() => {
        if (audio !== mine) return;
        mine.node = new AudioWorkletNode(context, 'milterra-feed', {
          outputChannelCount: [2], processorOptions: { channels, bits } });
        mine.node.port.onmessage = (e) => { mine.played = e.data; };
        mine.node.connect(context.destination);
      });
      return true;
    },
    runSound() {
      audio.wanted = true;
      audio.context.resume();
    },
    closeSound() {
      if (audio) audio.context.close();
      audio = null;
    },
    queuedSoundFrames() {
      if (!audio || !audio.node || audio.context.state !== 'running') return -1;
      return audio.sent - audio.played;
    },
    queueSound(bytes) {
      audio.sent += bytes.length / audio.frameBytes;
      const samples = audio.frameBytes % 2 === 0 && bytes.length % 2 === 0 &&
                      audio.sampleBits === 16 ? new Int16Array(bytes.buffer) : null;
      if (samples) for (const v of samples) if (Math.abs(v) > audio.peak) audio.peak = Math.abs(v);
      audio.node.port.postMessage(bytes, [bytes.buffer]);
    },
    faceMetrics(face) { return faces[face] ? loadFace(faces[face]) : Promise.resolve(null); },
    renderGlyph,
  };

  function encodeRgba(rgba) {
    let s = '';
    for (let i = 0; i < rgba.length; i += 0x8000)
      s += String.fromCharCode.apply(null, rgba.subarray(i, i + 0x8000));
    return btoa(s);
  }

  function loadScript(src) {
    return new Promise((resolve, reject) => {
      const s = document.createElement('script');
      s.src = src;
      s.onload = resolve;
      s.onerror = () => reject(new Error('cannot load ' + src));
      document.body.appendChild(s);
    });
  }

  // A session's script: from the page's own server only (an address elsewhere, or a data: one,
  // would let a link play keys the page's owner never served), whole within sessionSeconds, and
  // no larger than the runner reads one (16 MiB).
  const sessionSeconds = 20;
  async function readSession(url) {
    let where;
    try {
      where = new URL(url, location.href);
    } catch (e) {
      throw new Error('cannot read ' + url + ': not an address');
    }
    if (where.origin !== location.origin)
      throw new Error('cannot read ' + url + ': a session is read from this page\'s server (' +
                      location.origin + ') only');
    const stop = new AbortController();
    const timer = setTimeout(() => stop.abort(), sessionSeconds * 1000);
    try {
      // A redirection elsewhere fails as the address itself would.
      const reply = await fetch(where, { mode: 'same-origin', signal: stop.signal });
      if (!reply.ok) throw new Error('cannot read ' + url);
      return await readWhole(url, reply.body.getReader());
    } catch (e) {
      if (stop.signal.aborted)
        throw new Error('cannot read ' + url + ': it did not arrive within ' + sessionSeconds +
                        ' seconds');
      throw e;
    } finally {
      clearTimeout(timer);
    }
  }

  async function readWhole(url, reader) {
    const limit = 16 << 20, parts = [];
    let size = 0;
    for (;;) {
      const { done, value } = await reader.read();
      if (done) break;
      size += value.length;
      if (size > limit) {
        reader.cancel();
        throw new Error(url + ' is larger than 16 MiB, the most an input script may be');
      }
      parts.push(value);
    }
    const bytes = new Uint8Array(size);
    let at = 0;
    for (const part of parts) {
      bytes.set(part, at);
      at += part.length;
    }
    return bytes;
  }

  async function start() {
    const args = ['--program', program];
    if (traced > 0) args.push('--trace', 'on');
    let session = null;
    if (inputUrl) {
      session = await readSession(inputUrl);
      args.push('--input', '/milterra/session.input');
    }
    if (seed !== null) args.push('--seed', seed);
    window.Module = {
      arguments: args,
      milterraPage: page,
      print: (line) => console.log(line),
      printErr: (line) => {  // the program's standard error, its latest thousand lines kept
        if (state.errors.length === 1000) state.errors.shift();
        state.errors.push(line);
        console.warn(line);
      },
      preRun: [() => {
        // The program's own folder: where it finds its pictures and world files.
        FS.mkdirTree('/milterra');
        FS.symlink('/milterra/milterra', '/proc/self/exe');
        if (session) FS.writeFile('/milterra/session.input', session);
        if (depth) ENV.MILTERRA_DEPTH = depth;
        if (!atlas) ENV.MILTERRA_GLYPH_ATLAS = '0';
        FS.chdir('/milterra');
      }],
      onExit: (code) => { state.exited = code; },
    };
    await loadScript(program + '-data.js');
    await loadScript('milterra.js');
  }

  start().catch((e) => page.problem(String(e)));
})();
