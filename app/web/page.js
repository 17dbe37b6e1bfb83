// Starts the game in this page: fits the canvas to the page in portrait at the device pixel
// ratio (or to ?size=WxH), loads ?script= and ?sim= (only from this page's own origin) into the
// page's file system and passes them on as the program's command line with ?seed=, ?record=1 and
// ?log= (the least log level shown: error, warning, info or debug); registers the service
// worker that keeps the game playable offline.
'use strict';

(function () {
  var params = new URLSearchParams(location.search);
  var canvas = document.getElementById('canvas');
  var message = document.getElementById('message');
  var args = [];
  var fixed = null;

  var size = params.get('size');
  if (size !== null) {
    var match = /^(\d{2,5})x(\d{2,5})$/.exec(size);
    if (match) fixed = { width: +match[1], height: +match[2] };
    else console.log('riddlet-error ?size=' + size + ' is not WIDTHxHEIGHT; the page size is used');
  }

  // The canvas's box is the page's portrait area, set in index.html's style; a fixed ?size= gives
  // it that size's shape instead. Its pixels are the box at the device pixel ratio.
  if (fixed) {
    canvas.style.aspectRatio = fixed.width + ' / ' + fixed.height;
    canvas.style.width = 'min(100vw, ' + (100 * fixed.width / fixed.height) + 'dvh)';
    canvas.style.height = 'auto';
  }
  function fit() {
    var ratio = window.devicePixelRatio || 1;
    var width = fixed ? fixed.width : Math.round(canvas.clientWidth * ratio);
    var height = fixed ? fixed.height : Math.round(canvas.clientHeight * ratio);
    if (canvas.width === width && canvas.height === height) return;
    // Setting the size blanks the canvas: the next frame is presented whole.
    canvas.width = width;
    canvas.height = height;
    if (window.Module && Module.riddletView) Module.riddletView.shown = false;
  }
  fit();
  window.addEventListener('resize', fit);
  if (fixed) args.push('--size', fixed.width + 'x' + fixed.height);

  // A phone's notch and rounded corners, in canvas pixels, as the page has them at the start.
  if (!fixed) {
    var probe = document.createElement('div');
    probe.style.cssText = 'position:fixed;visibility:hidden;padding:env(safe-area-inset-top) ' +
      'env(safe-area-inset-right) env(safe-area-inset-bottom) env(safe-area-inset-left)';
    document.body.appendChild(probe);
    var style = getComputedStyle(probe), scale = canvas.width / canvas.clientWidth;
    var inset = function (side) { return Math.round((parseFloat(style['padding' + side]) || 0) * scale); };
    var insets = [inset('Top'), inset('Bottom'), inset('Left'), inset('Right')];
    probe.remove();
    if (insets.some(function (v) { return v > 0; })) args.push('--safe-area', insets.join(','));
  }

  // A URL of this page's origin, or null (logged): scripts and simulation files steer the game
  // and are taken from nowhere else.
  function sameOrigin(name) {
    var value = params.get(name);
    if (value === null) return null;
    try {
      var url = new URL(value, location.href);
      if (url.origin === location.origin) return url.href;
    } catch (e) {}
    console.log('riddlet-error ?' + name + '=' + value + ' is refused: only files of this page\'s origin are loaded');
    return null;
  }
  var wanted = [
    { param: 'script', file: '/script/page.script', option: '--script' },
    { param: 'sim', file: '/script/sim.json', option: '--sim' },
  ].map(function (w) { w.url = sameOrigin(w.param); return w; }).filter(function (w) { return w.url; });
  wanted.forEach(function (w) { args.push(w.option, w.file); });

  // ?record=1 records the run's input; the program prints the recording when the run ends.
  if (params.get('record') === '1') args.push('--record', '/script/recording.script');

  var seed = params.get('seed');
  if (seed !== null && /^\d+$/.test(seed)) args.push('--seed', seed);
  var log = params.get('log');
  if (log !== null) {
    if (/^(error|warning|info|debug)$/.test(log)) args.push('--log-level', log);
    else console.log('riddlet-error ?log=' + log + ' is not error, warning, info or debug; warnings and errors are shown');
  }

  // The content pack (riddlet.data, with the list of where each file lies in it), fetched from the
  // start beside the program.
  function fetched(url, as) {
    return fetch(url).then(function (r) {
      if (!r.ok) throw new Error(url + ': HTTP ' + r.status);
      return r[as]();
    });
  }
  var pack = Promise.all([fetched('riddlet.data', 'arrayBuffer'), fetched('riddlet.data.json', 'json')]);

  // Into the file system a few milliseconds a turn, so that the page stays responsive; the runtime
  // starts on the turn after the last file.
  var kUnpackMs = 4;
  function unpack(data, files) {
    var folders = {}, next = 0;
    (function share() {
      var until = performance.now() + kUnpackMs;
      for (; next < files.length && performance.now() < until; ++next) {
        var file = files[next], folder = file.filename.substring(0, file.filename.lastIndexOf('/'));
        if (!folders[folder]) {
          Module.FS.mkdirTree(folder);
          folders[folder] = true;
        }
        // The file keeps its bytes in the pack's buffer: nothing is copied.
        Module.FS.createDataFile(file.filename, null, new Uint8Array(data, file.start, file.end - file.start),
                                 true, true, true);
      }
      setTimeout(next < files.length ? share : function () { Module.removeRunDependency('pack'); }, 0);
    })();
  }

  window.Module = {
    canvas: canvas,
    arguments: args,
    preRun: [function () {
      Module.addRunDependency('pack');
      pack.then(function (loaded) { unpack(loaded[0], loaded[1].files); }, function (e) {
        // The game's start then says that the pack has no game scene.
        console.log('riddlet-error the content pack cannot be loaded: ' + e.message);
        Module.removeRunDependency('pack');
      });
      Module.FS.mkdirTree('/script');
      wanted.forEach(function (w) {
        Module.addRunDependency(w.param);
        fetch(w.url, { cache: 'no-store' })
          .then(function (r) {
            if (!r.ok) throw new Error('HTTP ' + r.status);
            return r.arrayBuffer();
          })
          .then(function (buffer) { Module.FS.writeFile(w.file, new Uint8Array(buffer)); })
          .catch(function (e) {
            console.log('riddlet-error ?' + w.param + '= cannot be loaded: ' + e.message);
            Module.FS.writeFile(w.file, '');
          })
          .finally(function () { Module.removeRunDependency(w.param); });
      });
    }],
    onRuntimeInitialized: function () { message.remove(); },
    print: function (text) { console.log(text); },
    printErr: function (text) { console.log(text); },
  };

  if ('serviceWorker' in navigator && params.get('offline') !== 'no') {
    navigator.serviceWorker.register('sw.js').catch(function (e) {
      console.log('riddlet: no offline copy (' + e.message + ')');
    });
  }
})();
