// The web kit's page side, linked into the game with --js-library: the canvas, frame pacing,
// Web Audio, the browser's storage, notices and full screen. The page may set
// Module.orvantaFast (frames back to back), Module.showNotice(text), Module.toggleFullScreen(),
// Module.onStopped() and Module.onEnded() (the player ended the game; Module.newGameAsked = true
// starts a new one).

mergeInto(LibraryManager.library, {
  $OrvantaPage: {
    fast: function () { return !!Module['orvantaFast']; },
    lastFlip: 0,
    wokeAt: 0,
    lastYield: 0,
    image: null,
    imageAt: 0,
    picture: null,
    smooth: false,
    channel: null,
    canvas: function () { return document.getElementById('canvas'); },
    // Gives the page control and comes back as soon as it has handled what is waiting
    // (a message is not held back the way a zero timeout is).
    yieldNow: function (then) {
      if (!OrvantaPage.channel) OrvantaPage.channel = new MessageChannel();
      OrvantaPage.channel.port1.onmessage = then;
      OrvantaPage.channel.port2.postMessage(0);
    },
    // No frame runs while the page is hidden.
    whenVisible: function (then) {
      if (!document.hidden) return then();
      var shown = function () {
        if (document.hidden) return;
        document.removeEventListener('visibilitychange', shown);
        then();
      };
      document.addEventListener('visibilitychange', shown);
    },
  },

  orvanta_page_present__deps: ['$OrvantaPage'],
  orvanta_page_present: function (rgba, width, height, canvasWidth, canvasHeight, x, y, w, h) {
    var page = OrvantaPage, canvas = page.canvas();
    if (!canvas || canvasWidth <= 0 || canvasHeight <= 0) return;
    if (!page.picture || page.picture.width != width || page.picture.height != height) {
      page.picture = document.createElement('canvas');
      page.picture.width = width;
      page.picture.height = height;
    }
    // The pixels are read where the game left them (a new view when the memory has grown).
    if (!page.image || page.image.data.buffer !== HEAPU8.buffer || page.imageAt !== rgba) {
      page.image = new ImageData(new Uint8ClampedArray(HEAPU8.buffer, rgba, width * height * 4), width, height);
      page.imageAt = rgba;
    }
    page.picture.getContext('2d').putImageData(page.image, 0, 0);
    if (canvas.width != canvasWidth || canvas.height != canvasHeight) {
      canvas.width = canvasWidth;
      canvas.height = canvasHeight;
    }
    var context = canvas.getContext('2d');
    context.imageSmoothingEnabled = page.smooth;
    context.fillStyle = '#000';
    context.fillRect(0, 0, canvasWidth, canvasHeight);
    context.drawImage(page.picture, x, y, w, h);
    if (!performance.getEntriesByName('orvanta-first-frame').length) performance.mark('orvanta-first-frame');
  },

  // Paced, every frame is shown and waited for; back to back, the page gets control (and a
  // picture) every 16 ms. A page without a canvas (the frame benchmark) neither shows nor waits.
  orvanta_page_due__deps: ['$OrvantaPage'],
  orvanta_page_due: function () {
    var page = OrvantaPage;
    if (!page.canvas()) return 0;
    return !page.fast() || performance.now() - page.lastYield >= 16 ? 1 : 0;
  },

  // Paced: 60 frames a second whatever the display's rate, like the desktop; a long stall
  // does not make later frames hurry. It always sleeps: the game's stack is put back by
  // calling it again, which must then sleep too.
  // A page that sets Module.orvantaTimings to an array gets [frame, milliseconds] pushed for
  // each stretch the game ran between two sleeps (paced: one frame and its picture).
  orvanta_page_wait_frame__deps: ['$OrvantaPage'],
  orvanta_page_wait_frame: function (frame) {
    var page = OrvantaPage;
    return Asyncify.handleSleep(function (wokeUp) {
      var timings = Module['orvantaTimings'];
      if (timings && page.wokeAt) timings.push([frame, performance.now() - page.wokeAt]);
      var wakeUp = function () {
        page.wokeAt = performance.now();
        wokeUp();
      };
      if (page.fast()) {
        return page.whenVisible(function () {
          page.yieldNow(function () {
            page.lastYield = performance.now();
            wakeUp();
          });
        });
      }
      var period = 1000 / 60, tolerance = 4;
      var tick = function () {
        var now = performance.now();
        if (page.lastFlip && now - page.lastFlip < period - tolerance) return requestAnimationFrame(tick);
        page.lastFlip = page.lastFlip && now - page.lastFlip < 2 * period ? page.lastFlip + period : now;
        wakeUp();
      };
      requestAnimationFrame(tick);
    });
  },

  orvanta_page_toggle_full_screen: function () {
    if (Module.toggleFullScreen) Module.toggleFullScreen();
  },

  // Square pixels are kept square by the browser too, should it stretch the canvas itself.
  orvanta_page_smooth__deps: ['$OrvantaPage'],
  orvanta_page_smooth: function (smooth) {
    var page = OrvantaPage, canvas = page.canvas();
    page.smooth = !!smooth;
    if (canvas) canvas.style.imageRendering = page.smooth ? '' : 'pixelated';
  },

  orvanta_page_show_cursor__deps: ['$OrvantaPage'],
  orvanta_page_show_cursor: function (visible) {
    var canvas = OrvantaPage.canvas();
    if (canvas) canvas.style.cursor = visible ? '' : 'none';
  },

  orvanta_page_message: function (text) {
    var message = UTF8ToString(text);
    if (Module.showNotice) Module.showNotice(message);
  },

  orvanta_page_stopped: function () {
    if (Module.onStopped) Module.onStopped();
  },

  // The page's end screen sets Module.newGameAsked when the player starts a new game.
  orvanta_page_ended: function () {
    Module['newGameAsked'] = false;
    if (Module.onEnded) Module.onEnded();
  },

  orvanta_page_new_game_asked: function () {
    if (!Module['newGameAsked']) return 0;
    Module['newGameAsked'] = false;
    return 1;
  },

  // The player's files as strings of byte values under "orvanta:NAME". One setItem replaces a
  // file whole; a full or refused storage throws and the file stays as it was.
  orvanta_storage_put: function (name, bytes, length) {
    try {
      var text = '';
      for (var i = 0; i < length; i += 4096)
        text += String.fromCharCode.apply(null, HEAPU8.subarray(bytes + i, bytes + Math.min(length, i + 4096)));
      localStorage.setItem('orvanta:' + UTF8ToString(name), text);
      return 1;
    } catch (e) {
      return 0;
    }
  },

  // Every kept file, whatever it holds (a damaged copy the game set aside too): the game judges
  // the bytes. One that cannot be written into the folder leaves the others restored.
  orvanta_storage_restore__deps: ['$FS'],
  orvanta_storage_restore: function (folder) {
    var into = UTF8ToString(folder), keys = [];
    try {
      for (var i = 0; i < localStorage.length; i++) keys.push(localStorage.key(i));
    } catch (e) {
      // No storage (refused by the browser): the game starts from the shipped files.
    }
    keys.forEach(function (key) {
      // The player's files lie in the folder itself.
      if (key.indexOf('orvanta:') != 0 || key.indexOf('/') >= 0) return;
      try {
        var text = localStorage.getItem(key), bytes = new Uint8Array(text.length);
        for (var j = 0; j < text.length; j++) bytes[j] = text.charCodeAt(j) & 255;
        FS.writeFile(into + key.substring(8), bytes);
      } catch (e) {
        console.warn('orvanta: cannot restore ' + key + ': ' + e);
      }
    });
  },

  $OrvantaAudio: {
    context: null,  // made at the player's first key press, click or tap
    decoder: null,  // decodes the sounds before then
    buffers: [],
    voices: [],
    // The sounds and the tune each through a gain of their own: the volumes.
    gains: null,
    volumes: [1, 1],
    music: { url: '', buffer: null, source: null, playing: false, since: 0, heldAt: -1, tunes: {} },
    decode: function (bytes, then) {
      try {
        OrvantaAudio.decoder.decodeAudioData(bytes, then, function () {});
      } catch (e) {
        // An undecodable file stays silent, like a damaged one on the desktop.
      }
    },
    // The tune's clock: it stands still until the sound starts.
    now: function () { return OrvantaAudio.context ? OrvantaAudio.context.currentTime : 0; },
    stopTune: function () {
      var music = OrvantaAudio.music;
      if (music.source) {
        music.source.onended = null;
        try { music.source.stop(); } catch (e) {}
        music.source = null;
      }
    },
    // Starts the tune at offset seconds, once it has arrived and while it is wanted.
    startTune: function (offset) {
      var audio = OrvantaAudio, music = audio.music;
      audio.stopTune();
      if (!audio.context || !music.playing || !music.buffer || offset >= music.buffer.duration) return;
      var source = audio.context.createBufferSource();
      source.buffer = music.buffer;
      source.connect(audio.gains[1]);
      source.start(0, Math.max(0, offset));
      source.onended = function () { if (music.source === source) music.source = null; };
      music.source = source;
    },
  },

  orvanta_audio_open__deps: ['$OrvantaAudio'],
  orvanta_audio_open: function () {
    var audio = OrvantaAudio, Context = window.AudioContext || window.webkitAudioContext;
    // The page's sound outlives a game: a new one after the end screen finds it open.
    if (audio.decoder) return 1;
    if (!Context || !window.OfflineAudioContext) return 0;
    try {
      audio.decoder = new OfflineAudioContext(2, 1, 48000);
    } catch (e) {
      return 0;
    }
    // Browsers allow sound only after the player's first key press, click or tap. The sound's
    // context is made then, not before: where the browser must first start its audio service,
    // making it takes up to a second, which the first frame does not wait for.
    var start = function () {
      if (document.hidden) return;
      if (!audio.context) {
        try {
          audio.context = new Context();
        } catch (e) {
          return;
        }
        audio.gains = audio.volumes.map(function (volume) {
          var gain = audio.context.createGain();
          gain.gain.value = volume;
          gain.connect(audio.context.destination);
          return gain;
        });
        if (audio.music.heldAt < 0) audio.startTune(audio.now() - audio.music.since);
      }
      if (audio.context.state != 'running') audio.context.resume();
    };
    ['keydown', 'mousedown', 'touchstart', 'pointerdown'].forEach(function (type) {
      document.addEventListener(type, start, true);
    });
    // A hidden page is silent, and its tune waits where it was.
    document.addEventListener('visibilitychange', function () {
      if (!audio.context) return;
      if (document.hidden) audio.context.suspend(); else start();
    });
    return 1;
  },

  orvanta_audio_load__deps: ['$OrvantaAudio'],
  orvanta_audio_load: function (bytes, length) {
    var audio = OrvantaAudio, sound = audio.buffers.length;
    audio.buffers.push(null);
    audio.voices.push(null);
    audio.decode(HEAPU8.slice(bytes, bytes + length).buffer, function (buffer) { audio.buffers[sound] = buffer; });
    return sound;
  },

  // One voice per sound: a play while it is still sounding does nothing.
  orvanta_audio_play__deps: ['$OrvantaAudio'],
  orvanta_audio_play: function (sound) {
    var audio = OrvantaAudio, buffer = audio.buffers[sound];
    if (!buffer || audio.voices[sound] || !audio.context || audio.context.state != 'running') return;
    var source = audio.context.createBufferSource();
    source.buffer = buffer;
    source.connect(audio.gains[0]);
    source.onended = function () { audio.voices[sound] = null; };
    audio.voices[sound] = source;
    source.start();
  },

  orvanta_audio_volumes__deps: ['$OrvantaAudio'],
  orvanta_audio_volumes: function (soundPercent, musicPercent) {
    var audio = OrvantaAudio;
    audio.volumes = [soundPercent / 100, musicPercent / 100];
    if (audio.gains) audio.gains.forEach(function (gain, i) { gain.gain.value = audio.volumes[i]; });
  },

  orvanta_audio_music__deps: ['$OrvantaAudio'],
  orvanta_audio_music: function (command, url) {
    var audio = OrvantaAudio, music = audio.music;
    var play = function () {
      music.playing = true;
      music.heldAt = -1;
      music.since = audio.now();
      audio.startTune(0);
    };
    switch (command) {
      case 0:  // play the file from its start; it arrives while the game goes on
        music.url = UTF8ToString(url);
        music.buffer = music.tunes[music.url] || null;
        play();
        if (!music.buffer && !(music.url in music.tunes)) {
          var wanted = music.url;
          music.tunes[wanted] = null;
          fetch(wanted).then(function (response) {
            return response.ok ? response.arrayBuffer() : Promise.reject();
          }).then(function (bytes) {
            audio.decode(bytes, function (buffer) {
              music.tunes[wanted] = buffer;
              if (music.url != wanted) return;
              music.buffer = buffer;
              audio.startTune(audio.now() - music.since);
            });
          }).catch(function () {});
        }
        break;
      case 1:  // stop
        music.playing = false;
        audio.stopTune();
        break;
      case 2:  // play again from the start
        if (music.url) play();
        break;
      case 3:  // close
        music.playing = false;
        music.url = '';
        music.buffer = null;
        audio.stopTune();
        break;
      case 4:  // hold where it is
        if (music.playing && music.heldAt < 0) {
          music.heldAt = audio.now() - music.since;
          audio.stopTune();
        }
        break;
      case 5:  // go on from there
        if (music.playing && music.heldAt >= 0) {
          music.since = audio.now() - music.heldAt;
          audio.startTune(music.heldAt);
          music.heldAt = -1;
        }
        break;
    }
  },
});
