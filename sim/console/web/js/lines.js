// A live list of text lines (the message trace, the debug log): filterable by a few fields,
// pausable, with a bounded history so a long session does not eat the browser's memory.

import {el} from './dom.js';

const KEEP = 20000;
const SHOWN = 5000;

export class LineView {
  // filters: [{name, label}]; matches(line, values) → bool; render(line) → Node or text
  constructor(root, {filters, matches, render, title}) {
    this.matches = matches;
    this.render = render;
    this.lines = [];
    this.held = [];
    this.paused = false;
    this.values = {};
    this.inputs = filters.map((f) => {
      const input = el('input', {placeholder: f.label, title: `${title}: only lines whose ${f.label.toLowerCase()} contains this`, spellcheck: false});
      input.addEventListener('input', () => {
        this.values[f.name] = input.value.trim().toLowerCase();
        this.redraw();
      });
      return input;
    });
    this.pauseButton = el('button', {class: 'small', onclick: () => this.setPaused(!this.paused)}, 'Pause');
    this.count = el('span', {class: 'count'});
    this.body = el('div', {class: 'lines', tabindex: 0});
    root.append(el('div', {class: 'filters'}, this.inputs, this.pauseButton,
      el('button', {class: 'small', onclick: () => this.clear()}, 'Clear'),
      el('button', {class: 'small', onclick: () => this.copy(), title: 'Copy the lines shown'}, 'Copy'),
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

  append(lines) {
    this.lines.push(...lines);
    if (this.lines.length > KEEP) this.lines.splice(0, this.lines.length - KEEP);
    const atBottom = this.body.scrollTop + this.body.clientHeight >= this.body.scrollHeight - 4;
    const fragment = document.createDocumentFragment();
    for (const line of lines) if (this.visible(line)) fragment.append(this.node(line));
    this.body.append(fragment);
    while (this.body.childElementCount > SHOWN) this.body.firstElementChild.remove();
    if (atBottom) this.body.scrollTop = this.body.scrollHeight;
    this.updateCount();
  }

  visible(line) {
    if (typeof line !== 'string') return true;
    return this.matches(line, this.values);
  }

  node(line) {
    if (typeof line !== 'string') return el('div', {class: 'line notice'}, line.notice);
    const node = el('div', {class: 'line'});
    node.append(this.render(line));
    return node;
  }

  redraw() {
    const shown = this.lines.filter((line) => this.visible(line)).slice(-SHOWN);
    this.body.replaceChildren(...shown.map((line) => this.node(line)));
    this.body.scrollTop = this.body.scrollHeight;
    this.updateCount();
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
    this.lines = [];
    this.held = [];
    this.body.replaceChildren();
    this.updateCount();
  }

  copy() {
    const text = [...this.body.children].map((n) => n.textContent).join('\n');
    navigator.clipboard?.writeText(text);
  }

  updateCount() {
    const shown = this.body.childElementCount;
    this.count.textContent = this.paused
      ? `paused — ${this.held.length} new line${this.held.length === 1 ? '' : 's'} held`
      : `${shown} shown of ${this.lines.length}`;
    this.count.classList.toggle('paused-note', this.paused);
  }

  // The text lines kept (for tests).
  text() { return this.lines.filter((l) => typeof l === 'string'); }
}
