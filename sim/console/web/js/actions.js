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

  // Runs one line; resolves to the console's answer {ok, status, result, message}.
  async run(line) {
    const entry = this.add(line, 'pending', '…');
    const at = performance.now();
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
    this.update(entry, answer);
    if (answer.status === 'ok' || answer.status === 'failed') this.recorder.addLine(line, at);
    else this.recorder.addComment(`not run: ${line} (${answer.message})`, at);
    if (answer.status !== 'ok' && answer.status !== 'failed') toast(`${line}: ${answer.message}`, 'bad');
    if (this.onDone) this.onDone(line, answer);
    return answer;
  }

  // A line carried out another way (a touch over the WebSocket).
  note(line, at) {
    this.add(line, 'ok', '');
    this.recorder.addLine(line, at);
  }

  add(line, status, message) {
    const node = el('li', {dataset: {status}},
      el('span', {class: 'mark'}, '●'),
      el('span', {class: 'line', title: line}, line),
      el('span', {class: 'result'}, message));
    const entry = {line, status, node};
    this.entries.push(entry);
    this.list.append(node);
    while (this.entries.length > KEEP) this.entries.shift().node.remove();
    this.list.scrollTop = this.list.scrollHeight;
    return entry;
  }

  update(entry, answer) {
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
