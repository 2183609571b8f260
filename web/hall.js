// The hall of fame, when the site's own origin is a hall (it answers hall.json): finished games
// that started at level 1 with points are sent to be verified, the verdict and the tables
// (tables.js) are shown beside the game, and a game of the table can be watched
// (index.html?watch=ID). Served without a hall the page makes no request under api/ and shows
// nothing of this.
'use strict';

(function () {
  var params = new URLSearchParams(location.search);
  var watchId = params.get('watch');
  var Module = window.Module;

  // Kept beside the player's files, never under "orvanta:" (those are the game's own).
  var keys = { name: 'hall_name', told: 'orvanta-hall:told', mine: 'orvanta-hall:mine', pending: 'orvanta-hall:pending:' };
  function stored(key) {
    try { return localStorage.getItem(key); } catch (e) { return null; }
  }
  function store(key, value) {
    try {
      localStorage.setItem(key, value);
      return true;
    } catch (e) {
      return false;
    }
  }
  function unstore(key) {
    try { localStorage.removeItem(key); } catch (e) {}
  }

  function apiUrl(path) { return new URL('api/' + path, location.href).href; }
  // Never from a cache: a verdict or the table of a minute ago is not today's.
  function getJson(path) {
    return fetch(apiUrl(path), { cache: 'no-store' }).then(function (response) {
      return response.json().catch(function () { return {}; }).then(function (body) {
        if (!response.ok) throw new Error(body.error || response.status + ' ' + response.statusText);
        return body;
      });
    });
  }

  var panel = document.getElementById('hall');
  var status = document.getElementById('hall-status');
  var nameField = document.getElementById('hall-name');

  if (watchId) return watch(watchId);

  // ---- Detection: one request for hall.json after the start; anything but a hall's answer
  // (the site's own hall.json saying {"hall": false} on a static host, a 404, offline) leaves
  // the page as it is without a hall.
  // null while the answer is awaited: a game that finishes before it waits for it.
  var hall = null, finishedBeforeAnswer = [];
  fetch(new URL('hall.json', location.href).href, { cache: 'no-store' }).then(function (response) {
    return response.ok ? response.json() : {};
  }).catch(function () {
    return {};
  }).then(function (answer) {
    if (answer && answer.hall === true) openHall();
    else hall = false;
    finishedBeforeAnswer = [];
  });

  function openHall() {
    hall = true;
    finishedBeforeAnswer.forEach(submit);
    document.body.classList.add('hall');
    panel.hidden = false;
    document.getElementById('hall-button').hidden = false;
    if (!stored(keys.told)) {
      Module.showNotice("Finished games are sent to this site's hall of fame to be verified.");
      store(keys.told, '1');
    }
    nameField.value = stored(keys.name) || '';
    window.orvantaTables.open();
    sendPending();
    window.addEventListener('online', sendPending);
  }

  // ---- The name: the game's table's own characters, at most 10.
  function tableName(text) {
    return text.toUpperCase().replace(/[^A-Z \\\]^_`]/g, '').slice(0, 10);
  }
  nameField.addEventListener('input', function () {
    var name = tableName(nameField.value);
    if (name !== nameField.value) nameField.value = name;
    store(keys.name, name);
  });
  // Letters typed here are the name, not the game's keys (the game listens on the document).
  ['keydown', 'keyup', 'keypress'].forEach(function (type) {
    window.addEventListener(type, function (event) {
      if (event.target === nameField) event.stopPropagation();
    }, true);
  });

  // ---- Finished games: the game counts them; each new one that started at level 1 is sent.
  var seenFinished = 0;
  var startingRuntime = Module.onRuntimeInitialized;
  Module.onRuntimeInitialized = function () {
    if (startingRuntime) startingRuntime();
    var step = Module._orvanta_step, finished = Module._orvanta_games_finished;
    if (!step || !finished) return;
    seenFinished = finished();
    Module._orvanta_step = function () {
      var going = step();
      if (finished() !== seenFinished) {
        seenFinished = finished();
        gameFinished();
      }
      return going;
    };
  };

  function gameFinished() {
    if (hall === false) return;
    var game;
    try {
      game = JSON.parse(Module.UTF8ToString(Module._orvanta_last_game()) || '{}');
    } catch (e) {
      return;
    }
    // One the hall would not replay (too long outside play around it) is not sent, as the desktop
    // says first; nor one the table would not take.
    var unsent = null;
    if (game.startLevel === 1) {
      var problem = Module.UTF8ToString(Module._orvanta_submission_problem());
      if (problem) unsent = 'Your game (' + game.score + ' points) was not sent to the hall of fame: ' + problem + '.';
    }
    if (!unsent) unsent = window.orvantaTables.unsent(game);
    var body = unsent ? '' : submissionFor(stored(keys.name) || '');
    if (!body && !unsent) return;
    var finished = { game: game, body: body, unsent: unsent };
    if (hall) submit(finished);
    else finishedBeforeAnswer.push(finished);
  }

  function submit(finished) {
    if (finished.unsent) {
      showStatus('unsent', finished.unsent);
      return;
    }
    // Under the name the player gave when asked (asked before the first game is sent).
    window.orvantaTables.named(finished.body, function (body) {
      var key = keys.pending + Date.now() + '-' + Math.random().toString(36).slice(2, 8);
      // Kept before it is sent: nothing is lost if the page closes on the way.
      if (!store(key, body)) key = null;
      showStatus('sending', 'Sending your game (' + finished.game.score + ' points) to the hall of fame.');
      send(key, body);
    });
  }

  function submissionFor(name) {
    var bytes = new TextEncoder().encode(name), at = Module._malloc(bytes.length + 1);
    Module.HEAPU8.set(bytes, at);
    Module.HEAPU8[at + bytes.length] = 0;
    try {
      return Module.UTF8ToString(Module._orvanta_submission(at));
    } finally {
      Module._free(at);
    }
  }

  // ---- Sending. A game the hall could not take now (offline, busy, down) stays kept and is
  // sent again later: at the next start, when the browser is online again, after the next
  // success, and on a timer that waits longer each time. One the hall rejects is dropped.
  var sending = {};
  var retryDelay = 15000, retryTimer = 0;
  function pendingKeys() {
    var found = [];
    try {
      for (var i = 0; i < localStorage.length; i++) {
        var key = localStorage.key(i);
        if (key && key.indexOf(keys.pending) === 0) found.push(key);
      }
    } catch (e) {}
    return found.sort();
  }
  function sendPending() {
    if (!hall) return;
    pendingKeys().forEach(function (key) {
      var body = stored(key);
      if (body) send(key, body);
    });
  }
  function send(key, body) {
    if (key && sending[key]) return;
    if (key) sending[key] = true;
    fetch(apiUrl('games'), { method: 'POST', headers: { 'Content-Type': 'application/json' }, body: body, cache: 'no-store' })
      .then(function (response) {
        return response.json().catch(function () { return {}; }).then(function (answer) {
          if (response.status === 202 && answer.id) {
            if (key) unstore(key);
            sent(answer.id);
            retryDelay = 15000;
            sendPending();
          } else if ([400, 404, 413].indexOf(response.status) >= 0) {
            if (key) unstore(key);
            showStatus('refused', 'The hall of fame refused your game: ' + (answer.error || response.status) + '.');
          } else {
            keep(key, answer.error || response.status + ' ' + response.statusText);
          }
        });
      }, function () {
        keep(key, 'the hall of fame cannot be reached');
      })
      .finally(function () {
        if (key) delete sending[key];
      });
  }
  function keep(key, why) {
    showStatus('kept', key ? 'Your game could not be sent (' + why + '); it is kept and will be sent later.'
      : 'Your game could not be sent (' + why + ') and the browser has no room to keep it.');
    if (!key || retryTimer) return;
    retryTimer = setTimeout(function () {
      retryTimer = 0;
      sendPending();
    }, retryDelay);
    retryDelay = Math.min(retryDelay * 2, 600000);
  }

  function mine() {
    try {
      var ids = JSON.parse(stored(keys.mine) || '[]');
      return Array.isArray(ids) ? ids : [];
    } catch (e) {
      return [];
    }
  }
  function sent(id) {
    var ids = mine().filter(function (other) { return other !== id; });
    ids.push(id);
    store(keys.mine, JSON.stringify(ids.slice(-200)));
    showStatus('sent', 'Your game was sent to the hall of fame; it is being verified.');
    follow(id, 1000, 0);
  }
  // Asks for the verdict, less often the longer it takes; a hall that keeps failing to answer
  // is asked for a quarter of an hour at most.
  function follow(id, delay, failures) {
    setTimeout(function () {
      getJson('games/' + encodeURIComponent(id)).then(function (game) {
        if (game.status === 'pending') return follow(id, Math.min(delay * 2, 30000), 0);
        if (game.status === 'accepted') {
          showStatus('verified', 'Your game was verified: ' + game.score + ' points, level ' + game.level +
            (game.rank ? ', rank ' + game.rank + '.' : '.'));
        } else {
          showStatus('refused', 'The hall of fame refused your game: ' + (game.reason || 'no reason given') + '.');
        }
        refreshTop();
      }, function () {
        if (failures < 20) follow(id, Math.min(delay * 2, 60000), failures + 1);
        else showStatus('sent', 'Your game was sent to the hall of fame; its verdict could not be read.');
      });
    }, delay);
  }

  function showStatus(state, text) {
    status.dataset.state = state;
    status.textContent = text;
    // Where the panel is behind a button, the verdict shows over the game for a while.
    if (getComputedStyle(panel).position === 'fixed' && !document.body.classList.contains('hall-open')) Module.showNotice(text);
  }

  // ---- The tables (tables.js).
  function refreshTop() { window.orvantaTables.refresh(); }

  // On a phone (or a narrow window) the panel is behind a button.
  document.getElementById('hall-button').addEventListener('click', function () {
    document.body.classList.add('hall-open');
    refreshTop();
  });
  document.getElementById('hall-close').addEventListener('click', function () {
    document.body.classList.remove('hall-open');
  });

  // ---- Watching a game of the table: the program runs its recording, with its own two files
  // and music setting, to its last frame (watch.js: seeking, speeds, the player's own pause). Its files live in memory only: the viewer's scores,
  // level codes and settings are neither read nor written, and nothing is sent.
  function watch(id) {
    document.body.classList.add('watching');
    var bar = document.getElementById('watching');
    var says = document.getElementById('watching-text');
    bar.hidden = false;
    says.textContent = 'Watching a game of the hall of fame';
    document.getElementById('stop-watching').addEventListener('click', function () {
      location.replace(location.pathname);
    });

    var files = {};
    Module.orvantaStorage = {
      get length() { return Object.keys(files).length; },
      key: function (i) { return Object.keys(files)[i] || null; },
      getItem: function (key) { return key in files ? files[key] : null; },
      setItem: function (key, value) { files[key] = String(value); },
      removeItem: function (key) { delete files[key]; },
    };
    Module.arguments = ['--replay', '/watched-game.txt'];
    Module.onLastFrame = function () {
      window.orvanta.done = true;
      says.textContent = 'The watched game has ended';
      document.getElementById('stop-watching').textContent = 'Back to my game';
    };
    Module.preRun = (Module.preRun || []).concat([function () {
      Module.addRunDependency('watched game');
      getJson('games/' + encodeURIComponent(id) + '/recording').then(function (game) {
        Module.FS.writeFile('/watched-game.txt', game.recording);
        // The kit's storage holds a file as a string of its byte values, as atob gives them.
        files['orvanta:pass.txt'] = atob(game.pass);
        files['orvanta:scores.sco'] = atob(game.scores);
        var music = game.settings && game.settings.music === 'off' ? 'off' : 'on';
        files['orvanta:orvanta.cfg'] = 'music = ' + music + '\n';
        // The watch player stops there (watch.js).
        window.orvantaWatch.plan(game.frames);
        return getJson('games/' + encodeURIComponent(id)).catch(function () { return {}; });
      }).then(function (about) {
        var what = about.name !== undefined ? (about.name || 'a player') + "'s game: " + about.score + ' points' : 'a game';
        says.textContent = 'Watching ' + what;
        // Browsers give a page sound only after a press or a tap on it: the game starts with
        // one, so that its sound and music play from its first frame. Tools' fast runs are silent.
        if (Module.orvantaFast) return Module.removeRunDependency('watched game');
        var start = document.getElementById('watch-start');
        document.getElementById('loading').hidden = true;
        document.getElementById('watch-title').textContent = 'Watch ' + what;
        start.hidden = false;
        var go = function (event) {
          if (start.hidden) return;
          if (event.type === 'keydown' && event.code !== 'Space' && event.code !== 'Enter') return;
          event.preventDefault();
          start.hidden = true;
          Module.removeRunDependency('watched game');
        };
        start.addEventListener('click', go);
        document.addEventListener('keydown', go);
        document.querySelector('#watch-start button').focus();
      }).catch(function (error) {
        // The program does not start: there is nothing to play.
        Module.showNotice('Cannot fetch that game from the hall of fame: ' + error.message, true);
        document.getElementById('loading').hidden = true;
      });
    }]);
  }
})();
