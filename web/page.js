// The page around the game: its test parameters, the loading bar, notices, full screen, the
// touch keys, the name field, the end screen, and window.orvanta for tools that watch the game.
//
//   index.html?seed=S&input=URL&level=N&frames=N&fast=1
// run the game as the headless runner does with --seed, --input (the script fetched from
// URL), --level and --frames; fast=1 runs frames back to back, unpaced and silent.
//   index.html?watch=ID
// plays a game of the site's hall of fame (hall.js).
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
  var canvas = document.getElementById('canvas');
  var ended = document.getElementById('ended');
  var touchScreen = !!(window.matchMedia && matchMedia('(any-pointer: coarse)').matches);
  if (touchScreen) document.body.classList.add('touch');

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
  // Opened from a file, the browser refuses the game's files: a reload cannot mend that.
  var fromFile = location.protocol === 'file:';
  var stopped = false;
  function showStopped(what) {
    if (stopped) return;
    stopped = true;
    loading.hidden = true;
    ended.hidden = true;
    document.body.dataset.screen = 'stopped';
    if (fromFile) {
      showNotice('Orvanta must be served over HTTP, not opened as a file: run "bash scripts/web.sh" ' +
        'and open http://127.0.0.1:8000/', true);
    } else {
      showNotice('Orvanta stopped: ' + String(what).replace(/[.\s]+$/, '') + '. Reload the page to start again.', true);
    }
  }
  window.addEventListener('error', function (event) { showStopped(event.message || String(event.error)); });
  window.addEventListener('unhandledrejection', function (event) { showStopped(String(event.reason)); });
  if (fromFile) showStopped('');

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

  // The game's flags that the page follows (none before the first frame).
  function gameState() {
    var line = window.orvanta.state();
    return line ? JSON.parse(line) : {};
  }

  window.Module = {
    arguments: args,
    orvantaFast: params.get('fast') === '1',
    showNotice: showNotice,
    toggleFullScreen: toggleFullScreen,
    onStopped: function () { window.orvanta.done = true; },
    onEnded: function () { showEnded(); },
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

  function sendKey(type, code, key) {
    document.dispatchEvent(new KeyboardEvent(type, { code: code, key: key, bubbles: true }));
  }

  // A key held from now until the returned release; the game holds a shorter tap for a frame.
  function holdKey(code, key) {
    sendKey('keydown', code, key);
    return function release() { sendKey('keyup', code, key); };
  }
  function pressKey(code, key) { holdKey(code, key)(); }
  // P's key, typing no letter (the name entry would take one).
  var pressPause = function () { pressKey('KeyP', 'Pause'); };

  // The Pause button is the P key. It gives its focus up first, so Space cannot press it
  // again: a focus change lets every key go.
  var pauseButton = document.getElementById('pause');
  pauseButton.addEventListener('click', function () {
    pauseButton.blur();
    pressPause();
  });

  // On a touch screen: keys to press around the picture. They send the same key events as a
  // keyboard would; each finger holds its own key, so walking and blowing go together.
  var touchKeys = document.getElementById('touch-keys');
  if (touchScreen) touchKeys.hidden = false;
  // A guarded key (Esc) is touch.js's: in play it asks for a second tap.
  touchKeys.querySelectorAll('button:not(.guarded)').forEach(function (button) {
    var release = null;
    var press = function (event) {
      event.preventDefault();
      if (release) return;
      button.classList.add('held');
      release = holdKey(button.dataset.code, button.dataset.key);
    };
    var letGo = function (event) {
      event.preventDefault();
      if (!release) return;
      button.classList.remove('held');
      release();
      release = null;
    };
    button.addEventListener('pointerdown', press);
    button.addEventListener('pointerup', letGo);
    button.addEventListener('pointercancel', letGo);
    button.addEventListener('pointerleave', letGo);
  });

  document.getElementById('stage').addEventListener('contextmenu', function (event) { event.preventDefault(); });

  // The end screen: where the desktop program ends, the page offers a new game.
  function showEnded() {
    window.orvanta.done = true;
    document.body.dataset.screen = 'ended';
    ended.hidden = false;
    document.getElementById('new-game').focus();
  }
  function startNewGame() {
    if (ended.hidden) return;
    ended.hidden = true;
    window.orvanta.done = false;
    document.body.dataset.screen = 'other';
    document.getElementById('new-game').blur();
    Module.newGameAsked = true;
  }
  ended.addEventListener('click', startNewGame);
  document.addEventListener('keydown', function (event) {
    if (!ended.hidden && (event.code === 'Space' || event.code === 'Enter' || event.code === 'NumpadEnter')) {
      event.preventDefault();
      startNewGame();
    }
  });

  // For the page's other scripts (touch.js, awake.js, a11y.js): the game's keys and state.
  window.orvantaPage = {
    playersPage: !testRun && !params.has('watch'),
    touchScreen: touchScreen,
    gameState: gameState,
    holdKey: holdKey,
    pressKey: pressKey,
    get stopped() { return stopped; },
  };
  // The program: built with WebAssembly SIMD, or scalar for a browser without it. It runs once
  // the page's scripts have (hall.js comes after this).
  var simd = WebAssembly.validate(new Uint8Array([
    0, 97, 115, 109, 1, 0, 0, 0, // the header
    1, 5, 1, 96, 0, 1, 123, // a function type returning a 128-bit vector
    3, 2, 1, 0, // one function of that type
    10, 22, 1, 20, 0, 253, 12, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 11, // v128.const 0
  ]));
  var program = simd ? 'orvanta' : 'orvanta-scalar';
  // Its files and the title's (FIRST_GAME_FILES of cmake/WebBuild.cmake), packed where the
  // browser unpacks them (kit.js), all asked for at once, as soon as the page with its scripts
  // run is on the screen (two animation frames on): the page shows itself without them.
  var packed = window.DecompressionStream ? '.gzip' : '';
  var files = [[program + '.wasm' + packed, 'fetch'], [program + '.js', 'script']].concat(
    ['images/intro.bmp', 'fonts/system-texts.bin', 'data/help.dat', 'data/pass.txt', 'data/scores.sco'].map(function (name) {
      return ['game/' + name + packed, 'fetch'];
    }));
  var programAsked = false;
  function loadProgram() {
    if (programAsked) return;
    programAsked = true;
    files.forEach(function (file) {
      var link = document.createElement('link');
      link.rel = 'preload';
      link.href = file[0];
      link.as = file[1];
      if (file[1] === 'fetch') link.crossOrigin = 'anonymous';
      document.head.appendChild(link);
    });
    var script = document.createElement('script');
    script.src = program + '.js';
    document.body.appendChild(script);
  }
  document.addEventListener('DOMContentLoaded', function () {
    // A page opened in the background is painted only when shown: it loads at once.
    if (document.hidden) return loadProgram();
    requestAnimationFrame(function () { requestAnimationFrame(function () { setTimeout(loadProgram, 0); }); });
  });

  // Test runs are the headless runner's, and a watched game is the hall's: none of the
  // player's page below.
  if (testRun || params.has('watch')) {
    document.body.dataset.screen = params.has('watch') ? 'watch' : 'test';
    return;
  }

  // Which screen the game shows, for the page's buttons and the name field; the state line is
  // read a few times a second, never in the middle of a frame.
  var nameForm = document.getElementById('name-form');
  var nameField = document.getElementById('name');
  function followScreen() {
    if (stopped || !ended.hidden) return;
    var s = gameState();
    document.body.dataset.screen = s.frame === undefined ? 'loading' : s.GameActive ? 'play' : 'other';
    var naming = touchScreen && s.NameEntryActive === 1 && s.ScorePlaced === 1;
    if (naming && nameForm.hidden) {
      nameForm.hidden = false;
      nameField.value = typedName = '';
      nameField.focus();
    } else if (!naming && !nameForm.hidden) {
      nameField.blur();
      nameForm.hidden = true;
    }
  }
  document.body.dataset.screen = 'loading';
  setInterval(followScreen, 200);
  // The picture (in the Tab order) has the focus to begin with: Tab goes on to the page's
  // controls and back, and the game's keys are the game's while it has it.
  canvas.focus({ preventScroll: true });

  // The name field: what the on-screen keyboard types goes to the game at once as typed
  // characters, and Enter after them; the game keeps the letters its name entry cannot take yet
  // and gives them on in order, Enter behind them. The field holds only what the game takes
  // (small letters and spaces; the game shows them as capitals), so that it always shows the name.
  var typedName = '';
  nameField.addEventListener('input', function () {
    var name = nameField.value.toLowerCase().replace(/[^a-z ]/g, '').slice(0, 10);
    if (name !== nameField.value) nameField.value = name;
    var same = 0;
    while (same < typedName.length && same < name.length && typedName[same] === name[same]) ++same;
    for (var i = same; i < typedName.length; i++) pressKey('Backspace', 'Backspace');
    for (var j = same; j < name.length; j++) sendKey('keydown', '', name[j]);
    typedName = name;
  });
  nameForm.addEventListener('submit', function (event) {
    event.preventDefault();
    pressKey('Enter', 'Enter');
  });
  // A keyboard's keys in the field reach the game through the field, once (the game listens on
  // the document).
  ['keydown', 'keyup', 'keypress'].forEach(function (type) {
    window.addEventListener(type, function (event) {
      if (event.target === nameField) event.stopPropagation();
    }, true);
  });

  // While paused, a tap on the picture goes on, as P does.
  canvas.addEventListener('pointerdown', function () {
    var s = gameState();
    if (s.GameActive === 1 && s.Paused === 1) pressPause();
  });

  // Leaving the page in the middle of a game asks first.
  window.addEventListener('beforeunload', function (event) {
    if (stopped || gameState().GameActive !== 1) return;
    event.preventDefault();
    event.returnValue = '';
  });
})();
