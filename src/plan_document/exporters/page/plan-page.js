// The plan page's behaviour: fit, zoom and pan, the name tooltip, object clicks, stored
// blinks and animated pictures, and the host calls of window.molvexPlan.
// Plans may hold 100,000 objects, so the drawing has one set of listeners (objects are
// found from the event target), the lookup maps are built once on first use, and one
// timer steps every blink and every animation.
// Plain ES2017 without libraries: the page must work offline in any current browser.
(function () {
  'use strict';

  var svg = document.querySelector('svg[data-molvex-plan]');
  var view = document.getElementById('molvex-view');
  var tooltip = document.getElementById('molvex-tooltip');
  var controls = document.getElementById('molvex-controls');

  var MODES = ['pen', 'brush', 'picture', 'font', 'caption'];
  // These modes show the object's stored blink look; pen and brush recolour its own.
  var LOOK_MODES = ['picture', 'font', 'caption'];
  var ALERT_COLOUR = 'red';
  var MIN_PERIOD = 50, MAX_PERIOD = 60000, DEFAULT_PERIOD = 500;
  // Browsers show GIF frames of (almost) no delay for 100 ms; so does the page.
  var MIN_FRAME_DELAY = 20, SHORT_FRAME_DELAY = 100;
  var MAX_ZOOM_IN = 64, MAX_ZOOM_OUT = 4;
  var BUTTON_ZOOM = 1.25;
  var DRAG_SLOP = 4;  // pixels a press may move and still be a click
  var SHAPES = 'path,rect,circle,ellipse,line,polyline,polygon';
  var CLOSED_SHAPES = {rect: true, circle: true, ellipse: true, polygon: true};

  function warn(call, message) {
    console.warn('molvexPlan.' + call + ': ' + message);
    return false;
  }

  function asciiLower(text) {
    return text.replace(/[A-Z]+/g, function (s) { return s.toLowerCase(); });
  }

  function clamp(value, low, high) {
    return Math.min(high, Math.max(low, value));
  }

  // ---- the view: a viewBox of the plan's aspect, fitted ("meet") into the window ----

  var plan = planBox();
  var box = {x: plan.x, y: plan.y, w: plan.w, h: plan.h};

  function planBox() {
    var vb = svg && svg.viewBox && svg.viewBox.baseVal;
    if (vb && vb.width > 0 && vb.height > 0) return {x: vb.x, y: vb.y, w: vb.width, h: vb.height};
    var w = svg ? parseFloat(svg.getAttribute('width')) : 0;
    var h = svg ? parseFloat(svg.getAttribute('height')) : 0;
    return {x: 0, y: 0, w: w > 0 ? w : 100, h: h > 0 ? h : 100};
  }

  // Redrawing a big plan for a new viewBox takes the browser long, so zoom and pan move
  // the drawing as it was painted (a transform of the one <svg>, composited) and the
  // viewBox follows once the input rests, for a sharp drawing.
  var shown = {x: box.x, y: box.y, w: box.w, h: box.h};  // what the viewBox holds
  var settle = 0;
  var SETTLE_MS = 400;

  function commitView() {
    if (settle) clearTimeout(settle);
    settle = 0;
    shown = {x: box.x, y: box.y, w: box.w, h: box.h};
    svg.setAttribute('viewBox', box.x + ' ' + box.y + ' ' + box.w + ' ' + box.h);
    svg.style.transform = '';
  }

  // `now`: straight into the viewBox (fit, showing an object), not through a transform.
  function applyView(now) {
    if (now) {
      commitView();
      return;
    }
    // Both boxes have the plan's aspect and are centred the same way in the window.
    var m = mappingOf(shown);
    var k = shown.w / box.w;
    var tx = (m.left - m.r.left) * (1 - k) + (shown.x - box.x) * m.s * k;
    var ty = (m.top - m.r.top) * (1 - k) + (shown.y - box.y) * m.s * k;
    svg.style.transform = 'matrix(' + k + ',0,0,' + k + ',' + tx + ',' + ty + ')';
    if (settle) clearTimeout(settle);
    settle = setTimeout(settleView, SETTLE_MS);
  }

  // Not while a drag holds the drawing: the pan goes on when the pointer moves again.
  function settleView() {
    if (press && press.dragging) settle = setTimeout(settleView, SETTLE_MS);
    else commitView();
  }

  // The window's box, read once per size: the view fills the window.
  var viewRect = null;
  window.addEventListener('resize', function () { viewRect = null; });

  function mappingOf(b) {
    if (!viewRect) viewRect = view.getBoundingClientRect();
    var r = viewRect;
    var s = Math.min(r.width / b.w, r.height / b.h) || 1;
    return {r: r, s: s, left: r.left + (r.width - b.w * s) / 2, top: r.top + (r.height - b.h * s) / 2};
  }

  // Screen pixels a plan unit and where the view's corner is on the screen.
  function screenMapping() {
    return mappingOf(box);
  }

  function setWidth(w, anchorX, anchorY) {
    var nw = clamp(w, plan.w / MAX_ZOOM_IN, plan.w * MAX_ZOOM_OUT);
    var f = nw / box.w;
    box.x = anchorX - (anchorX - box.x) * f;
    box.y = anchorY - (anchorY - box.y) * f;
    box.w = nw;
    box.h = nw * plan.h / plan.w;
    applyView();
  }

  // Zooms by `factor` keeping the plan point under (clientX, clientY) where it is.
  function zoomAt(factor, clientX, clientY) {
    var m = screenMapping();
    setWidth(box.w / factor, box.x + (clientX - m.left) / m.s, box.y + (clientY - m.top) / m.s);
  }

  function zoomCentre(factor) {
    setWidth(box.w / factor, box.x + box.w / 2, box.y + box.h / 2);
  }

  function panBy(dx, dy) {
    var m = screenMapping();
    box.x -= dx / m.s;
    box.y -= dy / m.s;
    applyView();
  }

  function fit() {
    box = {x: plan.x, y: plan.y, w: plan.w, h: plan.h};
    applyView(true);
    return true;
  }

  // The object's outline in the drawing's units, whatever transforms lie between.
  function planBounds(el) {
    var b;
    try {
      b = el.getBBox();
    } catch (e) {
      return null;
    }
    var toPlan = svg.getScreenCTM();
    var own = el.getScreenCTM();
    if (!toPlan || !own) return null;
    var m = toPlan.inverse().multiply(own);
    var xs = [], ys = [];
    [[b.x, b.y], [b.x + b.width, b.y], [b.x, b.y + b.height], [b.x + b.width, b.y + b.height]]
        .forEach(function (p) {
          xs.push(m.a * p[0] + m.c * p[1] + m.e);
          ys.push(m.b * p[0] + m.d * p[1] + m.f);
        });
    var x = Math.min.apply(null, xs), y = Math.min.apply(null, ys);
    return {x: x, y: y, w: Math.max.apply(null, xs) - x, h: Math.max.apply(null, ys) - y};
  }

  // Centres the object, zoomed so that it takes about half the view.
  function showObject(el) {
    var b = planBounds(el);
    if (!b) return false;
    var w = Math.max(b.w * 2, b.h * 2 * plan.w / plan.h);
    if (!(w > 0)) w = box.w;
    w = clamp(w, plan.w / MAX_ZOOM_IN, plan.w * MAX_ZOOM_OUT);
    var h = w * plan.h / plan.w;
    box = {x: b.x + b.w / 2 - w / 2, y: b.y + b.h / 2 - h / 2, w: w, h: h};
    applyView(true);
    return true;
  }

  // ---- objects: found by name (ASCII case ignored, first in drawing order) or ID ----

  var index = null;

  function objectIndex() {
    if (index) return index;
    var byName = new Map(), byId = new Map(), all = [];
    var list = svg.querySelectorAll('g.molvex-object');
    for (var i = 0; i < list.length; ++i) {
      var el = list[i];
      all.push(el);
      var name = el.getAttribute('data-name');
      if (name) {
        var key = asciiLower(name);
        if (!byName.has(key)) byName.set(key, el);
      }
      var id = Number(el.getAttribute('data-id'));
      if (!byId.has(id)) byId.set(id, el);
    }
    index = {byName: byName, byId: byId, all: all};
    return index;
  }

  function findObject(call, nameOrId) {
    var el = null;
    if (typeof nameOrId === 'number') {
      el = objectIndex().byId.get(nameOrId) || null;
      if (!el) warn(call, 'no object with ID ' + nameOrId);
    } else if (typeof nameOrId === 'string') {
      el = (nameOrId && objectIndex().byName.get(asciiLower(nameOrId))) || null;
      if (!el) warn(call, 'no object with name ' + JSON.stringify(nameOrId));
    } else {
      warn(call, 'an object is named by a string or given by a number ID');
    }
    return el;
  }

  function objectOf(target) {
    var el = target && target.closest ? target.closest('.molvex-object') : null;
    return el && svg.contains(el) ? el : null;
  }

  // What a click reports and objects() lists; a fresh copy each time, so a listener
  // changing it changes nothing else.
  function describe(el) {
    var properties = {};
    try {
      var parsed = JSON.parse(el.getAttribute('data-properties') || '{}');
      if (parsed && typeof parsed === 'object' && !Array.isArray(parsed)) properties = parsed;
    } catch (e) {
      properties = {};
    }
    return {
      name: el.getAttribute('data-name') || '',
      id: Number(el.getAttribute('data-id')),
      kind: el.getAttribute('data-kind') || '',
      layer: el.getAttribute('data-layer') || '',
      properties: properties
    };
  }

  // ---- looks, blinks, steady states and animation frames ----

  // Each object that was ever blinked, given a state or animates.
  var states = new Map();
  // Those with a blink or frames running; the one timer steps them.
  var running = new Set();
  var timer = 0, timerAt = Infinity;

  function looksOf(el) {
    var looks = {own: null, blink: null, frames: []};
    var children = el.children;
    for (var i = 0; i < children.length; ++i) {
      var child = children[i];
      if (!child.classList.contains('molvex-look')) continue;
      var look = child.getAttribute('data-look');
      if (look === 'own') {
        looks.own = child;
      } else if (look === 'blink') {
        looks.blink = child;
      } else {
        var frame = /^frame-([0-9]{1,6})$/.exec(look || '');
        if (frame && Number(frame[1]) > 0) looks.frames.push({n: Number(frame[1]), el: child});
      }
    }
    // An object of one look holds its drawing itself.
    if (!looks.own && !looks.blink && !looks.frames.length) looks.own = el;
    looks.frames.sort(function (a, b) { return a.n - b.n; });
    looks.frames = [looks.own].concat(looks.frames.map(function (f) { return f.el; }));
    return looks;
  }

  function stateOf(el) {
    var st = states.get(el);
    if (!st) {
      var looks = looksOf(el);
      st = {el: el, looks: looks, shown: looks.own, shapes: null, steady: null, blink: null,
            frames: null, pen: null, brush: null};
      states.set(el, st);
    }
    return st;
  }

  // The shapes of the own look (not of children), each with its style as written, so
  // taking an override off gives back exactly what was there.
  function shapesOf(st) {
    if (st.shapes) return st.shapes;
    st.shapes = [];
    if (!st.looks.own) return st.shapes;
    var list = st.looks.own.querySelectorAll(SHAPES);
    for (var i = 0; i < list.length; ++i) {
      var el = list[i];
      // When the object is its own look, its children's shapes lie below it too.
      if (el.closest('.molvex-object') !== st.el) continue;
      var tag = el.localName;
      // An outline or fill left clear is drawn solid while it shows a colour, as the
      // plan does; an open line is never filled.
      var fill = getComputedStyle(el).fill;
      var fillable = tag !== 'line' && tag !== 'polyline' &&
          (CLOSED_SHAPES[tag] === true || (fill && fill !== 'none'));
      st.shapes.push({el: el, style: el.getAttribute('style'), fillable: fillable});
    }
    return st.shapes;
  }

  function paintShapes(st, pen, brush) {
    if (pen === st.pen && brush === st.brush) return;
    st.pen = pen;
    st.brush = brush;
    var shapes = shapesOf(st);
    for (var i = 0; i < shapes.length; ++i) {
      var s = shapes[i];
      if (s.style === null) s.el.removeAttribute('style');
      else s.el.setAttribute('style', s.style);
      if (pen) s.el.style.setProperty('stroke', pen);
      if (brush && s.fillable) {
        s.el.style.setProperty('fill', brush);
        s.el.style.setProperty('fill-opacity', '1');
      }
    }
  }

  function showLook(st, look) {
    if (!look || look === st.shown) return;
    if (st.shown) st.shown.setAttribute('display', 'none');
    look.removeAttribute('display');
    st.shown = look;
  }

  function render(st) {
    var b = st.blink && st.blink.on ? st.blink : null;
    var look = b && b.look ? st.looks.blink : st.looks.frames[st.frames ? st.frames.index : 0];
    showLook(st, look || st.looks.own);
    var steady = st.steady || {};
    paintShapes(st, b && b.mode === 'pen' ? ALERT_COLOUR : steady.pen || null,
                b && b.mode === 'brush' ? ALERT_COLOUR : steady.brush || null);
  }

  function schedule(at) {
    if (timer && timerAt <= at) return;
    if (timer) clearTimeout(timer);
    timerAt = at;
    timer = setTimeout(tick, Math.max(0, at - performance.now()));
  }

  // The next step's time; one that fell far behind (a hidden tab) starts again from now.
  function after(due, delay, now) {
    var next = due + delay;
    return next < now ? now + delay : next;
  }

  function tick() {
    timer = 0;
    timerAt = Infinity;
    var now = performance.now();
    var next = Infinity;
    running.forEach(function (st) {
      var changed = false;
      if (st.blink) {
        if (st.blink.due <= now + 1) {
          st.blink.on = !st.blink.on;
          st.blink.due = after(st.blink.due, st.blink.period, now);
          changed = true;
        }
        next = Math.min(next, st.blink.due);
      }
      if (st.frames) {
        var f = st.frames;
        if (f.due <= now + 1) {
          f.index = (f.index + 1) % f.delays.length;
          f.due = after(f.due, f.delays[f.index], now);
          changed = true;
        }
        next = Math.min(next, f.due);
      }
      if (changed) render(st);
      if (!st.blink && !st.frames) running.delete(st);
    });
    if (next < Infinity) schedule(next);
  }

  function startBlink(st, mode, period, look) {
    var now = performance.now();
    // It starts with the blink look, as the plan's own blinking does.
    st.blink = {mode: mode, look: look, period: period, on: true, due: now + period};
    render(st);
    running.add(st);
    schedule(st.blink.due);
  }

  function frameDelays(text, count) {
    var delays = String(text).split(',').map(function (part) {
      var ms = Number(part.trim());
      if (!isFinite(ms) || ms < MIN_FRAME_DELAY) return SHORT_FRAME_DELAY;
      return Math.min(ms, MAX_PERIOD);
    });
    while (delays.length < count) delays.push(delays[delays.length - 1]);
    return delays.slice(0, count);
  }

  function startStoredAnimations() {
    var blinking = svg.querySelectorAll('.molvex-object[data-blink-period]');
    for (var i = 0; i < blinking.length; ++i) {
      var st = stateOf(blinking[i]);
      var period = Number(blinking[i].getAttribute('data-blink-period'));
      if (!st.looks.blink) continue;
      startBlink(st, 'stored', isFinite(period) ? clamp(period, MIN_PERIOD, MAX_PERIOD) : DEFAULT_PERIOD,
                 true);
    }
    var animated = svg.querySelectorAll('.molvex-object[data-frame-period]');
    var now = performance.now();
    for (var j = 0; j < animated.length; ++j) {
      var a = stateOf(animated[j]);
      if (a.looks.frames.length < 2) continue;
      var delays = frameDelays(animated[j].getAttribute('data-frame-period'), a.looks.frames.length);
      a.frames = {delays: delays, index: 0, due: now + delays[0]};
      running.add(a);
      schedule(a.frames.due);
    }
  }

  function validColour(value) {
    if (typeof value !== 'string' || !value.trim()) return false;
    if (window.CSS && CSS.supports) return CSS.supports('color', value);
    return true;
  }

  // ---- the host calls ----

  var api = {
    blink: function (nameOrId, mode, periodMs) {
      var el = findObject('blink', nameOrId);
      if (!el) return false;
      if (MODES.indexOf(mode) < 0) {
        return warn('blink', 'unknown mode ' + JSON.stringify(String(mode)) + '; use ' + MODES.join(', '));
      }
      var st = stateOf(el);
      var look = LOOK_MODES.indexOf(mode) >= 0;
      if (look && !st.looks.blink) {
        return warn('blink', 'object ' + JSON.stringify(el.getAttribute('data-name') || '') +
                    ' has no stored blink look for mode ' + mode);
      }
      var period = Number(periodMs);
      period = isFinite(period) && periodMs !== null && periodMs !== undefined
          ? clamp(period, MIN_PERIOD, MAX_PERIOD) : DEFAULT_PERIOD;
      startBlink(st, mode, period, look);
      return true;
    },

    stop: function (nameOrId) {
      var el = findObject('stop', nameOrId);
      if (!el) return false;
      var st = states.get(el);
      if (st) {
        st.blink = null;
        st.steady = null;
        render(st);
      }
      return true;
    },

    setState: function (nameOrId, state) {
      var el = findObject('setState', nameOrId);
      if (!el) return false;
      var steady = {pen: null, brush: null};
      if (state !== null && state !== undefined) {
        if (typeof state !== 'object') return warn('setState', 'the state is an object {pen, brush}');
        var parts = ['pen', 'brush'];
        for (var i = 0; i < parts.length; ++i) {
          var value = state[parts[i]];
          if (value === null || value === undefined) continue;
          if (!validColour(value)) {
            return warn('setState', parts[i] + ' ' + JSON.stringify(String(value)) + ' is not a CSS colour');
          }
          steady[parts[i]] = value;
        }
      }
      var st = stateOf(el);
      st.steady = steady.pen || steady.brush ? steady : null;
      render(st);
      return true;
    },

    show: function (nameOrId) {
      var el = findObject('show', nameOrId);
      return el ? showObject(el) : false;
    },

    fit: fit,

    objects: function () {
      return objectIndex().all.map(describe);
    }
  };

  // ---- pointer, wheel, buttons and keys ----

  var press = null;        // the pressed primary button, until it is let go
  var swallowClick = false; // the press became a drag: its click is no click
  var hovered = null;
  var tooltipSize = {w: 0, h: 0};

  function hideTooltip() {
    hovered = null;
    if (tooltip) tooltip.hidden = true;
  }

  function hover(e) {
    if (!tooltip) return;
    var el = objectOf(e.target);
    var name = el ? el.getAttribute('data-name') : '';
    if (!name) {
      hideTooltip();
      return;
    }
    if (el !== hovered) {
      hovered = el;
      tooltip.textContent = name;
      tooltip.hidden = false;
      // Measured once per name: a read per move would lay the page out each time.
      tooltipSize = {w: tooltip.offsetWidth, h: tooltip.offsetHeight};
    }
    var x = e.clientX + 12, y = e.clientY + 18;
    var w = tooltipSize.w, h = tooltipSize.h;
    if (x + w > window.innerWidth) x = Math.max(0, e.clientX - w - 4);
    if (y + h > window.innerHeight) y = Math.max(0, e.clientY - h - 4);
    tooltip.style.transform = 'translate(' + x + 'px,' + y + 'px)';
  }

  function attach() {
    view.addEventListener('pointerdown', function (e) {
      swallowClick = false;
      if (e.button !== 0) return;
      press = {id: e.pointerId, x: e.clientX, y: e.clientY, lastX: e.clientX, lastY: e.clientY,
               dragging: false};
    });
    view.addEventListener('pointermove', function (e) {
      if (press && e.pointerId === press.id) {
        if (!press.dragging &&
            Math.abs(e.clientX - press.x) + Math.abs(e.clientY - press.y) > DRAG_SLOP) {
          press.dragging = true;
          try {
            view.setPointerCapture(e.pointerId);
          } catch (err) {
            // a pointer already gone: the drag still pans until it is let go
          }
          view.classList.add('molvex-panning');
          hideTooltip();
        }
        if (press.dragging) {
          panBy(e.clientX - press.lastX, e.clientY - press.lastY);
          press.lastX = e.clientX;
          press.lastY = e.clientY;
          return;
        }
      }
      hover(e);
    });
    var release = function (e) {
      if (!press || e.pointerId !== press.id) return;
      swallowClick = press.dragging;
      press = null;
      view.classList.remove('molvex-panning');
    };
    view.addEventListener('pointerup', release);
    view.addEventListener('pointercancel', release);
    view.addEventListener('pointerleave', hideTooltip);
    view.addEventListener('click', function (e) {
      if (swallowClick) {
        swallowClick = false;
        return;
      }
      var el = objectOf(e.target);
      if (!el) return;
      document.dispatchEvent(new CustomEvent('planobjectclick', {detail: describe(el)}));
      if (window.parent && window.parent !== window) {
        window.parent.postMessage(Object.assign({type: 'planobjectclick'}, describe(el)), '*');
      }
    });
    view.addEventListener('wheel', function (e) {
      e.preventDefault();
      var dy = e.deltaY * (e.deltaMode === 1 ? 16 : e.deltaMode === 2 ? 400 : 1);
      zoomAt(Math.exp(-clamp(dy, -400, 400) * 0.0015), e.clientX, e.clientY);
    }, {passive: false});

    if (controls) {
      controls.addEventListener('click', function (e) {
        var button = e.target.closest ? e.target.closest('button[data-zoom]') : null;
        if (!button) return;
        var what = button.getAttribute('data-zoom');
        if (what === 'in') zoomCentre(BUTTON_ZOOM);
        else if (what === 'out') zoomCentre(1 / BUTTON_ZOOM);
        else fit();
      });
    }
    document.addEventListener('keydown', function (e) {
      if (e.ctrlKey || e.metaKey || e.altKey) return;
      if (e.key === '+' || e.key === '=') zoomCentre(BUTTON_ZOOM);
      else if (e.key === '-') zoomCentre(1 / BUTTON_ZOOM);
      else if (e.key === '0') fit();
    });
  }

  if (!svg || !view) {
    console.warn('molvexPlan: the page holds no plan drawing');
    return;
  }
  svg.setAttribute('preserveAspectRatio', 'xMidYMid meet');
  // The view stays hidden while the drawing is read in, or the browser would lay out and
  // paint the growing drawing again and again.
  view.style.display = 'block';
  fit();
  attach();
  startStoredAnimations();
  window.molvexPlan = api;
})();
