// The page's side of the program (emscripten --pre-js): the player's files kept in the browser's
// storage (IndexedDB) and written through after every save, screenshots handed over as downloads,
// and sound started by the first key or click, as browsers allow.
var Module = typeof Module !== 'undefined' ? Module : {};

(function () {
  var DATA_ROOT = '/libsdl';          // SDL's preference path lives under it in a browser
  var SCREENSHOT_FOLDER = '/screenshots/';
  var syncing = false;
  var syncAgain = false;

  function report(text, failed) {
    if (Module.onStorageReport) Module.onStorageReport(text, failed);
  }

  // One sync at a time; a write during a sync asks for one more after it.
  function storeNow() {
    if (syncing) { syncAgain = true; return; }
    syncing = true;
    FS.syncfs(false, function (error) {
      syncing = false;
      if (error) report('The save could not be kept in the browser\'s storage (' + (error.message || error.errno || error) + '); the game goes on.', true);
      else report('', false);
      if (syncAgain) { syncAgain = false; storeNow(); }
    });
  }

  function underData(path) { return typeof path === 'string' && path.indexOf(DATA_ROOT + '/') === 0; }

  function downloadScreenshot(path) {
    var bytes = FS.readFile(path);
    var link = document.createElement('a');
    link.href = URL.createObjectURL(new Blob([bytes], { type: 'image/png' }));
    link.download = path.substring(path.lastIndexOf('/') + 1);
    document.body.appendChild(link);
    link.click();
    setTimeout(function () { URL.revokeObjectURL(link.href); link.remove(); }, 1000);
    try { FS.unlink(path); } catch (e) { /* kept in memory only; nothing lost */ }
  }

  // The kit replaces files by writing a temporary one and renaming it over the old: the rename is
  // the moment a save exists, so that is when it goes to storage. Screenshots are written in place.
  function watchWrites() {
    var rename = FS.rename;
    FS.rename = function (from, to) {
      rename.apply(FS, arguments);
      if (Module.persistent && underData(to)) storeNow();
    };
    var close = FS.close;
    FS.close = function (stream) {
      var path = stream && stream.path;
      var written = stream && (stream.flags & 3) !== 0;  // opened for writing
      close.apply(FS, arguments);
      if (!written || !path) return;
      if (path.indexOf(SCREENSHOT_FOLDER) >= 0 && /\.png$/.test(path)) downloadScreenshot(path);
      else if (Module.persistent && underData(path) && !/\.tmp/.test(path)) storeNow();
    };
  }

  // Browsers start sound only after the player has pressed something on the page.
  var contexts = [];
  ['AudioContext', 'webkitAudioContext'].forEach(function (name) {
    var Original = typeof window !== 'undefined' && window[name];
    if (!Original) return;
    var Tracked = function (options) {
      var context = new Original(options);
      contexts.push(context);
      return context;
    };
    Tracked.prototype = Original.prototype;
    window[name] = Tracked;
  });
  function resumeSound() {
    contexts.forEach(function (context) { if (context.state === 'suspended') context.resume(); });
  }
  if (typeof window !== 'undefined') {
    ['keydown', 'mousedown', 'touchend', 'gamepadconnected'].forEach(function (type) {
      window.addEventListener(type, resumeSound, true);
    });
  }

  Module.preRun = Module.preRun || [];
  Module.preRun.push(function () {
    watchWrites();
    if (!Module.persistent) return;
    FS.mkdir(DATA_ROOT);
    FS.mount(IDBFS, {}, DATA_ROOT);
    addRunDependency('player-files');
    FS.syncfs(true, function (error) {
      if (error) report('The browser\'s storage could not be read (' + (error.message || error) + '); saves last only until the page closes.', true);
      removeRunDependency('player-files');
    });
  });
  // A last write-through when the tab goes away (each save has already been stored on its own).
  if (typeof window !== 'undefined') {
    window.addEventListener('pagehide', function () { if (Module.persistent && Module.calledRun) storeNow(); });
  }
})();
