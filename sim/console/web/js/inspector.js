// The inspector over the screen: while it is on, the pointer shows its screen coordinates, the
// colour there and the window under it (outlined, with title, class, program and rectangle),
// and a click copies a scenario line into the line field instead of touching the unit:
//   click        tap X Y
//   Shift+click  expect pixel X Y RRGGBB
//   Alt+click    expect visible "TITLE"
// Choosing a window in the State page's list outlines it on the screen as well.

import {el} from './dom.js';

const hex2 = (n) => n.toString(16).padStart(2, '0').toUpperCase();

// The deepest shown window whose rectangle holds the point, front to back (children first).
export function windowAt(windows, x, y) {
  for (const w of windows || []) {
    if (!w.visible || !Array.isArray(w.rect)) continue;
    const [l, t, r, b] = w.rect;
    if (x < l || x >= r || y < t || y >= b) continue;
    return windowAt(w.children, x, y) || w;
  }
  return null;
}

export function findWindow(windows, hwnd) {
  for (const w of windows || []) {
    if (String(w.hwnd) === String(hwnd)) return w;
    const child = findWindow(w.children, hwnd);
    if (child) return child;
  }
  return null;
}

// The scenario line a click copies.
export function lineFor(kind, x, y, rgb, w) {
  if (kind === 'pixel') return `expect pixel ${x} ${y} ${rgb}`;
  if (kind === 'window' && w?.title) return `expect visible "${w.title}"`;
  return `tap ${x} ${y}`;
}

export class Inspector {
  constructor({screen, stateView, input}) {
    this.screen = screen;
    this.stateView = stateView;
    this.input = input;
    this.on = false;
    this.wrap = screen.wrap;
    this.box = el('div', {class: 'inspect-box', id: 'inspect-box'});
    this.chosenBox = el('div', {class: 'inspect-box chosen', id: 'chosen-box'});
    this.info = el('div', {class: 'inspect-info', id: 'inspect-info'});
    this.wrap.append(this.box, this.chosenBox, this.info);
    this.button = el('button', {id: 'inspect', title: 'Inspect the screen: coordinates, colour and window under the pointer; a click copies a scenario line',
      onclick: () => this.toggle()}, 'Inspect');
    document.querySelector('.segmented[aria-label="Screen scale"]')?.after(this.button);
    this.wireCanvas();
    this.wireStateList();
    window.addEventListener('resize', () => this.redrawChosen());
  }

  toggle(on = !this.on) {
    this.on = on;
    this.button.classList.toggle('on', on);
    this.wrap.classList.toggle('inspecting', on);
    if (on) this.stateView.refresh();
    else {
      this.box.style.display = 'none';
      this.info.style.display = 'none';
    }
  }

  windows() { return this.stateView.state?.windows || []; }

  programOf(w) {
    if (w.exe) return w.exe;
    const p = (this.stateView.state?.programs || []).find((q) => q.pid === w.pid);
    return p?.exe || `pid ${w.pid}`;
  }

  colourAt(x, y) {
    const [r, g, b] = this.screen.context.getImageData(x, y, 1, 1).data;
    return hex2(r) + hex2(g) + hex2(b);
  }

  // Places an outline over the screen rectangle [l, t, r, b] as the canvas is shown now.
  outline(node, rect) {
    if (!rect) {
      node.style.display = 'none';
      return;
    }
    const canvas = this.screen.canvas.getBoundingClientRect();
    const wrap = this.wrap.getBoundingClientRect();
    const sx = canvas.width / this.screen.width;
    const sy = canvas.height / this.screen.height;
    const [l, t, r, b] = rect;
    Object.assign(node.style, {
      display: 'block',
      left: `${canvas.left - wrap.left + this.wrap.scrollLeft + l * sx}px`,
      top: `${canvas.top - wrap.top + this.wrap.scrollTop + t * sy}px`,
      width: `${Math.max(1, (r - l) * sx)}px`,
      height: `${Math.max(1, (b - t) * sy)}px`,
    });
  }

  describe(x, y) {
    const rgb = this.colourAt(x, y);
    const w = windowAt(this.windows(), x, y);
    this.last = {x, y, rgb, w};
    this.outline(this.box, w?.rect);
    this.info.replaceChildren(
      `${x}, ${y}  `, el('span', {class: 'swatch', style: `background:#${rgb}`}), ` #${rgb}\n`,
      w ? `"${w.title || '(no title)'}"  class ${w.class || '?'}\n${this.programOf(w)}  rect ${w.rect.join(',')}\n`
        : 'no window\n',
      'click: tap · Shift: expect pixel · Alt: expect visible');
    this.info.style.display = 'block';
  }

  wireCanvas() {
    const canvas = this.screen.canvas;
    // Ahead of the screen's own listeners: while inspecting, nothing reaches the unit.
    this.wrap.addEventListener('pointerdown', (event) => {
      if (!this.on || event.target !== canvas) return;
      event.stopPropagation();
      event.preventDefault();
      const {x, y} = this.screen.position(event);
      this.describe(x, y);
      const kind = event.shiftKey ? 'pixel' : event.altKey ? 'window' : 'tap';
      this.input.value = lineFor(kind, x, y, this.last.rgb, this.last.w);
      this.input.focus();
    }, true);
    this.wrap.addEventListener('pointermove', (event) => {
      if (!this.on || event.target !== canvas) return;
      event.stopPropagation();
      const {x, y} = this.screen.position(event);
      this.describe(x, y);
    }, true);
    canvas.addEventListener('pointerleave', () => {
      if (this.on) this.info.style.display = 'none';
    });
  }

  // Rows of the State page's window list carry their handle (data-hwnd).
  wireStateList() {
    this.stateView.root.addEventListener('click', (event) => {
      const row = event.target.closest('tr[data-hwnd]');
      if (!row) return;
      this.choose(this.chosen === row.dataset.hwnd ? null : row.dataset.hwnd);
    });
    // After the State page has drawn its rows afresh.
    this.stateView.onState(() => queueMicrotask(() => this.redrawChosen()));
  }

  choose(hwnd) {
    this.chosen = hwnd;
    this.redrawChosen();
  }

  redrawChosen() {
    for (const row of this.stateView.root.querySelectorAll('tr[data-hwnd]'))
      row.classList.toggle('chosen', row.dataset.hwnd === this.chosen);
    const w = this.chosen ? findWindow(this.windows(), this.chosen) : null;
    this.outline(this.chosenBox, w?.rect);
  }
}
