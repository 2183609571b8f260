// The hall of fame's tables, where the site is served by a hall: today, this week and all time
// one tap apart, the player's own games marked and their best shown where it stands, the games
// this browser sent with their verdicts, a page for one game (index.html?game=ID) and one for a
// player (index.html?player=NAME), and the name asked in plain view before the first game is
// sent. Everything shown about a game is the hall's, from its replay. hall.js calls in here.
'use strict';

window.orvantaTables = (function () {
  var params = new URLSearchParams(location.search);
  var Module = window.Module;
  var keys = { name: 'hall_name', mine: 'orvanta-hall:mine', asked: 'orvanta-hall:name-asked', scores: 'orvanta-hall:scores' };
  var tables = [{ since: '24h', label: 'Today' }, { since: '7d', label: 'This week' }, { since: '', label: 'All time' }];
  var since = '';

  function stored(key) {
    try { return localStorage.getItem(key); } catch (e) { return null; }
  }
  function store(key, value) {
    try { localStorage.setItem(key, value); } catch (e) {}
  }
  function storedJson(key, fallback) {
    try {
      var value = JSON.parse(stored(key));
      return value && typeof value === 'object' ? value : fallback;
    } catch (e) {
      return fallback;
    }
  }
  function getJson(path) {
    return fetch(new URL('api/' + path, location.href).href, { cache: 'no-store' }).then(function (response) {
      return response.json().catch(function () { return {}; }).then(function (body) {
        if (!response.ok) throw new Error(body.error || response.status + ' ' + response.statusText);
        return body;
      });
    });
  }
  function element(tag, text, className) {
    var e = document.createElement(tag);
    if (text !== undefined && text !== null) e.textContent = text;
    if (className) e.className = className;
    return e;
  }
  function link(text, query) {
    var a = element('a', text);
    a.href = location.pathname + query;
    return a;
  }
  function gameLink(id) { return '?game=' + encodeURIComponent(id); }
  function playerLink(name) { return '?player=' + encodeURIComponent(name); }
  function mine() {
    var ids = storedJson(keys.mine, []);
    return Array.isArray(ids) ? ids : [];
  }
  function when(iso) {
    var date = new Date(iso);
    return isNaN(date) ? '' : date.toLocaleString([], { dateStyle: 'medium', timeStyle: 'short' });
  }
  function duration(frames) {
    var seconds = Math.round(frames / 60);
    return Math.floor(seconds / 60) + ':' + String(seconds % 60).padStart(2, '0');
  }
  var endings = { lost: 'every life lost', won: 'the last level won', esc: 'ended with Esc' };

  // ---- The panel's table: one of three, the player's games marked.
  var table = document.getElementById('hall-top');
  var bestRows = document.getElementById('hall-mine-best');
  var panel = document.getElementById('hall');

  function row(game, own) {
    var tr = element('tr');
    tr.dataset.id = game.id;
    if (own) {
      tr.className = 'mine';
      tr.title = 'Your game';
    }
    [game.rank, game.name || '', game.score, game.level].forEach(function (value, i) {
      var td = element('td');
      if (i === 1 && value) td.appendChild(link(value, playerLink(value)));
      else td.textContent = value;
      tr.appendChild(td);
    });
    var td = element('td'), watch = element('button', 'Watch');
    watch.type = 'button';
    watch.dataset.id = game.id;
    watch.addEventListener('click', function () { location.assign(location.pathname + '?watch=' + encodeURIComponent(game.id)); });
    td.appendChild(watch);
    tr.appendChild(td);
    return tr;
  }

  var asking = 0;
  function refresh() {
    var asked = ++asking, own = mine(), shown = since;
    // The sent games' verdicts first: which of them is the player's best is the hall's to say.
    var verdicts = refreshSent();
    getJson('top?n=20' + (shown ? '&since=' + shown : '')).then(function (answer) {
      if (asked !== asking) return;
      var games = answer.games || [], rows = document.createDocumentFragment();
      games.forEach(function (game, i) {
        if (!game.rank) game.rank = i + 1;
        rows.appendChild(row(game, own.indexOf(game.id) >= 0));
      });
      table.replaceChildren(rows);
      panel.classList.toggle('empty', !games.length);
      var noneText = { '24h': 'No verified games today yet.', '7d': 'No verified games this week yet.' };
      panel.querySelector('.none').textContent = noneText[shown] || 'No verified games yet.';
      return verdicts.then(function () { return showBest(games, shown, asked); });
    }).catch(function (error) {
      console.warn('orvanta: the hall of fame\'s table: ' + error.message);
    });
  }

  // The player's best game in this table, with the games beside it, when the rows shown miss it.
  function showBest(games, shown, asked) {
    var scores = storedJson(keys.scores, {}), best = null;
    mine().forEach(function (id) {
      var score = scores[id];
      if (typeof score === 'number' && score > 0 && (best === null || score > scores[best])) best = id;
    });
    bestRows.replaceChildren();
    if (best === null || games.some(function (game) { return game.id === best; })) return;
    return getJson('top?around=' + encodeURIComponent(best) + '&n=1' + (shown ? '&since=' + shown : '')).then(function (answer) {
      if (asked !== asking) return;
      var own = mine(), rows = document.createDocumentFragment(), gap = element('tr', null, 'gap');
      gap.appendChild(element('td', '\u22ee'));
      rows.appendChild(gap);
      (answer.games || []).forEach(function (game) {
        if (game.rank > games.length) rows.appendChild(row(game, own.indexOf(game.id) >= 0));
      });
      bestRows.replaceChildren(rows);
    }, function () {
      // Not in this table (another day's, or hidden): nothing to show.
    });
  }

  function buildTabs() {
    var tabs = document.getElementById('hall-tabs');
    tables.forEach(function (t) {
      var button = element('button', t.label);
      button.type = 'button';
      button.setAttribute('role', 'tab');
      button.dataset.since = t.since;
      button.setAttribute('aria-selected', String(t.since === since));
      button.addEventListener('click', function () {
        since = t.since;
        tabs.querySelectorAll('button').forEach(function (b) { b.setAttribute('aria-selected', String(b === button)); });
        refresh();
      });
      tabs.appendChild(button);
    });
  }

  // ---- The games this browser sent, latest first, with the hall's verdict on each.
  var sentList = document.getElementById('hall-sent');
  var sentAsking = 0;
  function refreshSent() {
    var ids = mine().slice(-20).reverse(), asked = ++sentAsking;
    document.getElementById('hall-sent-games').hidden = !ids.length;
    return Promise.all(ids.map(function (id) {
      return getJson('games/' + encodeURIComponent(id)).catch(function (error) { return { id: id, unknown: error.message }; });
    })).then(function (games) {
      if (asked !== sentAsking) return;
      var scores = storedJson(keys.scores, {}), items = document.createDocumentFragment();
      games.forEach(function (game) {
        if (game.status === 'accepted') scores[game.id] = game.score;
        var li = element('li');
        li.dataset.id = game.id;
        li.dataset.status = game.status || 'unknown';
        var text;
        if (game.status === 'accepted') {
          text = game.score + ' points, level ' + game.level + (game.rank ? ', rank ' + game.rank : ', not in the table');
        } else if (game.status === 'refused') {
          text = 'refused: ' + (game.reason || 'no reason given');
        } else if (game.status === 'pending') {
          text = 'being verified';
        } else {
          text = 'unknown to the hall (' + game.unknown + ')';
        }
        li.appendChild(link(text, gameLink(game.id)));
        items.appendChild(li);
      });
      store(keys.scores, JSON.stringify(scores));
      sentList.replaceChildren(items);
    });
  }

  // ---- Before the first game is sent: the name it goes under, asked once, in plain view.
  var ask = document.getElementById('name-ask');
  var askField = document.getElementById('name-ask-field');
  var waitingBodies = [];
  function tableName(text) {
    return text.toUpperCase().replace(/[^A-Z \\\]^_`]/g, '').slice(0, 10);
  }
  function named(body, send) {
    // A name typed into the panel before is the player's answer already.
    if (stored(keys.asked) || stored(keys.name)) return send(body);
    waitingBodies.push({ body: body, send: send });
    if (!ask.hidden) return;
    askField.value = stored(keys.name) || '';
    ask.hidden = false;
    askField.focus();
  }
  function answered(name) {
    store(keys.name, name);
    store(keys.asked, '1');
    var hallName = document.getElementById('hall-name');
    if (hallName) hallName.value = name;
    ask.hidden = true;
    askField.blur();
    var waiting = waitingBodies;
    waitingBodies = [];
    waiting.forEach(function (w) {
      // The name is no part of a submission's identity: it is set in the body as built.
      var body = JSON.parse(w.body);
      if (name) body.name = name;
      else delete body.name;
      w.send(JSON.stringify(body));
    });
  }
  askField.addEventListener('input', function () {
    var name = tableName(askField.value);
    if (name !== askField.value) askField.value = name;
  });
  document.getElementById('name-ask-form').addEventListener('submit', function (event) {
    event.preventDefault();
    answered(tableName(askField.value));
  });
  document.getElementById('name-ask-none').addEventListener('click', function () { answered(''); });
  // Letters typed here are the name, not the game's keys (the game listens on the document).
  ['keydown', 'keyup', 'keypress'].forEach(function (type) {
    window.addEventListener(type, function (event) {
      if (event.target === askField || (ask.contains(event.target) && !ask.hidden)) event.stopPropagation();
    }, true);
  });

  // What keeps a finished game from the hall, said at its end; null when it is sent.
  function unsent(game) {
    // No game at all (a run that has ended shows none): nothing to say.
    if (typeof game.startLevel !== 'number') return null;
    if (game.startLevel !== 1) {
      return 'This game was not sent to the hall of fame: it started from level ' + game.startLevel +
        ', a loaded level, and only games started from level 1 enter the table.';
    }
    if (!game.score) return 'This game was not sent to the hall of fame: a game without points does not enter the table.';
    return null;
  }

  // ---- index.html?game=ID and index.html?player=NAME: a page of the hall's over the game,
  // which does not start while it is shown.
  var view = document.getElementById('hall-page');
  function openView(title, fill) {
    document.body.classList.add('hall-page');
    view.hidden = false;
    document.getElementById('loading').hidden = true;
    Module.preRun = (Module.preRun || []).concat([function () { Module.addRunDependency('hall page'); }]);
    var body = document.getElementById('hall-page-body');
    document.getElementById('hall-page-title').textContent = title;
    fill(body).catch(function (error) {
      view.dataset.state = 'failed';
      body.replaceChildren(element('p', 'The hall of fame cannot show this: ' + error.message + '.', 'failed'));
    });
  }
  function facts(list) {
    var dl = element('dl');
    list.forEach(function (pair) {
      dl.appendChild(element('dt', pair[0]));
      var dd = element('dd');
      if (pair[1] instanceof Node) dd.appendChild(pair[1]);
      else dd.textContent = pair[1];
      if (pair[2]) dd.dataset.fact = pair[2];
      dl.appendChild(dd);
    });
    return dl;
  }
  function button(text, action) {
    var b = element('button', text);
    b.type = 'button';
    b.addEventListener('click', action);
    return b;
  }

  function showGame(id) {
    openView('A game of the hall of fame', function (body) {
      return getJson('games/' + encodeURIComponent(id)).then(function (game) {
        var name = game.name || '';
        document.getElementById('hall-page-title').textContent = (name || 'A player') + '\u2019s game';
        var list = [['Name', name ? link(name, playerLink(name)) : 'none given', 'name']];
        if (game.status === 'accepted') {
          list.push(['Score', String(game.score), 'score'], ['Level', String(game.level), 'level'],
            ['Frames', game.frames + ' (' + duration(game.frames) + ')', 'frames'],
            ['How it ended', endings[game.ending] || game.ending || '', 'ending'],
            ['When', when(game.at), 'at'],
            ['Rank, all time', game.rank ? String(game.rank) : 'not in the table', 'rank'],
            ['Rank, this week', game.rank_week ? String(game.rank_week) : 'not in this week\u2019s table', 'rank_week']);
        } else if (game.status === 'refused') {
          list.push(['Verdict', 'refused: ' + (game.reason || 'no reason given'), 'reason']);
        } else {
          list.push(['Verdict', 'being verified', 'reason']);
        }
        var share = element('p', null, 'share-status');
        share.id = 'share-status';
        var actions = element('p', null, 'actions');
        actions.appendChild(button('Watch', function () {
          location.assign(location.pathname + '?watch=' + encodeURIComponent(id));
        }));
        actions.appendChild(button('Share', function () { shareLink(share); }));
        actions.appendChild(button('Play', function () { location.assign(location.pathname); }));
        body.replaceChildren(facts(list), actions, share);
        view.dataset.state = 'shown';
      });
    });
  }

  // The page's own link: through the system's share sheet where the browser has one, else copied.
  function shareLink(said) {
    var url = location.href;
    if (navigator.share) {
      return navigator.share({ title: document.getElementById('hall-page-title').textContent, url: url })
        .then(function () { said.textContent = 'Shared.'; }, function (error) {
          if (error && error.name !== 'AbortError') copyLink(url, said);
        });
    }
    copyLink(url, said);
  }
  function copyLink(url, said) {
    var copied = navigator.clipboard && navigator.clipboard.writeText ? navigator.clipboard.writeText(url) : Promise.reject();
    copied.then(function () {
      said.dataset.state = 'copied';
      said.textContent = 'The link is copied: ' + url;
    }, function () {
      // No clipboard either: the link to copy by hand, selected.
      said.dataset.state = 'shown';
      var field = element('input');
      field.readOnly = true;
      field.value = url;
      said.replaceChildren(element('span', 'The link: '), field);
      field.select();
    });
  }

  function gamesTable(games, columns) {
    var t = element('table'), head = element('tr');
    columns.forEach(function (c) { head.appendChild(element('th', c[0])); });
    t.appendChild(element('thead')).appendChild(head);
    var rows = t.appendChild(element('tbody'));
    games.forEach(function (game) {
      var tr = element('tr');
      tr.dataset.id = game.id;
      columns.forEach(function (c) {
        var td = element('td');
        var value = c[1](game);
        if (value instanceof Node) td.appendChild(value);
        else td.textContent = value;
        tr.appendChild(td);
      });
      rows.appendChild(tr);
    });
    return t;
  }

  function showPlayer(name) {
    openView(name, function (body) {
      return getJson('players/' + encodeURIComponent(name) + '?n=50').then(function (player) {
        document.getElementById('hall-page-title').textContent = player.name;
        var best = player.games[0];
        var rank = function (game) { return String(game.rank); };
        var score = function (game) { return link(String(game.score), gameLink(game.id)); };
        var level = function (game) { return String(game.level); };
        var at = function (game) { return when(game.at); };
        body.replaceChildren(
          facts([['Best score', best.score + ' (rank ' + best.rank + ')', 'best'],
            ['Games in the table', String(player.count), 'count']]),
          element('h3', 'Best games'),
          gamesTable(player.games, [['#', rank], ['Score', score], ['Level', level], ['When', at]]),
          element('h3', 'History'),
          gamesTable(player.latest, [['When', at], ['Score', score], ['Level', level], ['#', rank]]));
        body.children[2].id = 'player-best';
        body.children[4].id = 'player-history';
        var actions = element('p', null, 'actions');
        actions.appendChild(button('Play', function () { location.assign(location.pathname); }));
        body.appendChild(actions);
        view.dataset.state = 'shown';
      });
    });
  }

  if (params.has('game')) showGame(params.get('game'));
  else if (params.has('player')) showPlayer(params.get('player'));

  return {
    // Once a hall is known to serve the page.
    open: function () {
      buildTabs();
      refresh();
    },
    refresh: refresh,
    named: named,
    unsent: unsent,
  };
})();
