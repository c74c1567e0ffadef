// The page around the game (linked in front of the program as --pre-js, so it sees FS and IDBFS): the loading
// bar, the first tap, the saved progress in IndexedDB, and the one-line notices.
var tarmacPage = (function () {
  var bar = document.querySelector('#bar > div');
  var statusLine = document.getElementById('status');
  var tap = document.getElementById('tap');
  var notice = document.getElementById('notice');
  var told = {};
  var syncing = false, again = false, saving = true;

  function tell(text) {
    if (told[text]) return;
    told[text] = true;
    notice.textContent = notice.textContent ? notice.textContent + ' ' + text : text;
    notice.style.display = 'block';
    console.warn('tarmac: ' + text);
  }

  // IndexedDB refused (a private window, a blocked site) or the copy failed: the game plays on in memory.
  function notSaving(err) {
    console.warn('tarmac: saved progress: ' + err);
    if (!saving) return;
    saving = false;
    tell('Progress is not being saved on this device.');
  }

  function syncSaves() {
    if (!saving) return;
    if (syncing) { again = true; return; }
    syncing = true;
    FS.syncfs(false, function (err) {
      syncing = false;
      if (err) notSaving(err);
      if (again) { again = false; syncSaves(); }
    });
  }

  // The first tap takes the whole screen, turns it sideways where the browser lets a page, and lets sound
  // start (browsers keep audio stopped until the player touches the page).
  function firstTap() {
    tap.style.display = 'none';
    var root = document.documentElement;
    var full = root.requestFullscreen || root.webkitRequestFullscreen;
    var entered = full ? Promise.resolve(full.call(root)).catch(function () {}) : Promise.resolve();
    entered.then(function () {
      if (screen.orientation && screen.orientation.lock) screen.orientation.lock('landscape').catch(function () {});
    });
    resumeAudio();
  }

  function resumeAudio() {
    var sdl = Module['SDL2'];
    if (sdl && sdl.audioContext && sdl.audioContext.state !== 'running') sdl.audioContext.resume();
  }

  // The steps of the start, marked in the performance timeline for the browser check (page_main.cpp marks
  // the game's own). The first frame is the garage's first: WebGL hands the drawing to another process, so
  // the mark waits, by reading a pixel back, until that process has drawn it.
  function mark(name) { performance.mark('tarmac:' + name); }
  mark('script');

  function drawn() {
    var gl = typeof GLctx !== 'undefined' ? GLctx : null;
    if (gl) {
      var bound = gl.getParameter(gl.FRAMEBUFFER_BINDING);
      gl.bindFramebuffer(gl.FRAMEBUFFER, null);
      gl.readPixels(0, 0, 1, 1, gl.RGBA, gl.UNSIGNED_BYTE, new Uint8Array(4));
      gl.bindFramebuffer(gl.FRAMEBUFFER, bound);
    }
    mark('first-frame');
  }

  function started() {
    document.getElementById('loading').style.display = 'none';
    tap.style.display = 'flex';
    // The main loop draws its first frame in the next animation frame; this one comes after it.
    requestAnimationFrame(function () { requestAnimationFrame(drawn); });
  }

  tap.addEventListener('pointerup', firstTap, { once: true });
  tap.addEventListener('touchend', function (e) { e.preventDefault(); firstTap(); }, { once: true });
  // Any later touch resumes sound too, should the browser have suspended it meanwhile.
  document.addEventListener('touchend', resumeAudio, { passive: true });
  document.addEventListener('pointerup', resumeAudio, { passive: true });
  // Hidden or closed: the progress goes to IndexedDB now, while the page still runs.
  document.addEventListener('visibilitychange', function () { if (document.hidden) syncSaves(); });
  window.addEventListener('pagehide', syncSaves);

  Module['setStatus'] = function (text) {
    var m = text && text.match(/\((\d+(?:\.\d+)?)\/(\d+)\)/);
    if (m) bar.style.width = (100 * m[1] / m[2]).toFixed(1) + '%';
    if (text) statusLine.textContent = text.replace(/\s*\(.*\)/, '') || 'Loading…';
  };
  // Added beside the packed content's own loader, which is queued here too.
  (Module['preRun'] = Module['preRun'] || []).push(function () {
    FS.mkdir('/save');
    FS.mount(IDBFS, {}, '/save');
    addRunDependency('tarmac-saves');
    FS.syncfs(true, function (err) {
      if (err) notSaving(err);
      mark('saves');
      removeRunDependency('tarmac-saves');
    });
  });
  Module['onRuntimeInitialized'] = function () { mark('runtime'); };
  Module['print'] = function (text) { console.log(text); };
  Module['printErr'] = function (text) { console.warn(text); };

  return { syncSaves: syncSaves, tell: tell, started: started, saving: function () { return saving; } };
})();
