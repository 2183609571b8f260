// The watch player's page side (index.html?watch=ID[&t=FRAME], a game of the hall played by
// hall.js): the seek bar with its marks, the buttons in place of the touch keys, and
// window.orvanta's additions while watching: seek(frame) (a promise resolved once that frame is
// shown), speed(x) (1/4 to 8), watchPaused (read and set; the player's own pause, never the
// game's) and marks (the frames where each level starts and each life is lost). The program
// keeps the snapshots and runs the frames; the keys (Space, Left, Right, comma, full stop,
// < and >, Home, End) reach it as the game's keys do.
'use strict';

(function () {
  var params = new URLSearchParams(location.search);
  if (!params.has('watch')) return;
  var Module = window.Module;
  var at = Math.max(0, Math.min(2000000, parseInt(params.get('t') || '0', 10) || 0));
  var lastFrame = 0;

  // The numbers of the program's controls (WatchPlayer::Control).
  var controls = { play: 0, back: 1, forward: 2, previous: 3, next: 4, slower: 5, faster: 6, start: 7, end: 8 };

  // hall.js tells the game's last frame once it has fetched it, before the program starts.
  window.orvantaWatch = { plan: function (frames) { lastFrame = frames; } };
  var initialised = Module.onRuntimeInitialized;
  Module.onRuntimeInitialized = function () {
    if (initialised) initialised();
    Module._orvanta_watch_plan(lastFrame, at);
  };
  // A link to a moment opens there paused; the press that gives the page its sound plays it.
  Module.postRun = (Module.postRun || []).concat([function () {
    if (at > 0 && !Module.orvantaFast) Module._orvanta_watch_paused(0);
    showMarks();
    update();
  }]);

  function watching() { return !!Module.calledRun && Module._orvanta_watch_frame() >= 0; }
  function frameNow() { return watching() ? Module._orvanta_watch_frame() : 0; }
  function markList() { return watching() ? JSON.parse(Module.UTF8ToString(Module._orvanta_watch_marks())) : []; }
  // The program has run its frames: the picture goes on the canvas now, not at the next step.
  function shown() {
    Module._orvanta_present();
    update();
    return frameNow();
  }

  var o = window.orvanta;
  Object.defineProperty(o, 'frame', { configurable: true, enumerable: true, get: frameNow });
  o.seek = function (frame) {
    return new Promise(function (resolve, reject) {
      if (!watching()) return reject(new Error('no game is being watched yet'));
      if (!Number.isFinite(Number(frame))) return reject(new TypeError('seek needs a frame number'));
      Module._orvanta_watch_seek(Math.round(Number(frame)));
      var reached = shown();
      requestAnimationFrame(function () { resolve(reached); });
    });
  };
  o.speed = function (x) {
    var quarters = Math.round(Number(x) * 4);
    if (!watching() || Math.abs(quarters - Number(x) * 4) > 1e-9 || Module._orvanta_watch_speed(quarters) !== quarters)
      throw new RangeError('the speeds are 1/4, 1/2, 1, 2, 4 and 8');
    update();
    return quarters / 4;
  };
  Object.defineProperty(o, 'watchPaused', {
    configurable: true, enumerable: true,
    get: function () { return watching() && Module._orvanta_watch_paused(-1) === 1; },
    set: function (paused) {
      if (watching()) Module._orvanta_watch_paused(paused ? 1 : 0);
      update();
    },
  });
  Object.defineProperty(o, 'marks', {
    configurable: true, enumerable: true,
    get: function () { return markList().map(function (m) { return m.frame; }); },
  });

  // ---- The bar: buttons, the speed and the seek bar with the marks over it.
  document.body.classList.add('watch-player');
  var bar = document.getElementById('watch-bar');
  var seekBar = document.getElementById('watch-seek');
  var marksShown = document.getElementById('watch-marks');
  var playButton = document.getElementById('watch-play');
  var speedShown = document.getElementById('watch-speed');
  var timeShown = document.getElementById('watch-time');
  bar.hidden = false;

  // A button gives its focus up at once: Space and the arrows are the player's keys.
  bar.querySelectorAll('button[data-control]').forEach(function (button) {
    button.addEventListener('click', function () {
      button.blur();
      if (!watching()) return;
      Module._orvanta_watch_control(controls[button.dataset.control]);
      shown();
    });
  });
  seekBar.addEventListener('input', function () {
    if (watching()) o.seek(Number(seekBar.value));
  });
  seekBar.addEventListener('change', function () { seekBar.blur(); });

  function clock(frame) {
    var seconds = Math.floor(frame / 60);
    return Math.floor(seconds / 60) + ':' + String(seconds % 60).padStart(2, '0');
  }
  function speedName(quarters) { return quarters === 1 ? '1/4' : quarters === 2 ? '1/2' : String(quarters / 4); }

  function showMarks() {
    if (!watching()) return;
    var last = Math.max(1, Module._orvanta_watch_last_frame());
    seekBar.max = String(last);
    marksShown.textContent = '';
    markList().forEach(function (m) {
      var tick = document.createElement('span');
      tick.className = 'mark ' + m.kind;
      tick.style.left = (100 * m.frame / last) + '%';
      tick.title = (m.kind === 'level' ? 'Level ' + m.level + ' starts' : 'A life lost') + ' (' + clock(m.frame) + ')';
      marksShown.appendChild(tick);
    });
  }

  var ended = false;
  function update() {
    if (!watching()) return;
    var frame = frameNow(), last = Module._orvanta_watch_last_frame();
    var paused = Module._orvanta_watch_paused(-1) === 1;
    if (document.activeElement !== seekBar) seekBar.value = String(frame);
    playButton.textContent = paused ? '\u25B6' : '\u275A\u275A';
    playButton.setAttribute('aria-label', paused ? 'Play' : 'Pause');
    speedShown.textContent = speedName(Module._orvanta_watch_speed(0)) + '\u00D7';
    timeShown.textContent = clock(frame) + ' / ' + clock(last);
    var atEnd = frame >= last;
    o.done = atEnd;
    if (atEnd && !ended && Module.onLastFrame) Module.onLastFrame();
    ended = atEnd;
  }
  (function follow() {
    update();
    requestAnimationFrame(follow);
  })();
})();
