// What a screen reader hears: the game's screen changes and a finished game's score, told in
// a polite live region once, as they happen (the picture itself is a canvas and says nothing).
'use strict';

(function () {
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
