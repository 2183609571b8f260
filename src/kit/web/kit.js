// The web kit's page side, linked into the game with --js-library: the canvas, frame pacing,
// Web Audio, the browser's storage, notices and full screen. The page may set
// Module.orvantaFast (frames back to back), Module.showNotice(text), Module.toggleFullScreen(),
// Module.onStopped() and Module.onEnded() (the player ended the game; Module.newGameAsked = true
// starts a new one). A page that plays a recorded game may set Module.orvantaLastFrame (no frame
// runs past it; Module.onLastFrame() is called there) and Module.orvantaStorage (a store used in
// place of the browser's, so that the player's own files are neither read nor written). The
// game's files come into /game as the page's loading below fetches them.

mergeInto(LibraryManager.library, {
  $OrvantaPage: {
    fast: function () { return !!Module['orvantaFast']; },
    // Whether a frame may run: none past the page's last one.
    due: function () {
      var last = Module['orvantaLastFrame'];
      return !last || Module['_orvanta_frames']() < last;
    },
    // The page's last frame has run: the picture stays, the frames stop.
    reachedLast: function () {
      if (Module['onLastFrame']) Module['onLastFrame']();
    },
    storage: function () { return Module['orvantaStorage'] || localStorage; },
    period: 1000 / 60,
    lastFlip: 0,
    presentMs: 0,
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

  // The game's files, fetched by the page into /game before the program reads them (the build's
  // list, Module.orvantaGameFiles, names them). Each comes packed with gzip (NAME.gzip beside
  // NAME) and is unpacked by the browser to the very same bytes; a browser that cannot unpack
  // fetches the plain file. A player's page starts the program once the intro's files are in
  // and fetches the others while the title shows; the game runs no frame past the intro until
  // they have come (orvanta_file_coming). A test run, a watched game and a page that sets
  // Module.orvantaAllFilesFirst have every file first.
  // The wasm comes packed as well.
  $OrvantaFiles__postset: 'OrvantaFiles.start();',
  $OrvantaFiles: {
    coming: {},  // names still on their way
    unpacks: function () { return typeof DecompressionStream == 'function'; },
    // The bytes of a fetched file, unpacked unless the server already has (it sent it encoded).
    unpacked: function (response) {
      return response.arrayBuffer().then(function (packed) {
        var head = new Uint8Array(packed, 0, Math.min(2, packed.byteLength));
        if (head[0] != 0x1f || head[1] != 0x8b) return packed;
        return new Response(new Blob([packed]).stream().pipeThrough(new DecompressionStream('gzip'))).arrayBuffer();
      });
    },
    // A file's bytes; a network failure is tried again (a phone may lose its network for a
    // while), an answer the server refuses is a fault of the site. Where the packed file is
    // missing (a site copied without them), the plain one serves.
    fetch: function (url) {
      var files = OrvantaFiles, packed = files.unpacks(), wait = 500;
      var attempt = function () {
        return fetch(packed ? url + '.gzip' : url).then(function (response) {
          if (packed && response.status == 404) {
            packed = false;
            return attempt();
          }
          if (!response.ok) throw new Error('cannot fetch ' + url + ': ' + response.status + ' ' + response.statusText);
          return packed ? files.unpacked(response) : response.arrayBuffer();
        }, function () {
          wait = Math.min(2 * wait, 8000);
          return new Promise(function (again) { setTimeout(again, wait); }).then(attempt);
        });
      };
      return attempt();
    },
    // Into the folder the game reads (made on the way).
    write: function (name, bytes) {
      var path = '/game/' + name;
      FS.mkdirTree(path.substring(0, path.lastIndexOf('/')));
      FS.writeFile(path, new Uint8Array(bytes));
    },
    // A fault of the site stops the page (it says so) rather than leaving it waiting.
    fail: function (error) {
      setTimeout(function () { throw error; });
    },
    start: function () {
      var files = OrvantaFiles, list = Module['orvantaGameFiles'];
      if (files.unpacks() && !Module['instantiateWasm']) {
        Module['instantiateWasm'] = function (imports, receive) {
          files.fetch(wasmBinaryFile).then(function (bytes) {
            return WebAssembly.instantiate(bytes, imports);
          }).then(function (made) {
            receive(made['instance'], made['module']);
          }, files.fail);
          return {};
        };
      }
      addOnPreRun(function () {
        var args = Module['arguments'] || [];
        var player = !Module['orvantaAllFilesFirst'] && args.indexOf('--headless') < 0 && args.indexOf('--replay') < 0;
        var first = player ? list.first : list.first.concat(list.late);
        var total = 0, done = 0;
        first.forEach(function (file) { total += file[1]; });
        var status = function () {
          if (Module['setStatus']) Module['setStatus']('Downloading data... (' + done + '/' + total + ')');
        };
        addRunDependency('game files');
        status();
        Promise.all(first.map(function (file) {
          return files.fetch(locateFile('game/' + file[0])).then(function (bytes) {
            files.write(file[0], bytes);
            done += file[1];
            status();
          });
        })).then(function () {
          if (player) list.late.forEach(function (file) { files.coming[file[0]] = true; });
          removeRunDependency('game files');
          if (!player) return;
          // The others after the first, so that they never slow them down.
          list.late.forEach(function (file) {
            files.fetch(locateFile('game/' + file[0])).then(function (bytes) {
              files.write(file[0], bytes);
              delete files.coming[file[0]];
            }).catch(files.fail);
          });
        }).catch(files.fail);
      });
    },
  },

  orvanta_file_coming__deps: ['$OrvantaFiles'],
  orvanta_file_coming: function (name) {
    return OrvantaFiles.coming[UTF8ToString(name)] ? 1 : 0;
  },

  // The picture on the canvas: a WebGL texture the game's RGB565 pixels are uploaded into as
  // they are, drawn scaled; where there is no WebGL, a 2D canvas as before.
  $OrvantaScreen__deps: ['$OrvantaPage'],
  $OrvantaScreen: {
    presenter: null,
    watching: false,
    vertexShader: 'attribute vec2 corner; varying vec2 at;' +
      'void main() { at = corner; gl_Position = vec4(2.0 * corner.x - 1.0, 1.0 - 2.0 * corner.y, 0.0, 1.0); }',
    // Square pixels show the frame's own colours, widened from 5 and 6 bits as the game's
    // screenshots are (rounding down), rather than as the graphics card would round them.
    fragmentShader: '#ifdef GL_FRAGMENT_PRECISION_HIGH\nprecision highp float;\n#else\nprecision mediump float;\n#endif\n' +
      'uniform sampler2D picture; uniform float square; varying vec2 at;' +
      'void main() {' +
      '  vec3 c = texture2D(picture, at).rgb;' +
      '  const vec3 top = vec3(31.0, 63.0, 31.0);' +
      '  vec3 widened = floor(floor(c * top + 0.5) * 255.0 / top + 0.001) / 255.0;' +
      '  gl_FragColor = vec4(square > 0.5 ? widened : c, 1.0);' +
      '}',
    // Whether WebGL is drawn by a graphics card, asked of a canvas of its own: a canvas keeps
    // the first kind of context it gives.
    graphicsCard: function () {
      var gl = document.createElement('canvas').getContext('webgl', { failIfMajorPerformanceCaveat: true });
      if (!gl) return false;
      var info = gl.getExtension('WEBGL_debug_renderer_info');
      var renderer = String(gl.getParameter(info ? info.UNMASKED_RENDERER_WEBGL : gl.RENDERER));
      var lose = gl.getExtension('WEBGL_lose_context');
      if (lose) lose.loseContext();
      return !/swiftshader|llvmpipe|softpipe|software/i.test(renderer);
    },
    webGl: function (canvas) {
      // Where WebGL would be drawn by the processor (no graphics card, or one the browser does
      // not trust), the 2D canvas costs the page less: the browser then reads the WebGL picture
      // back to put it on the screen, which is slower than drawing it in 2D. A page may ask for
      // either (Module.orvantaDrawing = 'webgl' or '2d'), as the tests and the benchmark do.
      var wanted = Module['orvantaDrawing'];
      if (wanted == '2d' || (wanted != 'webgl' && !OrvantaScreen.graphicsCard())) return null;
      var gl = canvas.getContext('webgl', { alpha: false, antialias: false, depth: false, stencil: false });
      if (!gl) return null;
      // A lost context (the graphics driver restarted) comes back empty: it is set up again.
      if (!OrvantaScreen.watching) {
        OrvantaScreen.watching = true;
        canvas.addEventListener('webglcontextlost', function (event) { event.preventDefault(); });
        canvas.addEventListener('webglcontextrestored', function () { OrvantaScreen.presenter = null; });
      }
      var program = gl.createProgram();
      [[gl.VERTEX_SHADER, OrvantaScreen.vertexShader], [gl.FRAGMENT_SHADER, OrvantaScreen.fragmentShader]].forEach(function (part) {
        var shader = gl.createShader(part[0]);
        gl.shaderSource(shader, part[1]);
        gl.compileShader(shader);
        gl.attachShader(program, shader);
      });
      gl.linkProgram(program);
      if (!gl.getProgramParameter(program, gl.LINK_STATUS)) return null;
      gl.useProgram(program);
      gl.bindBuffer(gl.ARRAY_BUFFER, gl.createBuffer());
      gl.bufferData(gl.ARRAY_BUFFER, new Float32Array([0, 0, 1, 0, 0, 1, 1, 1]), gl.STATIC_DRAW);
      var corner = gl.getAttribLocation(program, 'corner');
      gl.enableVertexAttribArray(corner);
      gl.vertexAttribPointer(corner, 2, gl.FLOAT, false, 0, 0);
      gl.bindTexture(gl.TEXTURE_2D, gl.createTexture());
      gl.texParameteri(gl.TEXTURE_2D, gl.TEXTURE_WRAP_S, gl.CLAMP_TO_EDGE);
      gl.texParameteri(gl.TEXTURE_2D, gl.TEXTURE_WRAP_T, gl.CLAMP_TO_EDGE);
      gl.pixelStorei(gl.UNPACK_ALIGNMENT, 2);
      gl.clearColor(0, 0, 0, 1);
      var square = gl.getUniformLocation(program, 'square');
      var width = 0, height = 0, smooth = null, tracker = OrvantaScreen.tracker(false), drawnAs = '';
      return function (pixels, w, h, canvasWidth, canvasHeight, x, y, pw, ph) {
        if (gl.isContextLost()) return;
        var from = pixels >> 1, texels = HEAPU16.subarray(from, from + w * h);
        var changed = tracker.changes(pixels, w, h);
        if (w != width || h != height) {
          gl.texImage2D(gl.TEXTURE_2D, 0, gl.RGB, w, h, 0, gl.RGB, gl.UNSIGNED_SHORT_5_6_5, texels);
          width = w;
          height = h;
        } else if (changed !== null) {
          // Only the rows that changed are uploaded (all of them without a kept picture).
          var rows = changed || [0, h];
          gl.texSubImage2D(gl.TEXTURE_2D, 0, 0, rows[0], w, rows[1] - rows[0], gl.RGB, gl.UNSIGNED_SHORT_5_6_5,
            texels.subarray(rows[0] * w, rows[1] * w));
        }
        if (smooth !== OrvantaPage.smooth) {
          smooth = OrvantaPage.smooth;
          var filter = smooth ? gl.LINEAR : gl.NEAREST;
          gl.texParameteri(gl.TEXTURE_2D, gl.TEXTURE_MIN_FILTER, filter);
          gl.texParameteri(gl.TEXTURE_2D, gl.TEXTURE_MAG_FILTER, filter);
          gl.uniform1f(square, smooth ? 0 : 1);
        }
        // The page keeps showing the last picture drawn until another is: an unchanged one
        // in the same place is not drawn again.
        var drawAs = [canvasWidth, canvasHeight, x, y, pw, ph, smooth].join();
        if (changed === null && drawAs == drawnAs) return;
        drawnAs = drawAs;
        gl.viewport(0, 0, canvasWidth, canvasHeight);
        gl.clear(gl.COLOR_BUFFER_BIT);
        gl.viewport(x, canvasHeight - y - ph, pw, ph);
        gl.drawArrays(gl.TRIANGLE_STRIP, 0, 4);
      };
    },
    // Most frames change only part of the picture, many none of it. Each presenter keeps the
    // pixels it last showed, in the game's memory, and passes on only the rows that changed
    // (found, and for the 2D canvas widened to R, G, B, A bytes, by orvanta_canvas_changes).
    // changes() gives [first row, end row) of them (all of them at a new size), null when
    // nothing changed, undefined when there is no memory to keep the picture in.
    tracker: function (widened) {
      var kept = 0, rgba = 0, width = 0, height = 0;
      return {
        changes: function (pixels, w, h) {
          var all = 0;
          if (w != width || h != height) {
            Module['_free'](kept);
            Module['_free'](rgba);
            kept = Module['_malloc'](w * h * 2);
            rgba = widened ? Module['_malloc'](w * h * 4) : 0;
            width = w;
            height = h;
            all = 1;
            if (!kept || (widened && !rgba)) width = height = 0;
          }
          if (!width) return undefined;
          var rows = Module['_orvanta_canvas_changes'](pixels, kept, rgba, w, h, all);
          return rows < 0 ? null : [rows >> 16, rows & 65535];
        },
        // The widened picture, read where it lies (the memory's buffer is new after it grows).
        image: function () { return new ImageData(new Uint8ClampedArray(HEAPU8.buffer, rgba, width * height * 4), width, height); },
      };
    },
    canvas2d: function (canvas) {
      var context = canvas.getContext('2d'), picture = document.createElement('canvas');
      var tracker = OrvantaScreen.tracker(true), drawnAs = '';
      // A canvas the browser had to drop comes back empty.
      canvas.addEventListener('contextrestored', function () { drawnAs = ''; });
      return function (pixels, w, h, canvasWidth, canvasHeight, x, y, pw, ph) {
        if (picture.width != w || picture.height != h) {
          picture.width = w;
          picture.height = h;
        }
        var changed = tracker.changes(pixels, w, h);
        if (changed === undefined) return;
        if (changed) picture.getContext('2d').putImageData(tracker.image(), 0, 0, 0, changed[0], w, changed[1] - changed[0]);
        // The canvas keeps what it shows: it is drawn again only when the picture or where it
        // goes changed. The picture is opaque and covers its rectangle, so black goes only
        // around it, when the rectangle moves.
        var drawAs = [canvasWidth, canvasHeight, x, y, pw, ph, OrvantaPage.smooth].join();
        if (!changed && drawAs == drawnAs) return;
        if (drawAs != drawnAs) {
          context.fillStyle = '#000';
          context.fillRect(0, 0, canvasWidth, canvasHeight);
        }
        drawnAs = drawAs;
        context.imageSmoothingEnabled = OrvantaPage.smooth;
        context.drawImage(picture, x, y, pw, ph);
      };
    },
  },

  orvanta_page_present__deps: ['$OrvantaPage', '$OrvantaScreen', '$OrvantaAudio'],
  orvanta_page_present: function (pixels, width, height, canvasWidth, canvasHeight, x, y, w, h) {
    var page = OrvantaPage, screen = OrvantaScreen, canvas = page.canvas(), started = performance.now();
    if (!canvas || canvasWidth <= 0 || canvasHeight <= 0) return;
    if (canvas.width != canvasWidth || canvas.height != canvasHeight) {
      canvas.width = canvasWidth;
      canvas.height = canvasHeight;
    }
    if (!screen.presenter) screen.presenter = screen.webGl(canvas) || screen.canvas2d(canvas);
    screen.presenter(pixels, width, height, canvasWidth, canvasHeight, x, y, w, h);
    if (!OrvantaAudio.firstFrameShown) {
      performance.mark('orvanta-first-frame');
      OrvantaAudio.firstFrameShown = true;
      OrvantaAudio.fetchTune();
      if (OrvantaAudio.startAfterFirstFrame) setTimeout(OrvantaAudio.startAfterFirstFrame);
    }
    page.presentMs += performance.now() - started;
  },

  // The page runs the game's frames, one call of orvanta_step each. Paced: 60 frames a second
  // whatever the display's rate, like the desktop, never sooner than their time, and a stall
  // longer than a few frames does not make later frames hurry. When the page is a whole frame
  // behind after a frame, its picture is skipped and the next frame runs at once (at most three
  // in a row), so that a slow machine still runs 60 game frames a second. Back to back
  // (Module.orvantaFast), frames run until 16 ms have passed, then the picture is shown and the
  // page gets control. No frame runs while the page is hidden.
  // A page that sets Module.orvantaTimings to an array gets [frame, milliseconds, of which
  // putting the picture on the canvas, time at its end] pushed for each stretch of frames run
  // (paced: one frame and its picture, or a few frames when behind).
  orvanta_page_drive__deps: ['$OrvantaPage'],
  orvanta_page_drive: function () {
    var page = OrvantaPage, step = Module['_orvanta_step'], present = Module['_orvanta_present'];
    var stretch = function (run) {
      var started = performance.now();
      page.presentMs = 0;
      var going = run();
      if (going) present();
      var timings = Module['orvantaTimings'], now = performance.now();
      if (timings) timings.push([Module['_orvanta_frames'](), now - started, page.presentMs, now]);
      return going;
    };
    if (page.fast()) {
      var backToBack = function () {
        page.whenVisible(function () {
          var going = stretch(function () {
            var until = performance.now() + 16, going = true;
            while (going && page.due() && performance.now() < until) going = step();
            return going;
          });
          if (going && page.due()) page.yieldNow(backToBack);
          else if (going) page.reachedLast();
        });
      };
      return page.yieldNow(backToBack);
    }
    var period = page.period, tolerance = 4, stall = 6 * period;
    var tick = function () {
      var now = performance.now();
      if (page.lastFlip && now - page.lastFlip < period - tolerance) return requestAnimationFrame(tick);
      page.lastFlip = page.lastFlip && now - page.lastFlip < stall ? page.lastFlip + period : now;
      var going = stretch(function () {
        var going = step();
        for (var skipped = 0; going && page.due() && skipped < 3 && performance.now() - page.lastFlip >= period; skipped++) {
          page.lastFlip += period;
          going = step();
        }
        return going;
      });
      if (going && page.due()) requestAnimationFrame(tick);
      else if (going) page.reachedLast();
    };
    requestAnimationFrame(tick);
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
  orvanta_storage_put__deps: ['$OrvantaPage'],
  orvanta_storage_put: function (name, bytes, length) {
    try {
      var text = '';
      for (var i = 0; i < length; i += 4096)
        text += String.fromCharCode.apply(null, HEAPU8.subarray(bytes + i, bytes + Math.min(length, i + 4096)));
      OrvantaPage.storage().setItem('orvanta:' + UTF8ToString(name), text);
      return 1;
    } catch (e) {
      return 0;
    }
  },

  // Every kept file, whatever it holds (a damaged copy the game set aside too): the game judges
  // the bytes. One that cannot be written into the folder leaves the others restored.
  orvanta_storage_restore__deps: ['$FS', '$OrvantaPage'],
  orvanta_storage_restore: function (folder) {
    var into = UTF8ToString(folder), keys = [], storage;
    try {
      storage = OrvantaPage.storage();
      for (var i = 0; i < storage.length; i++) keys.push(storage.key(i));
    } catch (e) {
      // No storage (refused by the browser): the game starts from the shipped files.
    }
    keys.forEach(function (key) {
      // The player's files lie in the folder itself.
      if (key.indexOf('orvanta:') != 0 || key.indexOf('/') >= 0) return;
      try {
        var text = storage.getItem(key), bytes = new Uint8Array(text.length);
        for (var j = 0; j < text.length; j++) bytes[j] = text.charCodeAt(j) & 255;
        FS.writeFile(into + key.substring(8), bytes);
      } catch (e) {
        console.warn('orvanta: cannot restore ' + key + ': ' + e);
      }
    });
  },

  $OrvantaAudio: {
    context: null,  // made at the player's first key press, click or tap
    startAfterFirstFrame: null,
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
    // The tune is downloaded only once it is wanted (the music on), and not before the first
    // frame is on the screen: it is the site's largest file.
    firstFrameShown: false,
    fetchTune: function () {
      var audio = OrvantaAudio, music = audio.music, wanted = music.url;
      if (!audio.firstFrameShown || !music.playing || !wanted || wanted in music.tunes) return;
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
      }).catch(function () {
        // Tried again when the tune is next played.
        delete music.tunes[wanted];
      });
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
    // A page pressed or tapped before the game started (a watched game is started so) may
    // have its sound at once: after the first frame, which the sound's start would hold up.
    if (navigator.userActivation && navigator.userActivation.hasBeenActive) audio.startAfterFirstFrame = start;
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
      audio.fetchTune();
    };
    switch (command) {
      case 0:  // play the file from its start; it arrives while the game goes on
        music.url = UTF8ToString(url);
        music.buffer = music.tunes[music.url] || null;
        play();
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
