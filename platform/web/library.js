// The page's side of the web backend: browser storage, fetch, the canvas, Web Audio and links.
// The C declarations are in platform/web/Browser.hpp; the page (app/web/page.js) sets up
// the canvas and sends pointer, key and visibility events to the exported riddlet_* functions.

mergeInto(LibraryManager.library, {
  // Bytes travel as strings of char codes 0..255, which localStorage keeps exactly.
  $riddletBytes__deps: ['malloc'],
  $riddletBytes: {
    toString: function (ptr, length) {
      var out = '';
      for (var i = 0; i < length; i += 8192)
        out += String.fromCharCode.apply(null, HEAPU8.subarray(ptr + i, ptr + Math.min(length, i + 8192)));
      return out;
    },
    toHeap: function (text) {
      var ptr = _malloc(text.length + 1);
      for (var i = 0; i < text.length; ++i) HEAPU8[ptr + i] = text.charCodeAt(i) & 255;
      HEAPU8[ptr + text.length] = 0;
      return ptr;
    },
  },

  riddlet_storage_get__deps: ['$riddletBytes'],
  riddlet_storage_get: function (key, lengthOut) {
    var value = null;
    try { value = window.localStorage.getItem(UTF8ToString(key)); } catch (e) { value = null; }
    if (value === null) return 0;
    HEAP32[lengthOut >> 2] = value.length;
    return riddletBytes.toHeap(value);
  },
  riddlet_storage_set__deps: ['$riddletBytes'],
  riddlet_storage_set: function (key, bytes, length) {
    try {
      window.localStorage.setItem(UTF8ToString(key), riddletBytes.toString(bytes, length));
      return 1;
    } catch (e) {
      return 0;
    }
  },
  riddlet_storage_remove: function (key) {
    try { window.localStorage.removeItem(UTF8ToString(key)); } catch (e) {}
  },
  riddlet_storage_keys__deps: ['$riddletBytes'],
  riddlet_storage_keys: function (prefix) {
    var start = UTF8ToString(prefix), keys = [];
    try {
      for (var i = 0; i < window.localStorage.length; ++i) {
        var key = window.localStorage.key(i);
        if (key.indexOf(start) === 0) keys.push(key);
      }
    } catch (e) {}
    var json = JSON.stringify(keys);
    var size = lengthBytesUTF8(json) + 1, ptr = _malloc(size);
    stringToUTF8(json, ptr, size);
    return ptr;
  },

  // Walks the file system's nodes in JavaScript: through the C library, each step is a system
  // call that looks the path up again.
  riddlet_list_files__deps: ['malloc', '$FS'],
  riddlet_list_files: function (folder) {
    var files = [], linked = false;
    var walk = function (node, prefix) {
      Object.keys(node.contents).forEach(function (name) {
        var child = node.contents[name];
        if (FS.isLink(child.mode)) linked = true;
        else if (FS.isDir(child.mode)) walk(child, prefix + name + '/');
        else if (FS.isFile(child.mode)) files.push(prefix + name);
      });
    };
    try {
      var root = FS.lookupPath(UTF8ToString(folder)).node;
      if (!FS.isDir(root.mode)) return 0;
      walk(root, '');
    } catch (e) {
      return 0;
    }
    if (linked) return 0;
    var text = files.join('\n');
    var size = lengthBytesUTF8(text) + 1, ptr = _malloc(size);
    stringToUTF8(text, ptr, size);
    return ptr;
  },

  // A readable answer when the server allows this page (same origin or CORS); else an opaque one
  // that proves only that it answered. A page served over https may not ask over http.
  riddlet_fetch__deps: ['malloc', 'free'],
  riddlet_fetch: function (id, urlPtr, timeoutMs) {
    var url = UTF8ToString(urlPtr);
    if (location.protocol === 'https:' && url.indexOf('http:') === 0) url = 'https:' + url.substring(5);
    var done = function (status, opaque, bytes, error) {
      var body = 0, length = 0;
      if (bytes && bytes.length) {
        body = _malloc(bytes.length);
        HEAPU8.set(bytes, body);
        length = bytes.length;
      }
      var size = lengthBytesUTF8(error) + 1, errorPtr = _malloc(size);
      stringToUTF8(error, errorPtr, size);
      Module['_riddlet_fetch_done'](id, status, opaque, body, length, errorPtr);
      if (body) _free(body);
      _free(errorPtr);
    };
    var ask = function (mode) {
      var abort = new AbortController();
      var timer = setTimeout(function () { abort.abort(); }, timeoutMs);
      return fetch(url, { mode: mode, cache: 'no-store', redirect: 'follow', signal: abort.signal })
        .finally(function () { clearTimeout(timer); });
    };
    ask('cors')
      .then(function (response) {
        return response.arrayBuffer().then(function (buffer) {
          done(response.status, 0, new Uint8Array(buffer), '');
        });
      })
      .catch(function (corsError) {
        if (corsError && corsError.name === 'AbortError') return done(0, 0, null, 'timed out');
        ask('no-cors')
          .then(function (response) {
            if (response.type === 'opaque') done(0, 1, null, 'the server answered, but not to this page (no CORS headers)');
            else done(response.status, 0, null, '');
          })
          .catch(function (error) {
            done(0, 0, null, error && error.name === 'AbortError' ? 'timed out' : 'no answer: ' + (error && error.message || error));
          });
      });
  },

  riddlet_canvas_size: function (widthOut, heightOut) {
    var canvas = Module['canvas'];
    HEAP32[widthOut >> 2] = canvas.width;
    HEAP32[heightOut >> 2] = canvas.height;
  },
  // One ImageData over the frame in the wasm heap (made again when the heap grows): each dirty
  // rectangle is one putImageData of it. The canvas's own pixels go when it is resized or its
  // context is lost (page.js and riddlet_page_listen clear `shown`); then all of it goes again.
  riddlet_present: function (rgba, width, height, rects, count) {
    var canvas = Module['canvas'];
    if (canvas.width !== width || canvas.height !== height) return;  // resized since it was drawn
    var view = Module['riddletView'];
    if (!view || view.width !== width || view.height !== height) {
      view = Module['riddletView'] = { width: width, height: height, shown: false, data: null,
                                       context: canvas.getContext('2d', { alpha: false }) };
    }
    if (!view.data || view.data.data.buffer !== HEAPU8.buffer || view.rgba !== rgba) {
      view.data = new ImageData(new Uint8ClampedArray(HEAPU8.buffer, rgba, width * height * 4), width, height);
      view.rgba = rgba;
    }
    var pixels = 0;
    if (!view.shown) {
      view.context.putImageData(view.data, 0, 0);
      view.shown = true;
      pixels = width * height;
    } else {
      for (var i = 0, at = rects >> 2; i < count; ++i, at += 4) {
        var w = HEAP32[at + 2], h = HEAP32[at + 3];
        view.context.putImageData(view.data, 0, 0, HEAP32[at], HEAP32[at + 1], w, h);
        pixels += w * h;
      }
    }
    Module['riddletPresented'] = (Module['riddletPresented'] || 0) + pixels;
    // For the figures: when the first frame showed, in ms since the page started loading.
    if (Module['riddletFirstFrame'] === undefined) Module['riddletFirstFrame'] = performance.now();
  },
  // The last 1200 animation frames (20 s at 60 a second), for the figures and the browser test.
  riddlet_frame_done: function (workMs, steps, gameSeconds) {
    var frames = Module['riddletFrames'] || (Module['riddletFrames'] = []);
    frames.push({ at: performance.now(), work: workMs, steps: steps, game: gameSeconds,
                  pixels: Module['riddletPresented'] || 0 });
    if (frames.length > 1200) frames.shift();
    Module['riddletPresented'] = 0;
  },

  // Voices play AudioBuffers made once per clip and filled in parts (the music a part per frame).
  // The context is made at the first tap, as browsers ask (making one takes a long turn of the
  // page): until then one-shots are dropped and looping voices wait, as does a voice whose clip is
  // not filled yet. Web Audio cannot pause a source: a paused voice keeps its offset and starts a
  // new source there on resume.
  $riddletAudio: {
    // The Maps are made on first use: a library object is written out as source, not as a value.
    context: null, clips: null, voices: null, unlocked: false,
    state: function () {
      if (!this.clips) {
        this.clips = new Map();
        this.voices = new Map();
      }
      return this;
    },
    // At the first tap: the context, and the looping voices that waited for it.
    unlock: function () {
      if (this.unlocked) return;
      this.unlocked = true;
      var Context = window.AudioContext || window.webkitAudioContext;
      if (!Context) return;
      this.context = new Context({ sampleRate: 44100 });
      var self = this.state();
      this.voices.forEach(function (v, voice) { self.play(voice); });
    },
    // Starts a voice that is due to play, once its clip is filled and the context made.
    play: function (voice) {
      var ctx = this.context, v = this.voices.get(voice);
      if (!ctx || v.paused || v.source || v.clip.left > 0) return;
      if (!v.gain) {
        v.gain = ctx.createGain();
        v.gain.gain.value = v.level;
        v.gain.connect(ctx.destination);
      }
      var source = ctx.createBufferSource();
      source.buffer = v.clip.buffer;
      source.loop = v.loop;
      source.connect(v.gain);
      source.start(0, v.offset % v.clip.buffer.duration);
      v.source = source;
      v.startedAt = ctx.currentTime - v.offset;
      if (!v.loop) source.onended = function () { if (v.source === source) v.source = null; };
    },
    halt: function (v) {
      if (!v.source) return;
      v.source.onended = null;
      try { v.source.stop(); } catch (e) {}
      v.source = null;
    },
  },
  riddlet_audio_clip__deps: ['$riddletAudio'],
  riddlet_audio_clip: function (clip, frames) {
    if (typeof AudioBuffer === 'undefined' || frames <= 0) return;
    var buffer = new AudioBuffer({ numberOfChannels: 2, length: frames, sampleRate: 44100 });
    riddletAudio.state().clips.set(clip, { buffer: buffer, left: frames });
  },
  riddlet_audio_fill__deps: ['$riddletAudio'],
  riddlet_audio_fill: function (clip, pcm, first, frames) {
    var audio = riddletAudio.state(), entry = audio.clips.get(clip);
    if (!entry) return;
    var left = entry.buffer.getChannelData(0), right = entry.buffer.getChannelData(1);
    for (var i = 0, at = pcm >> 1; i < frames; ++i, at += 2) {
      left[first + i] = HEAP16[at] / 32768;
      right[first + i] = HEAP16[at + 1] / 32768;
    }
    entry.left -= frames;
    if (entry.left > 0) return;
    audio.voices.forEach(function (v, voice) { if (v.clip === entry) audio.play(voice); });
  },
  riddlet_audio_start__deps: ['$riddletAudio'],
  riddlet_audio_start: function (voice, clip, loop, gain) {
    var audio = riddletAudio.state(), entry = audio.clips.get(clip);
    // Before the first tap a one-shot would all play at once later.
    if (!entry || (!audio.unlocked && !loop)) return;
    audio.voices.set(voice, { clip: entry, gain: null, level: gain, loop: !!loop, offset: 0, source: null,
                              startedAt: 0, paused: false });
    audio.play(voice);
  },
  riddlet_audio_gain__deps: ['$riddletAudio'],
  riddlet_audio_gain: function (voice, gain) {
    var v = riddletAudio.state().voices.get(voice);
    if (!v) return;
    v.level = gain;
    if (v.gain) v.gain.gain.value = gain;
  },
  riddlet_audio_pause__deps: ['$riddletAudio'],
  riddlet_audio_pause: function (voice, paused) {
    var audio = riddletAudio.state(), v = audio.voices.get(voice);
    if (!v) return;
    if (paused && v.source) v.offset = audio.context.currentTime - v.startedAt;
    if (paused) audio.halt(v);
    v.paused = !!paused;
    audio.play(voice);
  },
  riddlet_audio_stop__deps: ['$riddletAudio'],
  riddlet_audio_stop: function (voice) {
    var audio = riddletAudio.state(), v = audio.voices.get(voice);
    if (!v) return;
    audio.halt(v);
    if (v.gain) v.gain.disconnect();
    audio.voices.delete(voice);
  },

  // The one finger: the first pointer (mouse, pen or touch) that goes down on the canvas, until it
  // goes up. Keys as the game names them; the back key (history back) as Escape; the page hidden as
  // focus lost. The first tap also unlocks sound, as browsers ask.
  riddlet_page_listen__deps: ['$riddletAudio', 'malloc', 'free'],
  riddlet_page_listen: function () {
    var canvas = Module['canvas'], finger = null;
    var point = function (e) {
      var box = canvas.getBoundingClientRect();
      return [(e.clientX - box.left) * canvas.width / box.width, (e.clientY - box.top) * canvas.height / box.height];
    };
    var send = function (kind, e) {
      var p = point(e);
      Module['_riddlet_pointer'](kind, p[0], p[1]);
    };
    canvas.addEventListener('pointerdown', function (e) {
      riddletAudio.state().unlock();
      var ctx = riddletAudio.context;
      if (ctx && ctx.state !== 'running') ctx.resume();
      if (finger !== null) return;
      finger = e.pointerId;
      canvas.setPointerCapture(e.pointerId);
      send(0, e);
      e.preventDefault();
    });
    canvas.addEventListener('pointermove', function (e) {
      if (e.pointerId === finger) send(1, e);
    });
    var lift = function (e) {
      if (e.pointerId !== finger) return;
      finger = null;
      send(2, e);
    };
    canvas.addEventListener('pointerup', lift);
    canvas.addEventListener('pointercancel', lift);
    canvas.addEventListener('contextmenu', function (e) { e.preventDefault(); });
    // A restored 2D context starts blank.
    canvas.addEventListener('contextrestored', function () {
      if (Module['riddletView']) Module['riddletView'].shown = false;
    });

    var keyName = function (e) {
      var code = e.code || '';
      if (code.indexOf('Key') === 0) return code.substring(3);
      if (code.indexOf('Digit') === 0) return 'Alpha' + code.substring(5);
      var names = { Escape: 'Escape', Enter: 'Return', Space: 'Space', Backspace: 'Backspace', Tab: 'Tab' };
      return names[code] || null;
    };
    var key = function (name, down) {
      var size = lengthBytesUTF8(name) + 1, ptr = _malloc(size);
      stringToUTF8(name, ptr, size);
      Module['_riddlet_key'](ptr, down);
      _free(ptr);
    };
    var onKey = function (down) {
      return function (e) {
        var name = keyName(e);
        if (!name || e.repeat) return;
        key(name, down);
        e.preventDefault();
      };
    };
    window.addEventListener('keydown', onKey(1));
    window.addEventListener('keyup', onKey(0));

    history.pushState({ riddlet: true }, '');
    window.addEventListener('popstate', function () {
      key('Escape', 1);
      key('Escape', 0);
      history.pushState({ riddlet: true }, '');
    });
    document.addEventListener('visibilitychange', function () {
      Module['_riddlet_focus'](document.visibilityState === 'visible' ? 1 : 0);
    });
  },

  riddlet_vibrate: function (pattern, count) {
    // Android browsers have it; desktops and iOS do not, and the game shows every pattern anyway.
    if (typeof navigator.vibrate !== 'function') return;
    const timings = [];
    for (let i = 0; i < count; i++) timings.push(HEAP32[(pattern >> 2) + i]);
    try {
      navigator.vibrate(timings);
    } catch (e) {
      // A page not yet touched may be refused; nothing to do about it.
    }
  },
  riddlet_open_url: function (url) {
    window.open(UTF8ToString(url), '_blank', 'noopener');
  },
  riddlet_console_line: function (line) {
    console.log(UTF8ToString(line));
  },
});
