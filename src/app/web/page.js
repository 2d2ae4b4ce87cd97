// The page's side of the game (loaded before the game's own script): the save folder in
// IndexedDB, the times of the first frame of each scene, and what the page shows when the
// game has ended.
Module.fgSaves = { dir: '', written: '', busy: false, warned: false };
Module.fgSceneTimes = {};

Module.fgOpenSaves = function (dir) {
  var saves = Module.fgSaves;
  saves.dir = dir;
  var ready = function () { Module._fg_web_saves_ready(); };
  try {
    FS.mkdir(dir);
    FS.mount(IDBFS, {}, dir);
  } catch (e) {
    console.warn('farmgame: the browser keeps no saves (' + e + '); progress lasts this visit only');
    setTimeout(ready, 0);
    return;
  }
  FS.syncfs(true, function (err) {
    if (err) {
      console.warn('farmgame: the saved progress could not be read (' + err + '); playing without it');
    }
    saves.written = Module.fgSaveSignature();
    ready();
  });
  // A tab being hidden or closed writes what is left at once.
  document.addEventListener('visibilitychange', function () { Module.fgFlushSaves(); });
  window.addEventListener('pagehide', function () { Module.fgFlushSaves(); });
};

// Names, sizes and change times of the save folder's files: what a write must keep.
Module.fgSaveSignature = function () {
  var dir = Module.fgSaves.dir;
  var sig = '';
  try {
    var names = FS.readdir(dir).sort();
    for (var i = 0; i < names.length; ++i) {
      if (names[i] === '.' || names[i] === '..') continue;
      var st = FS.stat(dir + '/' + names[i]);
      sig += names[i] + ':' + st.size + ':' + st.mtime.getTime() + ';';
    }
  } catch (e) {
    return Module.fgSaves.written;
  }
  return sig;
};

Module.fgFlushSaves = function () {
  var saves = Module.fgSaves;
  if (!saves.dir || saves.busy) return;  // a write in flight looks again when it ends
  var sig = Module.fgSaveSignature();
  if (sig === saves.written) return;
  saves.busy = true;
  FS.syncfs(false, function (err) {
    saves.busy = false;
    if (err) {
      if (!saves.warned) {
        console.warn('farmgame: progress could not be written to the browser (' + err + ')');
        saves.warned = true;
      }
      return;
    }
    saves.written = sig;
    Module.fgFlushSaves();
  });
};

Module.fgSceneShown = function (name) {
  Module.fgCurrentScene = name;
  if (!(name in Module.fgSceneTimes)) {
    Module.fgSceneTimes[name] = performance.now();
  }
};

// Milliseconds the game worked on each of the last frames of the current scene.
Module.fgFrameWork = { scene: '', times: [] };
Module.fgFrameWorked = function (ms) {
  var w = Module.fgFrameWork;
  var scene = Module.fgCurrentScene || '';
  if (w.scene !== scene) {
    w.scene = scene;
    w.times = [];
  }
  w.times.push(ms);
  if (w.times.length > 600) w.times.shift();
};

Module.fgSoftwareGpu = function () {
  try {
    var gl = document.createElement('canvas').getContext('webgl2');
    if (!gl) return false;
    var name = String(gl.getParameter(gl.RENDERER));
    var info = gl.getExtension('WEBGL_debug_renderer_info');
    if (info) name += ' ' + gl.getParameter(info.UNMASKED_RENDERER_WEBGL);
    return /swiftshader|llvmpipe|softpipe/i.test(name);
  } catch (e) {
    return false;
  }
};

Module.fgGameEnded = function () {
  if (Module.fgShowStatus) Module.fgShowStatus('The game has ended. Reload the page to play again.');
};
