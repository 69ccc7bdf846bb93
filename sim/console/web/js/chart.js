// The message sequence chart beside the flat trace: one lane per program, one row per message
// between programs (send, post, notify, copydata) with its name and parameters, the result and
// how long a send waited. A broadcast (the same message from the same sender to many windows
// at one instant) is one row with arrows to every lane it reached, and the same message
// repeated row after row (GPS_INFO every second) folds into one row with a count. When the
// hung banner fires, the senders held up by the program that does not answer get a red row.

import {el} from './dom.js';

const SVG = 'http://www.w3.org/2000/svg';
const LANE = 150;
const ROW = 22;
const TOP = 28;
const LEFT = 70;
const KEEP_ROWS = 2000;
const SHOWN_ROWS = 400;

const EVENT = /^\s*(\d+) (send|post|notify|copydata) (\S+) -> (thread=\d+|"(?:[^"\\]|\\.)*"|#\d+) (.*)$/;
const WINDOW = /^\s*\d+ window\+ (\S+) ("(?:[^"\\]|\\.)*")/;

// One trace line as a chart event, or null for lines that are no message between programs.
export function parseEvent(line) {
  const m = EVENT.exec(line);
  if (!m) return null;
  const [, time, kind, sender, target, rest] = m;
  let name = rest;
  let result = null;
  let waited = 0;
  const wait = / \(waited (\d+) ms\)$/.exec(name);
  if (wait) {
    waited = Number(wait[1]);
    name = name.slice(0, wait.index);
  }
  const eq = name.lastIndexOf(' = ');
  if ((kind === 'send' || kind === 'copydata') && eq >= 0) {
    result = name.slice(eq + 3);
    name = name.slice(0, eq);
  }
  return {time: Number(time), kind, sender, target, label: name, message: name.split(' ')[0], result, waited};
}

// Folds events into rows: the messages of one broadcast (same instant, sender and message, to
// several windows) are one row; rows of the same message from the same sender to the same
// lanes, one right after the other, are one row with a count.
export function foldRows(events, laneOf) {
  const fanned = [];
  for (const e of events) {
    const last = fanned[fanned.length - 1];
    const to = laneOf(e.target);
    if (last && last.time === e.time && last.kind === e.kind && last.sender === e.sender && last.label === e.label &&
        !last.windows.includes(e.target)) {
      last.windows.push(e.target);
      if (!last.targets.includes(to)) last.targets.push(to);
      continue;
    }
    fanned.push({...e, targets: [to], windows: [e.target]});
  }
  const rows = [];
  for (const r of fanned) {
    const last = rows[rows.length - 1];
    if (last && last.kind === r.kind && last.sender === r.sender && last.message === r.message &&
        last.targets.join('|') === r.targets.join('|') && last.fanout === r.windows.length) {
      last.count++;
      last.until = r.time;
      last.label = r.label;
      last.result = r.result;
      last.waited = Math.max(last.waited, r.waited);
      continue;
    }
    rows.push({...r, fanout: r.windows.length, count: 1, until: r.time});
  }
  return rows;
}

export class SequenceChart {
  constructor(nav, {trace}) {
    this.trace = trace;
    this.events = [];
    this.windowOwner = new Map();  // "TITLE" (quoted as in the trace) -> program
    this.blocked = [];
    this.visible = false;
    this.read = 0;
    nav.insertBefore(el('button', {'data-tab': 'chart', id: 'chart-tab'}, 'Sequence chart'), nav.querySelector('.downloads'));
    this.page = el('div', {class: 'tab-page', 'data-page': 'chart', id: 'chart-view'});
    this.note = el('div', {class: 'chart-note'}, 'Messages between programs, latest at the bottom.');
    this.body = el('div', {class: 'chart', id: 'chart'});
    this.page.append(this.note, this.body);
    nav.parentElement.append(this.page);
    nav.addEventListener('click', (event) => {
      const tab = event.target.closest('button[data-tab]');
      if (tab) this.setVisible(tab.dataset.tab === 'chart');
    });
    setInterval(() => this.visible && this.update(), 500);
  }

  setVisible(visible) {
    this.visible = visible;
    if (visible) this.update(true);
  }

  // Takes the trace lines that arrived since the last look.
  take() {
    const lines = this.trace.text();
    if (lines.length < this.read) this.read = 0;  // the trace was cleared
    let changed = false;
    for (let i = this.read; i < lines.length; i++) {
      const w = WINDOW.exec(lines[i]);
      if (w) this.windowOwner.set(w[2], w[1]);
      const e = parseEvent(lines[i]);
      if (e) {
        this.events.push(e);
        changed = true;
      }
    }
    this.read = lines.length;
    if (this.events.length > KEEP_ROWS * 4) this.events.splice(0, this.events.length - KEEP_ROWS * 4);
    return changed;
  }

  laneOf(target) {
    return this.windowOwner.get(target) || target;
  }

  // hung: the programs of the hung banner ({exe, window, blockedSenders}).
  setHung(programs) {
    this.blocked = [];
    for (const p of programs || [])
      for (const sender of p.blockedSenders || []) this.blocked.push({sender, exe: p.exe, window: p.window});
    if (this.visible) this.update(true);
  }

  update(force = false) {
    if (!this.take() && !force) return;
    const rows = foldRows(this.events, (t) => this.laneOf(t)).slice(-SHOWN_ROWS);
    for (const b of this.blocked)
      rows.push({blocked: true, sender: b.sender, targets: [b.exe], label: `waits for ${b.exe}${b.window ? ` ("${b.window}")` : ''}: not answering`,
        count: 1, fanout: 1, time: null});
    this.draw(rows);
  }

  draw(rows) {
    const lanes = [];
    const laneIndex = (name) => {
      let i = lanes.indexOf(name);
      if (i < 0) i = lanes.push(name) - 1;
      return i;
    };
    for (const r of rows) {
      laneIndex(r.sender);
      r.targets.forEach(laneIndex);
    }
    const width = LEFT + Math.max(1, lanes.length) * LANE;
    const height = TOP + rows.length * ROW + 8;
    const svg = document.createElementNS(SVG, 'svg');
    svg.setAttribute('width', width);
    svg.setAttribute('height', height);
    const add = (parent, tag, attrs, text) => {
      const node = document.createElementNS(SVG, tag);
      for (const [k, v] of Object.entries(attrs)) node.setAttribute(k, v);
      if (text !== undefined) node.textContent = text;
      parent.append(node);
      return node;
    };
    const x = (i) => LEFT + i * LANE + LANE / 2;
    lanes.forEach((name, i) => {
      add(svg, 'text', {x: x(i), y: 16, 'text-anchor': 'middle', class: 'lane-head'}, name.replace(/^"|"$/g, ''));
      add(svg, 'line', {x1: x(i), y1: 22, x2: x(i), y2: height, class: 'lane'});
    });
    rows.forEach((r, n) => {
      const y = TOP + n * ROW + 14;
      const g = add(svg, 'g', {class: `row${r.blocked ? ' blocked' : ''}`, 'data-message': r.message || ''});
      if (r.time !== null) add(g, 'text', {x: 4, y, class: 'time'}, r.until !== r.time ? `${r.time}…` : String(r.time));
      const from = lanes.indexOf(r.sender);
      for (const t of r.targets) {
        const to = lanes.indexOf(t);
        if (to === from) {
          add(g, 'path', {d: `M${x(from)},${y - 6} h18 v8 h-14`, class: `arrow ${r.kind || ''}`});
        } else {
          const dir = to > from ? 1 : -1;
          add(g, 'line', {x1: x(from), y1: y - 2, x2: x(to) - dir * 4, y2: y - 2, class: `arrow ${r.kind || ''}`});
          add(g, 'path', {d: `M${x(to)},${y - 2} l${-dir * 7},-4 v8 z`, class: `arrow ${r.kind || ''}`, style: 'fill: currentColor'});
        }
      }
      const labelX = Math.min(...[from, ...r.targets.map((t) => lanes.indexOf(t))].map(x)) + 6;
      let text = r.blocked ? r.label : `${r.kind} ${r.label}`;
      if (r.result !== null && r.result !== undefined) text += ` = ${r.result}`;
      if (r.waited) text += ` (waited ${r.waited} ms)`;
      if (r.fanout > 1) text += ` → ${r.fanout} windows`;
      add(g, 'text', {x: labelX, y: y - 6, class: 'label'}, text);
      if (r.count > 1) add(g, 'text', {x: width - 6, y: y - 6, 'text-anchor': 'end', class: 'count'}, `×${r.count}`);
    });
    const atBottom = this.body.scrollTop + this.body.clientHeight >= this.body.scrollHeight - 4;
    this.body.replaceChildren(svg);
    if (atBottom) this.body.scrollTop = this.body.scrollHeight;
  }
}
