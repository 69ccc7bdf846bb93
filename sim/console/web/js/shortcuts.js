// Keyboard shortcuts for the common keys; they work while no text field has the focus. Keys
// that move through a list or a page (arrows, Page Up/Down, Home, End, space) are the focused
// element's own, so they act as shortcuts only while the page or the screen has the focus.

import {el} from './dom.js';

const NAVIGATION = new Set(['ArrowUp', 'ArrowDown', 'ArrowLeft', 'ArrowRight', 'PageUp', 'PageDown', 'Home', 'End', ' ']);

export class Shortcuts {
  constructor(table) {
    this.table = table;
    this.keys = new Map();
    window.addEventListener('keydown', (event) => this.onKey(event));
  }

  // action: a function; button: flashed when the shortcut is used
  add(key, label, action, button) {
    this.keys.set(key, {label, action, button});
    this.table.append(el('tr', {}, el('td', {}, el('kbd', {}, key)), el('td', {}, label)));
  }

  onKey(event) {
    if (event.ctrlKey || event.altKey || event.metaKey) return;
    const target = event.target;
    if (target instanceof HTMLInputElement || target instanceof HTMLTextAreaElement || target instanceof HTMLSelectElement) return;
    if (NAVIGATION.has(event.key) && target !== document.body && target.id !== 'screen') return;
    const entry = this.keys.get(event.key);
    if (!entry) return;
    event.preventDefault();
    if (event.repeat) return;
    entry.action();
    if (entry.button) {
      entry.button.classList.add('pressed');
      setTimeout(() => entry.button.classList.remove('pressed'), 150);
    }
  }
}
