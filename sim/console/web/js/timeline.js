// Time travel: a scenario file (a recording, or any scenario) opened in the console gets a
// timeline. The console replays it on the virtual clock, on a copy of the unit's root, and a
// scrub to a unit time shows the screen, state, trace and log there, as `unit script` would
// have them. "Continue live from here" makes the replayed unit, as it stands there, the live one
// the console shows and drives, on the real clock from that unit time on.

import {el, toast} from './dom.js';

const MAX_SCENARIO = 64 * 1024;

export class Timeline {
  constructor({screen, stateView, recorder}) {
    this.screen = screen;
    this.stateView = stateView;
    this.recorder = recorder;
    this.file = null;
    this.busy = false;
    this.pending = null;
    const top = document.querySelector('.topbar');
    this.picker = el('input', {type: 'file', accept: '.scn,.scenario,.txt,text/plain', id: 'scenario-file', hidden: true,
      onchange: () => this.picker.files[0] && this.open(this.picker.files[0])});
    top.insertBefore(el('button', {id: 'open-scenario', title: 'Open a scenario or recording and travel along its timeline',
      onclick: () => this.picker.click()}, 'Open scenario…'), top.querySelector('#record'));
    top.append(this.picker);

    this.image = el('img', {class: 'replay-screen', id: 'replay-screen', alt: 'The replayed screen'});
    screen.wrap.append(this.image);
    this.slider = el('input', {type: 'range', min: 0, max: 0, value: 0, step: 10, id: 'timeline-slider',
      'aria-label': 'Unit time of the replay'});
    this.slider.addEventListener('input', () => this.showAt(Number(this.slider.value)));
    this.at = el('span', {class: 'at', id: 'timeline-at'}, '0.0 s');
    this.ticks = el('div', {class: 'ticks'});
    this.banner = el('span', {class: 'replay-banner', id: 'replay-banner'});
    this.message = el('span', {class: 'note', id: 'replay-message'});
    this.trace = el('pre', {id: 'replay-trace'});
    this.log = el('pre', {id: 'replay-log'});
    this.state = el('pre', {id: 'replay-state'});
    this.panel = el('div', {class: 'timeline', id: 'timeline'},
      el('div', {class: 'row'}, this.banner, this.message),
      el('div', {class: 'row'}, this.slider, this.at,
        el('button', {id: 'replay-continue', title: 'Make the replayed unit, as it stands here, the live one (the unit running now is turned off)',
          onclick: () => this.continueLive()}, 'Continue live from here'),
        el('button', {id: 'replay-close', title: 'Back to the live unit', onclick: () => this.close()}, 'Close')),
      this.ticks,
      el('div', {class: 'replay-lines'},
        el('div', {}, el('b', {}, 'Trace up to here'), this.trace),
        el('div', {}, el('b', {}, 'Log up to here'), this.log)),
      el('details', {}, el('summary', {}, 'State here'), this.state));
    screen.wrap.closest('.card').append(this.panel);
    window.addEventListener('resize', () => this.placeImage());
  }

  async open(file) {
    if (file.size > MAX_SCENARIO) return toast(`${file.name} is larger than 64 KB: the console replays smaller scenarios.`, 'bad');
    this.file = {name: file.name, text: await file.text()};
    this.panel.classList.add('on');
    this.banner.textContent = `Replaying ${file.name} …`;
    const view = await this.request('end');
    if (!view) return;
    this.slider.max = String(view.endMs);
    this.slider.value = String(view.endMs);
    this.ticks.replaceChildren(...view.marks.map((m) => el('span', {
      style: `left:${view.endMs ? (100 * m.atMs) / view.endMs : 0}%`, title: `${m.atMs} ms: line ${m.line}: ${m.text}`}))); 
    this.show(view);
  }

  async request(at) {
    const url = `/api/replay?at=${at}&name=${encodeURIComponent(this.file.name)}`;
    const response = await fetch(url, {method: 'POST', body: this.file.text}).catch(() => null);
    const view = response ? await response.json().catch(() => null) : null;
    if (!view) {
      toast('The replay did not answer.', 'bad');
      return null;
    }
    if (!view.ok && !view.png) {
      toast(view.message || 'The scenario could not be replayed.', 'bad');
      this.message.textContent = view.message || '';
      return null;
    }
    return view;
  }

  // Scrubbing asks for one instant at a time; the latest wish wins.
  async showAt(ms) {
    this.at.textContent = `${(ms / 1000).toFixed(1)} s`;
    if (this.busy) {
      this.pending = ms;
      return;
    }
    this.busy = true;
    const view = await this.request(ms);
    this.busy = false;
    if (view) this.show(view);
    if (this.pending !== null) {
      const next = this.pending;
      this.pending = null;
      this.showAt(next);
    }
  }

  show(view) {
    this.view = view;
    this.banner.textContent = `Replay of ${this.file.name} at ${(view.atMs / 1000).toFixed(3)} s`;
    this.at.textContent = `${(view.atMs / 1000).toFixed(1)} s`;
    this.message.textContent = view.message || (view.complete ? 'every line has run' : '');
    if (view.png) this.image.src = view.png;
    this.screen.wrap.classList.add('replaying');
    this.placeImage();
    this.trace.textContent = view.trace.slice(-400).join('\n');
    this.log.textContent = view.log.slice(-200).map((l) => l.replace(/\x1b\[[0-9;]*m/g, '')).join('\n');
    this.state.textContent = JSON.stringify(view.state, null, 1);
    this.trace.parentElement.scrollTop = this.trace.parentElement.scrollHeight;
  }

  // The replayed unit goes on live from the instant shown; the timeline closes on the live view.
  async continueLive() {
    if (!this.file || !this.view) return;
    const button = this.panel.querySelector('#replay-continue');
    button.disabled = true;
    const url = `/api/continue?at=${this.view.atMs}&name=${encodeURIComponent(this.file.name)}`;
    const response = await fetch(url, {method: 'POST', body: this.file.text}).catch(() => null);
    const result = response ? await response.json().catch(() => null) : null;
    button.disabled = false;
    if (!result?.ok) return toast(result?.message || 'The console did not answer.', 'bad');
    this.recorder?.continueFrom(result.scenario, result.atMs, this.file.name);
    this.close();
    toast(result.message);
    this.stateView?.refresh();
  }

  placeImage() {
    const canvas = this.screen.canvas.getBoundingClientRect();
    const wrap = this.screen.wrap.getBoundingClientRect();
    Object.assign(this.image.style, {
      left: `${canvas.left - wrap.left}px`, top: `${canvas.top - wrap.top}px`,
      width: `${canvas.width}px`, height: `${canvas.height}px`, margin: 0, right: 'auto', bottom: 'auto',
    });
  }

  close() {
    this.panel.classList.remove('on');
    this.screen.wrap.classList.remove('replaying');
    this.file = null;
    this.picker.value = '';
  }
}
