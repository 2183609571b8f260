// The page for a screen reader and a keyboard: the game's screen changes and a finished game's
// score told in a polite live region once, as they happen (the picture is a canvas and says
// nothing), and the page's own controls reached with Tab and pressed with Enter or Space.
'use strict';

(function () {
  // The game listens on the document: these keys are the browser's before it sees them. Tab
  // moves between the page's controls (the game has no use for it); Enter and Space press the
  // control that the keyboard has put the focus on instead of reaching the game (a button
  // clicked with the pointer keeps a focus that is not shown, and the keys stay the game's).
  ['keydown', 'keyup'].forEach(function (type) {
    window.addEventListener(type, function (event) {
      var focused = document.activeElement;
      var onControl = focused && focused.tagName === 'BUTTON' && focused.matches(':focus-visible');
      if (event.code === 'Tab' || (onControl && (event.code === 'Enter' || event.code === 'NumpadEnter' || event.code === 'Space'))) {
        event.stopImmediatePropagation();
      }
    }, true);
  });

  var page = window.orvantaPage;
  if (!page || !page.playersPage) return;
  var region = document.getElementById('announce');
  var last = '';
  function describe(s) {
    if (s.frame === undefined) return '';
    if (s.GameActive === 1) return s.Paused === 1 ? 'Paused.' : 'Playing level ' + s.Level + '.';
    if (s.ScoresActive === 1) {
      if (s.NameEntryActive === 1 && s.ScorePlaced === 1) {
        return 'Game over with a score of ' + s.Score + ', a place in the high scores: type your name and press Enter.';
      }
      return 'High scores. Esc returns to the menu.';
    }
    if (s.IntroActive === 1) return 'Orvanta. Press Space to go on.';
    if (s.MenuActive === 1) return 'Menu.';
    if (s.LoadLevelActive === 1) return 'Load a level.';
    if (s.OptionsActive === 1) return 'Options.';
    if (s.HelpActive === 1) return 'Help.';
    if (s.OtherGamesActive === 1) return 'Other games.';
    return '';
  }
  var score = 0, wasPlaying = false;
  setInterval(function () {
    if (page.stopped) return;
    var s = page.gameState();
    var text = describe(s);
    // A game that ends without a place in the table still has its score told.
    if (wasPlaying && s.GameActive !== 1 && !(s.NameEntryActive === 1 && s.ScorePlaced === 1)) {
      text = 'Game over with a score of ' + score + '. ' + text;
    }
    wasPlaying = s.GameActive === 1;
    if (wasPlaying) score = s.Score;
    if (text && text !== last && !(text.indexOf('Game over') !== 0 && last.indexOf(text) > 0)) {
      last = text;
      region.textContent = text;
    }
  }, 300);
})();
