// The page's Controls panel: the settings key_left to key_enter, the player's own keys, shown
// and changed in the game's settings file (the page's orvanta.cfg), as the desktop's file has
// them. The game binds them at once; the page's touch keys and buttons stay the game's own.
'use strict';

(function () {
  var page = window.orvantaPage;
  if (!page || !page.playersPage) return;
  var button = document.getElementById('controls-button');
  var panel = document.getElementById('controls');
  var status = document.getElementById('controls-status');
  var fields = Array.prototype.slice.call(panel.querySelectorAll('input'));
  var running = function () { return window.Module && Module.calledRun && Module._orvanta_key_setting && !page.stopped; };
  button.hidden = false;

  // The exports take and give UTF-8 strings in the program's memory.
  function call(name, args) {
    var pointers = args.map(function (text) {
      var bytes = new TextEncoder().encode(text), at = Module._malloc(bytes.length + 1);
      Module.HEAPU8.set(bytes, at);
      Module.HEAPU8[at + bytes.length] = 0;
      return at;
    });
    try {
      return Module.UTF8ToString(Module[name].apply(null, pointers));
    } finally {
      pointers.forEach(function (at) { Module._free(at); });
    }
  }

  function say(text) { status.textContent = text; }
  function show() {
    fields.forEach(function (field) {
      field.value = running() ? call('_orvanta_key_setting', [field.id]) : '';
      field.disabled = !running();
      field.removeAttribute('aria-invalid');
    });
  }
  // What the game took, as it writes it back, or why not.
  function set(field, value) {
    if (!running()) return;
    var problem = call('_orvanta_set_key_setting', [field.id, value]);
    if (problem) {
      field.setAttribute('aria-invalid', 'true');
      // "key_enter must name ..." as "Confirm (Enter) must name ...".
      say(problem.replace(field.id, field.labels[0].textContent) + '.');
      return;
    }
    field.removeAttribute('aria-invalid');
    field.value = call('_orvanta_key_setting', [field.id]);
    say(field.labels[0].textContent + ': ' + field.value + '.');
  }

  function open() {
    panel.hidden = false;
    button.setAttribute('aria-expanded', 'true');
    say('');
    show();
    fields[0].focus();
  }
  function close() {
    stopWaiting();
    panel.hidden = true;
    button.setAttribute('aria-expanded', 'false');
    button.focus();
  }
  button.addEventListener('click', function () { if (panel.hidden) open(); else close(); });
  document.getElementById('controls-close').addEventListener('click', close);
  document.getElementById('controls-defaults').addEventListener('click', function () {
    fields.forEach(function (field) { set(field, ''); });
    say('Every key as it was.');
  });
  fields.forEach(function (field) {
    field.autocomplete = 'off';
    field.spellcheck = false;
    field.setAttribute('autocapitalize', 'off');
    field.addEventListener('change', function () { set(field, field.value); });
  });
  panel.querySelector('form').addEventListener('submit', function (event) { event.preventDefault(); });

  // "Press a key": the next key pressed, by its place on the keyboard, is that key's one key.
  // Tab goes on to the next control instead, leaving it as it was.
  var waiting = null;
  function stopWaiting() {
    if (!waiting) return;
    waiting.textContent = 'Press a key';
    waiting = null;
  }
  panel.querySelectorAll('.row button').forEach(function (press) {
    press.addEventListener('click', function () {
      if (waiting === press) return stopWaiting();
      stopWaiting();
      waiting = press;
      press.textContent = 'Press the key now';
      say('Press the key for ' + press.parentNode.querySelector('label').textContent.toLowerCase() + '.');
    });
    press.addEventListener('blur', function () { if (waiting === press) stopWaiting(); });
  });

  // Keys in the panel are the panel's, never the game's (the game listens on the document).
  ['keydown', 'keyup', 'keypress'].forEach(function (type) {
    window.addEventListener(type, function (event) {
      if (panel.hidden || !panel.contains(event.target)) return;
      event.stopPropagation();
      if (type !== 'keydown') return;
      if (waiting && event.code !== 'Tab') {
        event.preventDefault();
        var field = waiting.parentNode.querySelector('input');
        var name = running() ? call('_orvanta_key_name', [event.code]) : '';
        stopWaiting();
        if (name) set(field, name);
        else say('The game has no name for that key.');
      } else if (!waiting && event.code === 'Escape') {
        event.preventDefault();
        close();
      }
    }, true);
  });
})();
