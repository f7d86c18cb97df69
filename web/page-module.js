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

// Storage writes reach IndexedDB after the frame that made them, and only what they touched: each
// file written, renamed or removed under /storage is noted, and a write-through puts or deletes
// those entries alone, in one transaction (a whole-tree sync would compare every file each time).
// A pack's zip lives only until it is unpacked, and an unpacking's staging and replaced folders
// only while it runs: none of them is worth writing through, and a reload finds none of them.
Module.florimo.touched = {};  // path: { removed: the entry and all below it go first, deep: put all below }
function florimoKept(path) {
  return path.indexOf('/storage/') === 0 && !/\.(zip|part)$/.test(path) && !/\/\.(unpack|replaced)-/.test(path);
}
function florimoTouch(path, removed, deep) {
  if (typeof path !== 'string') return;
  path = PATH_FS.resolve(path);
  if (!florimoKept(path)) return;
  var how = Module.florimo.touched[path] || (Module.florimo.touched[path] = { removed: false, deep: false });
  how.removed = how.removed || removed;
  how.deep = how.deep || deep;
  Module.florimo.dirty = true;
}
function florimoWatchStorage() {
  var close = FS.close;
  FS.close = function (stream) {
    if (stream && (stream.flags & 3) !== 0) florimoTouch(stream.path, false, false);
    return close.apply(this, arguments);
  };
  var rename = FS.rename;
  FS.rename = function (from, to) {
    var result = rename.apply(this, arguments);
    florimoTouch(from, true, false);
    florimoTouch(to, true, true);  // what stood there goes, what came goes in whole
    return result;
  };
  ['unlink', 'rmdir'].forEach(function (name) {
    var original = FS[name];
    FS[name] = function (path) {
      var result = original.apply(this, arguments);
      florimoTouch(path, true, false);
      return result;
    };
  });
  var mkdir = FS.mkdir;
  FS.mkdir = function (path) {
    var result = mkdir.apply(this, arguments);
    florimoTouch(path, false, false);
    return result;
  };
}

// The requests that bring IndexedDB's entry for `path` up to the file system's (IDBFS's own
// format, which its load at the next start reads): put when it is there, deleted when not.
function florimoPut(store, path, deep) {
  var stat = null;
  try { stat = FS.lstat(path); } catch (e) { /* gone */ }
  if (!stat || !(FS.isDir(stat.mode) || FS.isFile(stat.mode))) {
    store.delete(path);
    store.delete(IDBKeyRange.bound(path + '/', path + '0', false, true));
    return;
  }
  IDBFS.loadLocalEntry(path, function (error, entry) {
    if (error) return;
    // A file's bytes sit at the start of a larger buffer: only they are kept.
    if (entry.contents && entry.contents.byteLength !== entry.contents.buffer.byteLength)
      entry.contents = entry.contents.slice();
    store.put(entry, path);
  });
  if (deep && FS.isDir(stat.mode)) {
    FS.readdir(path).forEach(function (name) {
      var below = path + '/' + name;
      if (name !== '.' && name !== '..' && florimoKept(below)) florimoPut(store, below, true);
    });
  }
}

// One write of the storage through to IndexedDB at a time; done(error) once, error null when it
// took everything. A write IndexedDB refuses (a full quota) aborts the transaction: nothing of it
// is kept, and what it held is written again a little later.
function florimoWriteThrough(done) {
  var state = Module.florimo;
  if (state.syncing) { setTimeout(function () { florimoWriteThrough(done); }, 10); return; }
  var touched = state.touched;
  state.touched = {};
  state.dirty = false;
  state.syncing = true;
  var finished = false;
  var finish = function (error) {
    if (finished) return;
    finished = true;
    state.syncing = false;
    if (error) {
      Object.keys(touched).forEach(function (path) {
        var again = state.touched[path] || (state.touched[path] = { removed: false, deep: false });
        again.removed = again.removed || touched[path].removed;
        again.deep = again.deep || touched[path].deep;
      });
      state.dirty = true;
      state.retryAt = performance.now() + 2000;
      console.log('storage: IndexedDB refused the write (' + error + ')');
    }
    done(error || null);
  };
  var paths = Object.keys(touched).sort();  // an entry before those below it
  if (!paths.length) { setTimeout(function () { finish(null); }, 0); return; }
  IDBFS.getDB('/storage', function (error, db) {
    if (error) return finish(error);
    try {
      var t = db.transaction([IDBFS.DB_STORE_NAME], 'readwrite');
      t.oncomplete = function () { finish(null); };
      t.onabort = function () { finish(t.error || new Error('aborted')); };
      var store = t.objectStore(IDBFS.DB_STORE_NAME);
      paths.forEach(function (path) {
        if (touched[path].removed) {
          store.delete(path);
          store.delete(IDBKeyRange.bound(path + '/', path + '0', false, true));
        }
        florimoPut(store, path, touched[path].deep);
      });
    } catch (e) {
      try { t.abort(); } catch (ignored) { /* not begun */ }
      finish(e);
    }
  });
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
