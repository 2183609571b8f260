// The page around the game: its test parameters, the loading bar, notices, full screen, the
// touch keys, and window.orvanta for tools that watch the game.
//
//   index.html?seed=S&input=URL&level=N&frames=N&fast=1
// run the game as the headless runner does with --seed, --input (the script fetched from
// URL), --level and --frames; fast=1 runs frames back to back, unpaced and silent.
'use strict';

(function () {
  var params = new URLSearchParams(location.search);
  var testRun = ['seed', 'input', 'level', 'frames', 'fast'].some(function (name) { return params.has(name); });
  var args = [];
  if (testRun) {
    args.push('--headless');
    ['seed', 'level', 'frames'].forEach(function (name) {
      if (params.has(name)) args.push('--' + name, params.get(name));
    });
    if (params.has('input')) args.push('--input', '/page-input.txt');
  }

  var loading = document.getElementById('loading');
  var loadingBar = document.getElementById('loading-bar');
  var notices = document.getElementById('notices');
  var stage = document.getElementById('stage');

  // A notice goes away by itself unless it says the game has stopped.
  function showNotice(text, lasting) {
    var notice = document.createElement('p');
    notice.textContent = text;
    notices.appendChild(notice);
    if (lasting) notice.className = 'lasting';
    else setTimeout(function () { notice.remove(); }, 8000);
  }

  // The web build has no exceptions: a fault stops the game where it is (an abort, or an
  // error thrown out of the game's code or the loader). The page says so rather than freeze.
  var stopped = false;
  function showStopped(what) {
    if (stopped) return;
    stopped = true;
    loading.hidden = true;
    showNotice('Orvanta stopped: ' + what + '. Reload the page to start again.', true);
  }
  window.addEventListener('error', function (event) { showStopped(event.message || String(event.error)); });
  window.addEventListener('unhandledrejection', function (event) { showStopped(String(event.reason)); });

  function toggleFullScreen() {
    if (document.fullscreenElement) {
      document.exitFullscreen().catch(function () {});
    } else if (document.documentElement.requestFullscreen) {
      document.documentElement.requestFullscreen().catch(function () {});
    }
  }

  function bytesToBase64(bytes) {
    var text = '';
    for (var i = 0; i < bytes.length; i += 0x8000) text += String.fromCharCode.apply(null, bytes.subarray(i, i + 0x8000));
    return btoa(text);
  }

  window.orvanta = {
    done: false,
    get frame() { return Module.calledRun ? Module._orvanta_frames() : 0; },
    // The state-file line of the last frame run.
    state: function () { return Module.calledRun ? Module.UTF8ToString(Module._orvanta_state()).trim() : ''; },
    // That frame's picture as a 24-bit BMP data URL.
    screenshot: function () {
      if (!Module.calledRun) return '';
      var length = Module._malloc(4);
      var picture = Module._orvanta_screenshot(length);
      var bytes = Module.HEAPU8.subarray(picture, picture + Module.HEAP32[length >> 2]);
      Module._free(length);
      return 'data:image/bmp;base64,' + bytesToBase64(bytes);
    },
  };

  window.Module = {
    arguments: args,
    orvantaFast: params.get('fast') === '1',
    showNotice: showNotice,
    toggleFullScreen: toggleFullScreen,
    onStopped: function () { window.orvanta.done = true; },
    print: function (text) { console.log(text); },
    // The game's own complaints ("orvanta: ...", "Cannot open file ...") reach the page too.
    printErr: function (text) {
      console.warn(text);
      showNotice(text);
    },
    onAbort: function (what) { showStopped(String(what)); },
    setStatus: function (text) {
      var progress = /\((\d+(?:\.\d+)?)\/(\d+(?:\.\d+)?)\)/.exec(text);
      if (progress) loadingBar.style.width = (100 * progress[1] / progress[2]) + '%';
      if (!text) loading.hidden = true;
    },
    preRun: [function () {
      if (!params.has('input')) return;
      // The input script arrives before the game starts.
      Module.addRunDependency('input script');
      fetch(params.get('input')).then(function (response) {
        if (!response.ok) throw new Error(response.status + ' ' + response.statusText);
        return response.arrayBuffer();
      }).then(function (bytes) {
        Module.FS.writeFile('/page-input.txt', new Uint8Array(bytes));
      }).catch(function (error) {
        showNotice('Cannot read the input script ' + params.get('input') + ': ' + error.message);
      }).finally(function () {
        Module.removeRunDependency('input script');
      });
    }],
  };

  document.getElementById('full-screen').addEventListener('click', toggleFullScreen);

  // The Pause button is the P key, held until the game has run two frames, as a player's
  // press is (the game reads held keys once a frame). The button gives its focus up first, so
  // Space cannot press it again: a focus change lets every key go.
  var pauseButton = document.getElementById('pause');
  pauseButton.addEventListener('click', function () {
    pauseButton.blur();
    var send = function (type) {
      document.dispatchEvent(new KeyboardEvent(type, { code: 'KeyP', key: 'p', bubbles: true }));
    };
    var pressedAt = window.orvanta.frame;
    var release = function () {
      if (window.orvanta.frame >= pressedAt + 2) send('keyup'); else requestAnimationFrame(release);
    };
    send('keydown');
    requestAnimationFrame(release);
  });

  // On a touch screen: keys to press, beside the picture. They send the same key events as a
  // keyboard would.
  var touchKeys = document.getElementById('touch-keys');
  if (window.matchMedia && matchMedia('(any-pointer: coarse)').matches) touchKeys.hidden = false;
  touchKeys.querySelectorAll('button').forEach(function (button) {
    var send = function (type) {
      document.dispatchEvent(new KeyboardEvent(type, { code: button.dataset.code, key: button.dataset.key, bubbles: true }));
    };
    var press = function (event) {
      event.preventDefault();
      if (button.classList.contains('held')) return;
      button.classList.add('held');
      send('keydown');
    };
    var release = function (event) {
      event.preventDefault();
      if (!button.classList.contains('held')) return;
      button.classList.remove('held');
      send('keyup');
    };
    button.addEventListener('pointerdown', press);
    button.addEventListener('pointerup', release);
    button.addEventListener('pointercancel', release);
    button.addEventListener('pointerleave', release);
  });

  stage.addEventListener('contextmenu', function (event) { event.preventDefault(); });
})();
