// Runs scenario lines on the unit (POST /api/line) and lists them with what became of them: the
// scenario lines of the last actions, ready to copy into a scenario file.

import {el, toast} from './dom.js';

const KEEP = 200;

export class ActionLog {
  constructor(list, {recorder, onDone}) {
    this.list = list;
    this.recorder = recorder;
    this.onDone = onDone;
    this.entries = [];
  }

  // Runs one line; resolves to the console's answer {ok, status, result, message, startedMs,
  // endedMs}.
  async run(line) {
    const entry = this.add(line, 'pending', '…');
    const at = performance.now();
    const stopShowing = this.showWait(entry, line);
    let answer;
    try {
      const response = await fetch('/api/line', {
        method: 'POST',
        headers: {'Content-Type': 'text/plain; charset=utf-8'},
        body: line,
      });
      answer = await response.json().catch(() => ({ok: false, status: 'http', message: `HTTP ${response.status}`}));
    } catch (error) {
      answer = {ok: false, status: 'http', message: 'the console does not answer: ' + error.message};
    }
    stopShowing();
    this.update(entry, answer);
    const timing = {at, startedMs: answer.startedMs, endedMs: answer.endedMs};
    if (answer.status === 'ok' || answer.status === 'failed') this.recorder.addLine(line, timing);
    else this.recorder.addComment(`not run: ${line} (${answer.message})`, timing);
    if (answer.status !== 'ok' && answer.status !== 'failed') toast(`${line}: ${answer.message}`, 'bad');
    if (this.onDone) this.onDone(line, answer);
    return answer;
  }

  // A line carried out another way (a touch over the WebSocket); point: its touch, stamped
  // with the unit's time once the unit has it.
  note(line, point) {
    this.add(line, 'ok', '');
    this.recorder.addLine(line, point);
  }

  // A `wait` shows how far it has come and can be cancelled: every line behind it waits.
  // The count starts when the wait begins on the unit (lines before it may still be running),
  // which the page sees as the moment the entry before it was answered.
  showWait(entry, line) {
    const match = /^\s*wait\s+(\S+)\s*$/.exec(line);
    const total = match ? Number(match[1]) : NaN;
    if (!Number.isFinite(total) || total <= 0) return () => {};
    const cancel = el('button', {class: 'small cancel', title: 'End this wait now (POST /api/cancel)',
      onclick: () => fetch('/api/cancel', {method: 'POST'}).catch(() => {})}, 'Cancel');
    const result = entry.node.querySelector('.result');
    entry.node.append(cancel);
    const before = this.entries.slice(0, -1).filter((e) => e.status === 'pending').map((e) => e.done);
    let began = null;
    Promise.all(before).then(() => { began = performance.now(); });
    const tick = () => {
      result.textContent = began === null ? 'waiting for the lines before it'
        : `waiting ${((performance.now() - began) / 1000).toFixed(1)} s of ${(total / 1000).toFixed(1)} s`;
    };
    tick();
    const timer = setInterval(tick, 200);
    return () => {
      clearInterval(timer);
      cancel.remove();
    };
  }

  add(line, status, message) {
    const node = el('li', {dataset: {status}},
      el('span', {class: 'mark'}, '●'),
      el('span', {class: 'line', title: line}, line),
      el('span', {class: 'result'}, message));
    const entry = {line, status, node};
    entry.done = new Promise((resolve) => { entry.resolve = resolve; });
    this.entries.push(entry);
    this.list.append(node);
    while (this.entries.length > KEEP) this.entries.shift().node.remove();
    this.list.scrollTop = this.list.scrollHeight;
    return entry;
  }

  update(entry, answer) {
    entry.resolve?.();
    entry.status = answer.status;
    entry.node.dataset.status = answer.status;
    let text = answer.message || '';
    if (answer.result !== null && answer.result !== undefined) text = `→ ${answer.result}` + (text ? `  ${text}` : '');
    if (!text) text = answer.status === 'ok' ? 'ok' : answer.status;
    const result = entry.node.querySelector('.result');
    result.textContent = text;
    result.title = text;
  }

  lines() { return this.entries.map((e) => e.line); }

  clear() {
    this.entries = [];
    this.list.replaceChildren();
  }
}
