// The page's side of the program, run inside the module (emcc --pre-js): the file system laid out
// before main (packaged resources in /res, fonts in /fonts, the kept storage in /storage on
// IndexedDB, a script fetched into /input, records in /record), the program's command line made
// from the query string, the picture shown in the canvas, input handed to the game.
//
// Query string: the desktop program's option names, a value after "=" (the two of --open apart by
// a comma), e.g. ?lang=en&open=crops1,0&seed=1&size=1280x720&script=road.txt&full-redraw
// `record` keeps the records in memory for whoever drives the page (Module.florimoRecord(NAME),
// Module.florimoPicture(NAME) for a screenshot).

Module['noExitRuntime'] = true;
Module['preRun'] = Module['preRun'] || [];
Module['florimo'] = { dirty: false, syncing: false, firstFrameAt: 0, exitCode: null };

function florimoArguments() {
  var args = ['--resources', '/res/', '--storage', '/storage/', '--server', location.origin];
  var query = new URLSearchParams(location.search);
  query.forEach(function (value, key) {
    if (key === 'script') {
      args.push('--script', '/input/' + value.replace(/.*\//, ''));
    } else if (key === 'record') {
      args.push('--record', '/record');
    } else if (key === 'open') {
      args.push('--open');
      value.split(',').forEach(function (part) { args.push(part); });
    } else {
      args.push('--' + key);
      if (value !== '') args.push(value);
    }
  });
  return args;
}

// Storage writes reach IndexedDB after the frame that made them: a changed file, a rename, a
// removal under /storage marks the store as changed.
function florimoWatchStorage() {
  // A pack's zip lives only until it is unpacked: it is not worth writing through.
  var under = function (path) {
    return typeof path === 'string' && path.indexOf('/storage') === 0 && !/\.(zip|part)$/.test(path);
  };
  var close = FS.close;
  FS.close = function (stream) {
    if (stream && (stream.flags & 3) !== 0 && under(stream.path)) Module.florimo.dirty = true;
    return close.apply(this, arguments);
  };
  ['rename', 'unlink', 'rmdir', 'mkdir'].forEach(function (name) {
    var original = FS[name];
    FS[name] = function (path) {
      if (under(path)) Module.florimo.dirty = true;
      return original.apply(this, arguments);
    };
  });
}

// One write of the storage through to IndexedDB at a time; done(error) once, error null when it
// took everything. A write IndexedDB refuses (a full quota) aborts its transaction, which IDBFS's
// sync does not report (it never answers): the transaction the sync opens is watched here too.
var florimoSyncFailed = null;
if (typeof IDBDatabase !== 'undefined') {
  var florimoTransaction = IDBDatabase.prototype.transaction;
  IDBDatabase.prototype.transaction = function () {
    var t = florimoTransaction.apply(this, arguments);
    var fail = florimoSyncFailed;
    if (fail) {
      t.addEventListener('abort', function () { fail(t.error || new Error('aborted')); });
      t.addEventListener('error', function () { fail(t.error || new Error('refused')); });
    }
    return t;
  };
}
function florimoWriteThrough(done) {
  var state = Module.florimo;
  if (state.syncing) { setTimeout(function () { florimoWriteThrough(done); }, 10); return; }
  state.dirty = false;
  state.syncing = true;
  var finished = false;
  var finish = function (error) {
    if (finished) return;
    finished = true;
    florimoSyncFailed = null;
    state.syncing = false;
    if (error) {
      state.dirty = true;  // what it did not take is written again, a little later
      state.retryAt = performance.now() + 2000;
      console.log('storage: IndexedDB refused the write (' + error + ')');
    }
    done(error || null);
  };
  florimoSyncFailed = finish;
  FS.syncfs(false, finish);
}

// Writes the storage through at once (after any write in flight); done(true) when IndexedDB took it.
Module['florimoSyncNow'] = function (done) {
  florimoWriteThrough(function (error) { done(!error); });
};

Module['preRun'].push(function () {
  FS.mkdir('/storage');
  FS.mount(IDBFS, {}, '/storage');
  FS.mkdir('/input');
  addRunDependency('florimo-storage');
  FS.syncfs(true, function (error) {
    if (error) console.log('storage: IndexedDB cannot be read (' + error + '); starting empty');
    florimoWatchStorage();
    removeRunDependency('florimo-storage');
  });
  var script = new URLSearchParams(location.search).get('script');
  if (script) {
    addRunDependency('florimo-script');
    fetch(script).then(function (answer) {
      if (!answer.ok) throw new Error('HTTP ' + answer.status);
      return answer.arrayBuffer();
    }).then(function (bytes) {
      FS.writeFile('/input/' + script.replace(/.*\//, ''), new Uint8Array(bytes));
    }).catch(function (error) {
      console.log('florimo: the script ' + script + ' cannot be fetched (' + error + ')');
    }).finally(function () { removeRunDependency('florimo-script'); });
  }
});

Module['onRuntimeInitialized'] = function () {
  // The rest's loader reports through the run dependencies once its files are in place.
  var remove = Module['removeRunDependency'];
  Module['removeRunDependency'] = function (id) {
    if (String(id).indexOf('florimo-rest.data') >= 0) Module.florimo.restPending = false;
    return remove.apply(this, arguments);
  };
  if (Module.florimoStarting) Module.florimoStarting();
  callMain(florimoArguments());
};

// The rest of the packaged resources, asked for once the first frame is shown.
// (index.html loads it with the rest when the page starts on a plant's screen.)
Module.florimo.restPending = !new URLSearchParams(location.search).has('open');
function florimoLoadRest() {
  var script = document.createElement('script');
  script.src = 'florimo-rest.js';
  script.onerror = function () {
    console.log('florimo: florimo-rest.js cannot be loaded; the first vegetables stay without pictures');
    Module.florimo.restPending = false;
  };
  document.body.appendChild(script);
}

Module['florimoShow'] = function (pointer, width, height) {
  var canvas = Module['canvas'];
  if (canvas.width !== width || canvas.height !== height) {
    canvas.width = width;
    canvas.height = height;
    if (Module.florimoResized) Module.florimoResized();
  }
  if (!Module.florimoContext) Module.florimoContext = canvas.getContext('2d', { alpha: false });
  var pixels = new Uint8ClampedArray(HEAPU8.buffer, pointer, width * height * 4);
  Module.florimoContext.putImageData(new ImageData(pixels, width, height), 0, 0);
  if (!Module.florimo.firstFrameAt) {
    Module.florimo.firstFrameAt = performance.now();
    if (Module.florimoFirstFrame) Module.florimoFirstFrame();
    if (Module.florimo.restPending) florimoLoadRest();
  }
};

Module['florimoAfterFrame'] = function () {
  var state = Module.florimo;
  if (state.dirty && !state.syncing && !(performance.now() < state.retryAt)) florimoWriteThrough(function () {});
};

Module['florimoEnded'] = function (code) {
  florimoWriteThrough(function () {
    Module.florimo.exitCode = code;
    console.log('florimo: ended with exit code ' + code);
  });
};

// What a test reads back: a record file as text, or a screenshot as base64.
Module['florimoRecord'] = function (name) {
  try { return FS.readFile('/record/' + name, { encoding: 'utf8' }); } catch (e) { return null; }
};
Module['florimoPicture'] = function (name) {
  try {
    var bytes = FS.readFile('/record/' + name);
    var text = '';
    for (var i = 0; i < bytes.length; i += 0x8000) text += String.fromCharCode.apply(null, bytes.subarray(i, i + 0x8000));
    return btoa(text);
  } catch (e) { return null; }
};
Module['florimoStorageFiles'] = function () {
  var found = [];
  var walk = function (dir) {
    FS.readdir(dir).forEach(function (name) {
      if (name === '.' || name === '..') return;
      var path = dir + '/' + name;
      if (FS.isDir(FS.stat(path).mode)) walk(path); else found.push(path.substring('/storage/'.length));
    });
  };
  walk('/storage');
  return found;
};
