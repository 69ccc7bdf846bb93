// The console's tools beyond the live view, each in its own module: the unit-clock bar and the
// downloads of the whole trace and log (here), the inspector over the screen, the message
// sequence chart and the timeline of a replayed scenario. main.js hands them the page's parts.

import {download, el, stamp, toast} from './dom.js';
import {Inspector} from './inspector.js';
import {SequenceChart} from './chart.js';
import {Timeline} from './timeline.js';

const PACES = [
  ['pause', 'Pause', 'Stop unit time: nothing new comes due (timers, waits)'],
  ['step', 'Step', 'Pause and jump to the next due event'],
  ['real', '1×', 'Unit time at the pace of the real clock'],
  ['x10', '10×', 'Unit time ten times as fast'],
  ['fast', 'Max', 'As fast as possible: unit time jumps whenever nothing is ready'],
];

export class ClockBar {
  constructor(host) {
    this.buttons = new Map();
    this.status = el('span', {class: 'pace-note', id: 'pace-note'});
    this.until = el('input', {id: 'run-until', type: 'time', title: 'Local time of the unit to run to'});
    const go = el('button', {id: 'run-until-go', title: 'Run as fast as possible until this local time, then pause',
      onclick: () => this.until.value && this.request(`until ${this.until.value}`)}, 'Run until');
    const group = el('div', {class: 'segmented pace', role: 'group', 'aria-label': 'Unit clock'},
      PACES.map(([request, label, title]) => {
        const b = el('button', {title, dataset: {pace: request}, onclick: () => this.request(request)}, label);
        this.buttons.set(request, b);
        return b;
      }));
    host.append(el('div', {class: 'clockbar', id: 'clockbar'}, group, this.until, go, this.status));
    this.refresh();
    setInterval(() => this.refresh(), 2000);
  }

  async request(what) {
    const response = await fetch('/api/clock', {method: 'POST', body: what}).catch(() => null);
    const answer = response ? await response.json().catch(() => null) : null;
    if (!answer) return toast('The unit clock did not answer.', 'bad');
    if (!answer.ok) toast(answer.message, 'bad');
    else if (answer.message) toast(answer.message);
    this.show(answer);
  }

  async refresh() {
    if (document.hidden) return;
    const response = await fetch('/api/clock', {cache: 'no-store'}).catch(() => null);
    if (response?.ok) this.show(await response.json());
  }

  show(answer) {
    this.pace = answer.pace;
    for (const [request, b] of this.buttons) {
      const on = request === answer.pace || (request === 'pause' && answer.pace === 'paused');
      b.classList.toggle('on', on);
    }
    this.status.textContent = answer.pace ? `${answer.pace} · ${(answer.uptimeMs / 1000).toFixed(1)} s · ${answer.clock}` : '';
    this.status.dataset.pace = answer.pace || '';
  }
}

// Buttons that download every trace or log line since the console started.
function downloadButtons(host) {
  const fetchText = async (what) => {
    const response = await fetch(`/api/${what}.txt`, {cache: 'no-store'}).catch(() => null);
    if (!response?.ok) return toast(`The ${what} could not be downloaded.`, 'bad');
    download(`unit-${what}-${stamp()}.txt`, await response.blob());
  };
  host.append(el('span', {class: 'downloads'},
    el('button', {class: 'small', id: 'download-trace', title: 'Every trace line since the console started',
      onclick: () => fetchText('trace')}, 'Whole trace ⤓'),
    el('button', {class: 'small', id: 'download-log', title: 'Every debug-log line since the console started',
      onclick: () => fetchText('log')}, 'Whole log ⤓')));
}

// parts: {screen, stateView, trace, log, input, recorder}
export function installTools(parts) {
  document.head.append(el('link', {rel: 'stylesheet', href: '/css/tools.css'}));
  const topbar = document.querySelector('.topbar');
  const clock = new ClockBar(el('div'));
  topbar.insertBefore(clock.status.parentElement, topbar.querySelector('.spacer'));
  const outputNav = document.querySelector('[data-tabs="output"]');
  downloadButtons(outputNav);
  const inspector = new Inspector(parts);
  const chart = new SequenceChart(outputNav, parts);
  const timeline = new Timeline(parts);
  return {clock, inspector, chart, timeline};
}
