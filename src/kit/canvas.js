// The page's side of the canvas device: the picture put into the canvas, the page's input gathered into a
// queue that the device takes from when it polls, and the wait for input as a promise that input or the
// time's end fulfils (nothing runs meanwhile).
// A main that waited returns to nobody: the page's start called it long before. Its status is passed on when
// it does return, as an exit with that status.
Module["preRun"] = [].concat(Module["preRun"] || [], function () {
  var main = Module["_main"];
  if (!main) return;
  Module["_main"] = function (argc, argv) {
    var ret = main(argc, argv);
    if (Asyncify.currData) {
      Asyncify.whenDone().then(function (status) { exit(status); }).catch(function (e) {
        if (!(e instanceof ExitStatus)) throw e;
      });
    }
    return ret;
  };
});

Module["kavroCanvas"] = (function () {
  var dev = {
    canvas: null, ctx: null, w: 0, h: 0,
    queue: [],            // events, each [kind, a, b, c, d, keyboard flags]
    held: false,          // a paste key waits for the paste's text
    heldTimer: 0,
    wake: null, wakeTimer: 0,
    clip: "",             // the desktop's clipboard as the page knows it
    wheelX: 0, wheelY: 0, // wheel travel not yet a whole notch
    shifts: {},           // the Shift keys held, by side
    pictures: 0,          // pictures put into the canvas
    firstPictureMs: -1,   // when the first was, from the page's start
    polls: 0,             // polls that found no input and waited for some
    polling: false        // the program waits for input (not for its time to pass), for a page's tests
  };

  // Event kinds, as canvas.cpp reads them.
  var MOTION = 1, BUTTON = 2, WHEEL = 3, KEY = 4, FLAGS = 5;

  // DOM key codes to PC scan codes; 0x100: a key of the keypad; 0x200: a key that only types.
  var scan = {};
  (function () {
    var rows = [[0x10, "QWERTYUIOP"], [0x1E, "ASDFGHJKL"], [0x2C, "ZXCVBNM"]];
    rows.forEach(function (r) {
      for (var i = 0; i < r[1].length; i++) scan["Key" + r[1][i]] = r[0] + i;
    });
    for (var d = 1; d <= 10; d++) scan["Digit" + (d % 10)] = 0x01 + d;
    for (var f = 1; f <= 10; f++) scan["F" + f] = 0x3A + f;
    var named = {
      Escape: 0x01, Minus: 0x0C, Equal: 0x0D, Backspace: 0x0E, Tab: 0x0F, BracketLeft: 0x1A,
      BracketRight: 0x1B, Enter: 0x1C, Semicolon: 0x27, Quote: 0x28, Backquote: 0x29, Backslash: 0x2B,
      Comma: 0x33, Period: 0x34, Slash: 0x35, Space: 0x39, F11: 0x85, F12: 0x86, Home: 0x47, ArrowUp: 0x48,
      PageUp: 0x49, ArrowLeft: 0x4B, ArrowRight: 0x4D, End: 0x4F, ArrowDown: 0x50, PageDown: 0x51,
      Insert: 0x52, Delete: 0x53, NumpadEnter: 0x11C, NumpadMultiply: 0x137, NumpadSubtract: 0x14A,
      NumpadAdd: 0x14E, Numpad7: 0x147, Numpad8: 0x148, Numpad9: 0x149, Numpad4: 0x14B, Numpad5: 0x14C,
      Numpad6: 0x14D, Numpad1: 0x14F, Numpad2: 0x150, Numpad3: 0x151, Numpad0: 0x152, NumpadDecimal: 0x153,
      NumpadDivide: 0x100, IntlBackslash: 0x200
    };
    for (var k in named) scan[k] = named[k];
  })();

  // BIOS keyboard flags as of the event: right and left Shift, Ctrl, Alt (not AltGr), the locks.
  function flags(e) {
    var f = 0;
    var m = function (name) { return e.getModifierState && e.getModifierState(name); };
    if (e.shiftKey) {
      var sides = (dev.shifts.ShiftRight ? 1 : 0) | (dev.shifts.ShiftLeft ? 2 : 0);
      f |= sides || 2;
    }
    if (e.ctrlKey) f |= 0x04;
    if (e.altKey && !m("AltGraph")) f |= 0x08;
    if (m("ScrollLock")) f |= 0x10;
    if (m("NumLock")) f |= 0x20;
    if (m("CapsLock")) f |= 0x40;
    return f;
  }

  function ready() { return dev.queue.length > 0 && !dev.held; }

  function wakeUp() {
    if (dev.wake && ready()) {
      var w = dev.wake;
      dev.wake = null;
      clearTimeout(dev.wakeTimer);
      w();
    }
  }

  function push(ev) {
    dev.queue.push(ev);
    wakeUp();
  }

  // The picture point under a page point: the canvas holds the picture one to one and is scaled by CSS.
  function at(e) {
    var r = dev.canvas.getBoundingClientRect();
    var x = Math.floor((e.clientX - r.left) * dev.w / Math.max(r.width, 1));
    var y = Math.floor((e.clientY - r.top) * dev.h / Math.max(r.height, 1));
    return [Math.min(Math.max(x, 0), dev.w - 1), Math.min(Math.max(y, 0), dev.h - 1)];
  }

  // The largest whole scale that fits the canvas's box, counted in device pixels so that each picture pixel
  // covers whole screen pixels.
  function fit() {
    if (!dev.canvas || !dev.w) return;
    var box = dev.canvas.parentElement || document.body;
    var ratio = window.devicePixelRatio || 1;
    var bw = box.clientWidth || window.innerWidth, bh = box.clientHeight || window.innerHeight;
    var s = Math.max(1, Math.floor(Math.min(bw * ratio / dev.w, bh * ratio / dev.h)));
    dev.canvas.style.width = (dev.w * s / ratio) + "px";
    dev.canvas.style.height = (dev.h * s / ratio) + "px";
  }

  function releaseHeld() {
    dev.held = false;
    clearTimeout(dev.heldTimer);
    wakeUp();
  }

  function listen(c) {
    c.addEventListener("pointermove", function (e) {
      var p = at(e);
      push([MOTION, p[0], p[1], 0, 0, flags(e)]);
    });
    c.addEventListener("pointerdown", function (e) {
      c.focus();
      if (c.setPointerCapture) c.setPointerCapture(e.pointerId);
      var p = at(e);
      push([BUTTON, e.button, 1, p[0], p[1], flags(e)]);
      e.preventDefault();
    });
    c.addEventListener("pointerup", function (e) {
      var p = at(e);
      push([BUTTON, e.button, 0, p[0], p[1], flags(e)]);
      e.preventDefault();
    });
    c.addEventListener("contextmenu", function (e) { e.preventDefault(); });
    // A notch is 100 pixels, 3 lines or a page of travel; what is less waits for more of the same way.
    c.addEventListener("wheel", function (e) {
      var per = e.deltaMode === 1 ? 3 : e.deltaMode === 2 ? 1 : 100;
      dev.wheelX += e.deltaX / per;
      dev.wheelY += e.deltaY / per;
      var nx = Math.trunc(dev.wheelX), ny = Math.trunc(dev.wheelY);
      dev.wheelX -= nx;
      dev.wheelY -= ny;
      if (nx || ny) push([WHEEL, ny, nx, 0, 0, flags(e)]);
      e.preventDefault();
    }, { passive: false });
    c.addEventListener("keydown", function (e) {
      if (e.code === "ShiftLeft" || e.code === "ShiftRight") dev.shifts[e.code] = true;
      var code = scan[e.code] || 0;
      var text = e.key && [...e.key].length === 1 ? e.key.codePointAt(0) : 0;
      push([KEY, code, text, e.repeat ? 1 : 0, 0, flags(e)]);
      // Ctrl+V is left to the page, whose paste brings the clipboard's text: the key waits for it.
      if (e.ctrlKey && !e.altKey && e.code === "KeyV") {
        dev.held = true;
        clearTimeout(dev.heldTimer);
        dev.heldTimer = setTimeout(releaseHeld, 200);
        return;
      }
      e.preventDefault();
    });
    c.addEventListener("keyup", function (e) {
      if (e.code === "ShiftLeft" || e.code === "ShiftRight") dev.shifts[e.code] = false;
      push([FLAGS, 0, 0, 0, 0, flags(e)]);
    });
    c.addEventListener("blur", function () { dev.shifts = {}; });
    document.addEventListener("paste", function (e) {
      var t = e.clipboardData ? e.clipboardData.getData("text/plain") : "";
      if (t) dev.clip = t;
      e.preventDefault();
      releaseHeld();
    });
    window.addEventListener("resize", fit);
  }

  return {
    state: dev,
    open: function (w, h) {
      var c = Module["canvas"] || document.getElementById("canvas");
      if (!c) return 0;
      if (!dev.canvas) {
        dev.canvas = c;
        listen(c);
      }
      dev.ctx = c.getContext("2d", { alpha: false });
      this.resize(w, h);
      c.focus();
      return 1;
    },
    resize: function (w, h) {
      dev.w = w;
      dev.h = h;
      dev.canvas.width = w;
      dev.canvas.height = h;
      fit();
    },
    // Puts the box (x, y, bw, bh) of the RGBA picture at ptr (w x h) into the canvas.
    put: function (ptr, x, y, bw, bh) {
      var data = new Uint8ClampedArray(HEAPU8.buffer, ptr, dev.w * dev.h * 4);
      dev.ctx.putImageData(new ImageData(data, dev.w, dev.h), 0, 0, x, y, bw, bh);
    },
    presented: function () {
      if (dev.firstPictureMs < 0) dev.firstPictureMs = performance.now();
      dev.pictures++;
    },
    // Takes up to max events into the int32 array at ptr (6 each); returns how many.
    take: function (ptr, max) {
      if (dev.held) return 0;
      var n = Math.min(max, dev.queue.length);
      for (var i = 0; i < n; i++) {
        var ev = dev.queue.shift();
        for (var j = 0; j < 6; j++) HEAP32[(ptr >> 2) + i * 6 + j] = ev[j];
      }
      return n;
    },
    // Fulfilled when input is ready or after ms; forInput: the program polls for input, rather than letting
    // time pass.
    waitInput: function (ms, forInput) {
      if (ready()) return Promise.resolve();
      if (forInput) dev.polls++;
      dev.polling = !!forInput;
      return new Promise(function (resolve) {
        dev.wake = function () {
          dev.polling = false;
          resolve();
        };
        dev.wakeTimer = setTimeout(function () {
          dev.wake = null;
          dev.polling = false;
          resolve();
        }, ms);
      });
    },
    setTitle: function (t) { document.title = t; },
    setClipboard: function (t) {
      dev.clip = t;
      if (navigator.clipboard && navigator.clipboard.writeText)
        navigator.clipboard.writeText(t).catch(function () {});
    },
    clipboard: function () { return dev.clip; }
  };
})();
