// The page's Mute button: the setting mute, kept in the game's settings file. It silences the
// output only; the options screen's music switch and the game stay as they are.
'use strict';

(function () {
  var button = document.getElementById('mute');
  var running = function () { return window.Module && Module.calledRun && Module._orvanta_muted; };
  function show() {
    var muted = running() ? Module._orvanta_muted() === 1 : false;
    button.setAttribute('aria-pressed', String(muted));
    button.textContent = muted ? 'Sound on' : 'Mute';
  }
  button.addEventListener('click', function () {
    if (!running()) return;
    Module._orvanta_set_mute(Module._orvanta_muted() === 1 ? 0 : 1);
    show();
  });
  // A new game reads the file again; the button follows whatever run is going on.
  setInterval(show, 500);
})();
