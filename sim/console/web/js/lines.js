// A live list of text lines (the message trace, the debug log): filterable field by field,
// pausable, with a bounded history so a long session does not eat the browser's memory.
//
// Only the rows in view exist in the page (the list is virtual: a spacer gives the scroll
// height, and the rows on screen are drawn on top of it), and they are drawn at most once per
// animation frame and only while the list is shown, so a trace storm costs the screen nothing.

import {el} from './dom.js';
import {parseFilter, passes} from './trace-fields.js';

const KEEP = 20000;
const ROW = 17;       // px; .lines .line has this height
const OVERSCAN = 10;  // rows drawn beyond the view at each end

export class LineView {
  // filters: [{name, label, hint}]; fields(line) → {name: text} for the filters;
  // render(line) → Node or text; title: for the filter fields' tips
  constructor(root, {filters, fields, render, title}) {
    this.fields = fields;
    this.render = render;
    this.lines = [];      // strings and notices ({notice}), oldest first
    this.base = 0;        // the number of lines dropped from the front so far
    this.shown = [];      // absolute indices (base + i) of the lines that pass the filters
    this.held = [];
    this.paused = false;
    this.filters = {};
    this.follow = true;   // stay at the newest line
    this.drawQueued = false;
    this.inputs = filters.map((f) => {
      const input = el('input', {placeholder: f.label, spellcheck: false, dataset: {field: f.name},
        title: `${title}: only lines whose ${f.label.toLowerCase()} contains this; "-TEXT" hides them; ` +
          `several terms with commas${f.hint ? ` (${f.hint})` : ''}`});
      input.addEventListener('input', () => {
        this.filters[f.name] = parseFilter(input.value);
        this.refilter();
      });
      return input;
    });
    this.pauseButton = el('button', {class: 'small', onclick: () => this.setPaused(!this.paused)}, 'Pause');
    this.count = el('span', {class: 'count'});
    this.spacer = el('div', {class: 'spacer'});
    this.rows = el('div', {class: 'rows'});
    this.body = el('div', {class: 'lines', tabindex: 0}, this.spacer, this.rows);
    this.body.addEventListener('scroll', () => {
      this.follow = this.body.scrollTop + this.body.clientHeight >= this.body.scrollHeight - ROW;
      this.schedule();
    });
    new ResizeObserver(() => this.schedule()).observe(this.body);
    root.append(el('div', {class: 'filters'}, this.inputs, this.pauseButton,
      el('button', {class: 'small', onclick: () => this.clear()}, 'Clear'),
      el('button', {class: 'small', onclick: () => this.copy(), title: 'Copy the lines that pass the filters'}, 'Copy'),
      this.count), this.body);
    this.updateCount();
  }

  add(lines, note) {
    if (note) lines = [{notice: note}, ...lines];
    if (this.paused) {
      this.held.push(...lines);
      if (this.held.length > KEEP) this.held.splice(0, this.held.length - KEEP);
      this.updateCount();
      return;
    }
    this.append(lines);
  }

  // A backlog from the console after a reconnection: the lines this list already has are not
  // added twice. It holds the console's last lines of the run, so where the newest line here
  // turns up in it, everything after that is new; when it does not, the backlog replaces the
  // list (the console's lines are the true ones).
  backlog(lines) {
    const mine = [...this.lines, ...this.held].filter((l) => typeof l === 'string');
    const fresh = newAfterOverlap(mine, lines);
    if (fresh) {
      this.add(fresh);
      return;
    }
    this.lines = [];
    this.held = [];
    this.base = 0;
    this.shown = [];
    this.add(lines);
  }

  append(lines) {
    for (const line of lines) {
      this.lines.push(line);
      if (this.visible(line)) this.shown.push(this.base + this.lines.length - 1);
    }
    if (this.lines.length > KEEP) {
      const drop = this.lines.length - KEEP;
      this.lines.splice(0, drop);
      this.base += drop;
      let first = 0;
      while (first < this.shown.length && this.shown[first] < this.base) first++;
      if (first) this.shown.splice(0, first);
    }
    this.schedule();
    this.updateCount();
  }

  visible(line) {
    if (typeof line !== 'string') return true;
    const entries = Object.entries(this.filters);
    if (entries.length === 0) return true;
    const fields = this.fields(line);
    return entries.every(([name, filter]) => passes(filter, fields[name] || ''));
  }

  refilter() {
    this.shown = [];
    this.lines.forEach((line, i) => {
      if (this.visible(line)) this.shown.push(this.base + i);
    });
    this.follow = true;
    this.schedule();
    this.updateCount();
  }

  // The rows are drawn at the next animation frame, and not at all while the list is hidden
  // (show() draws it when its tab comes up).
  schedule() {
    if (this.drawQueued) return;
    this.drawQueued = true;
    requestAnimationFrame(() => {
      this.drawQueued = false;
      if (this.body.clientHeight > 0) this.draw();
    });
  }

  show() { this.schedule(); }

  draw() {
    this.spacer.style.height = `${this.shown.length * ROW}px`;
    if (this.follow) this.body.scrollTop = this.body.scrollHeight;
    const first = Math.max(0, Math.floor(this.body.scrollTop / ROW) - OVERSCAN);
    const last = Math.min(this.shown.length, Math.ceil((this.body.scrollTop + this.body.clientHeight) / ROW) + OVERSCAN);
    const nodes = [];
    for (let i = first; i < last; i++) nodes.push(this.node(this.lines[this.shown[i] - this.base]));
    this.rows.style.transform = `translateY(${first * ROW}px)`;
    this.rows.replaceChildren(...nodes);
  }

  node(line) {
    if (typeof line !== 'string') return el('div', {class: 'line notice'}, line.notice);
    const node = el('div', {class: 'line'});
    node.append(this.render(line));
    return node;
  }

  setPaused(paused) {
    this.paused = paused;
    this.pauseButton.textContent = paused ? 'Resume' : 'Pause';
    this.pauseButton.classList.toggle('pressed', paused);
    if (!paused && this.held.length) {
      const held = this.held;
      this.held = [];
      this.append(held);
    }
    this.updateCount();
  }

  clear() {
    this.base += this.lines.length;
    this.lines = [];
    this.held = [];
    this.shown = [];
    this.schedule();
    this.updateCount();
  }

  copy() {
    navigator.clipboard?.writeText(this.shownLines().join('\n') + '\n');
  }

  updateCount() {
    this.count.textContent = this.paused
      ? `paused — ${this.held.length} new line${this.held.length === 1 ? '' : 's'} held`
      : `${this.shown.length} shown of ${this.lines.length}`;
    this.count.classList.toggle('paused-note', this.paused);
  }

  // The text lines kept (for tests).
  text() { return this.lines.filter((l) => typeof l === 'string'); }
  // The lines that pass the filters, notices as their text (for tests and Copy).
  shownLines() {
    return this.shown.map((i) => this.lines[i - this.base]).map((l) => (typeof l === 'string' ? l : l.notice));
  }
}

// The lines of `incoming` after the newest lines of `mine` (matched as a run of up to three),
// or null when they do not turn up in it.
function newAfterOverlap(mine, incoming) {
  if (mine.length === 0) return incoming;
  const tail = mine.slice(-3);
  for (let end = incoming.length; end >= tail.length; end--) {
    if (tail.every((line, i) => incoming[end - tail.length + i] === line)) return incoming.slice(end);
  }
  return null;
}
