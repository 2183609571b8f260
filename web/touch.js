// Touch as a phone game is played: a tap on the picture goes on from the title and leaves the
// high-score table, Esc asks for a second tap (or a hold) before it ends a game, and a hint to
// turn the phone where that shows a larger picture. Taps become the game's own keys, by the
// path the keyboard takes, so a recording holds them.
'use strict';

(function () {
  var page = window.orvantaPage;
  if (!page || !page.playersPage) return;

  // The table ignores Esc while its input lock is set: Esc is held until the table has closed,
  // for at most this many frames.
  var leaveTableFrames = 30;
  // In play, a first tap on Esc waits this long for the second; a hold this long is as good.
  var secondTapMs = 3000, holdMs = 600;

  var canvas = document.getElementById('canvas');
  var leavingTable = false;
  function leaveTable() {
    leavingTable = true;
    var from = window.orvanta.frame;
    var release = page.holdKey('Escape', 'Escape');
    requestAnimationFrame(function wait() {
      if (page.stopped || page.gameState().ScoresActive !== 1 || window.orvanta.frame >= from + leaveTableFrames) {
        release();
        leavingTable = false;
      } else {
        requestAnimationFrame(wait);
      }
    });
  }
  canvas.addEventListener('pointerdown', function () {
    var s = page.gameState();
    if (s.IntroActive === 1 && s.IntroLeaving !== 1) page.pressKey('Space', ' ');
    else if (s.ScoresActive === 1 && !(s.NameEntryActive === 1 && s.ScorePlaced === 1) && !leavingTable) leaveTable();
  });

  // Esc: at once outside play; in play the first tap asks, and a second tap or a hold ends the game.
  var esc = document.querySelector('#touch-keys button.guarded');
  var release = null, armedUntil = 0, holdTimer = 0, disarmTimer = 0;
  function label() {
    var inPlay = page.gameState().GameActive === 1;
    var armed = inPlay && Date.now() < armedUntil;
    esc.textContent = armed ? 'Tap again to end' : inPlay ? 'Esc: tap twice' : 'Esc';
    esc.classList.toggle('armed', armed);
  }
  function pressEsc() {
    clearTimeout(holdTimer);
    armedUntil = 0;
    esc.classList.add('held');
    release = page.holdKey('Escape', 'Escape');
    label();
  }
  esc.addEventListener('pointerdown', function (event) {
    event.preventDefault();
    if (release) return;
    if (page.gameState().GameActive !== 1 || Date.now() < armedUntil) {
      pressEsc();
      return;
    }
    armedUntil = Date.now() + secondTapMs;
    clearTimeout(disarmTimer);
    disarmTimer = setTimeout(label, secondTapMs + 10);
    holdTimer = setTimeout(pressEsc, holdMs);
    label();
  });
  var letGo = function (event) {
    event.preventDefault();
    clearTimeout(holdTimer);
    if (!release) return;
    esc.classList.remove('held');
    release();
    release = null;
  };
  ['pointerup', 'pointercancel', 'pointerleave'].forEach(function (type) { esc.addEventListener(type, letGo); });
  // The key says what it does on the screen shown.
  setInterval(function () { if (!release) label(); }, 250);

  // Upright, a sideways phone may show the picture larger: the middle column that the
  // landscape layout leaves between its side columns (orvanta.css), at 4:3.
  var hint = document.getElementById('turn-hint');
  var hintDismissed = false;
  function pictureWidth(width, height, landscape) {
    if (!landscape) return Math.min(width, height * 4 / 3);
    var side = Math.min(Math.max(128, 0.2 * width), 200);
    return Math.min(width - 2 * side, height * 4 / 3);
  }
  function followOrientation() {
    var upright = innerHeight > innerWidth;
    var larger = upright && pictureWidth(innerHeight, innerWidth, true) > 1.1 * pictureWidth(innerWidth, innerHeight, false);
    hint.hidden = hintDismissed || !page.touchScreen || !larger;
  }
  hint.addEventListener('click', function () {
    hintDismissed = true;
    followOrientation();
  });
  window.addEventListener('resize', followOrientation);
  followOrientation();
})();
